#include "netpublish/ui/windows.h"

#include "netpublish/ui/batch_publish_dialog.h"

#include "netpublish/ui/choice_dialogs.h"
#include "netpublish/ui/login_dialogs.h"
#include "netpublish/ui/navigation_dialog.h"
#include "netpublish/ui/page_settings_dialog.h"
#include "netpublish/ui/print_wizard.h"
#include "netpublish/ui/progress_windows.h"
#include "netpublish/ui/timed_message_box.h"
#include "platform/station.h"
#include "platform/ui/modal.h"

#include <QWidget>

namespace netpublish::ui {

namespace pui = platform::ui;

bool RunsAsServiceAccount()
{
    return platform::UserName() == "SYSTEM";
}

QWidget* OwnerWidget(std::intptr_t owner)
{
    if (owner) {
        if (QWidget* found = QWidget::find(static_cast<WId>(owner)))
            return found;
    }
    return pui::FrontWindow();
}

LoginAnswer NetPublishWindows::ShowLogin(LoginForm& form)
{
    return LoginDialogs().ShowLogin(form);
}

RegisterAnswer NetPublishWindows::ShowRegisterNow()
{
    return LoginDialogs().ShowRegisterNow();
}

void NetPublishWindows::ShowConnectionHelp()
{
    LoginDialogs().ShowConnectionHelp();
}

std::int32_t NetPublishWindows::ShowTimedBox(std::intptr_t owner, const std::string& caption,
                                             const platform::Message& message,
                                             std::span<const TimedButton> buttons, int timeoutMs)
{
    // A box without a host's window must not hide behind the others.
    QWidget* window = owner ? OwnerWidget(owner) : nullptr;
    return TimedMessageBox(caption, message.text, timeoutMs, window, buttons, !owner);
}

NavigationEnd NetPublishWindows::RunNavigation(std::intptr_t owner, const NavigationResult& input,
                                               PublishContext& output)
{
    if (!pui::OperatorPresent())
        return NavigationEnd::NotCreated;
    CNetPublishDlg dialog(input, output, OwnerWidget(owner));
    const int result = dialog.Run();
    switch (result) {
    case static_cast<int>(NavigationEnd::Ok):
    case static_cast<int>(NavigationEnd::NotCreated):
    case static_cast<int>(NavigationEnd::NoVault): return static_cast<NavigationEnd>(result);
    default: return NavigationEnd::Cancel;
    }
}

std::optional<std::string>
NetPublishWindows::AskDisciplineName(std::intptr_t owner, const std::vector<std::string>& existing)
{
    if (!pui::OperatorPresent())
        return std::nullopt;
    CDisciplineNameDlg dialog(OwnerWidget(owner));
    dialog.SetExistingNames(existing);
    if (!dialog.Run())
        return std::nullopt;
    return dialog.Name();
}

std::unique_ptr<platform::Progress> NetPublishWindows::OpenUploadProgress(std::intptr_t owner)
{
    return MakeUploadProgress(owner);
}

std::unique_ptr<platform::Progress> NetPublishWindows::OpenStepProgress(std::intptr_t owner,
                                                                        const std::string& title)
{
    return MakeStepProgress(owner, title);
}

std::unique_ptr<PrintWizardWindow> NetPublishWindows::MakePrintWizard(std::intptr_t owner)
{
    return std::make_unique<PrintWizard>(owner);
}

HRESULT NetPublishWindows::RunPageSettings(std::intptr_t owner, const std::string& path,
                                           const platform::Ptr<IKzwRZMInfo>& info)
{
    return ui::RunPageSettings(owner, path, info);
}

std::optional<std::int32_t> NetPublishWindows::RunBatchDialog(std::intptr_t owner,
                                                              BatchPublish& dialog)
{
    // Without an operator nobody confirms the rows, and nothing is published.
    if (!platform::ui::OperatorPresent())
        return BatchCancel;
    return ui::RunBatchDialog(owner, dialog);
}

} // namespace netpublish::ui
