#include "netpublish/ui/web_doc_windows.h"

#include "netpublish/resources.h"
#include "netpublish/ui/choice_dialogs.h"
#include "netpublish/ui/navigation_dialog.h"
#include "netpublish/ui/timed_message_box.h"
#include "netpublishl/netpublishl.h"
#include "platform/ui/modal.h"

#include <vector>

namespace netpublish::ui {
namespace {

namespace pui = platform::ui;

/// The navigation starts with the thumbnails off.
constexpr int ThumbnailsOff = 1;

class Installation {
public:
    Installation() { (void)SetWebDocWindows(&windows_); }
    ~Installation()
    {
        if (CurrentWebDocWindows() == &windows_)
            (void)SetWebDocWindows(nullptr);
    }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

private:
    NetPublishWebDocWindows windows_;
};

const Installation installation;

} // namespace

NavigationEnd NetPublishWebDocWindows::RunSpecificationNavigation(const NavigationResult& input,
                                                                  PublishContext& output)
{
    if (!pui::OperatorPresent())
        return NavigationEnd::NotCreated;
    CNetPublishDlg dialog(input, output, nullptr, ThumbnailsOff, true);
    const int result = dialog.Run();
    switch (result) {
    case static_cast<int>(NavigationEnd::Ok):
    case static_cast<int>(NavigationEnd::NotCreated):
    case static_cast<int>(NavigationEnd::NoVault): return static_cast<NavigationEnd>(result);
    default: return NavigationEnd::Cancel;
    }
}

std::int32_t NetPublishWebDocWindows::AskTimed(const std::string& caption, const std::string& text,
                                               int timeoutMs, std::span<const TimedChoice> buttons)
{
    return TimedMessageBox(caption, text, timeoutMs, nullptr, buttons, true);
}

std::optional<bool> NetPublishWebDocWindows::AskPublishChoice()
{
    if (!pui::OperatorPresent())
        return std::nullopt;
    CPublishChoiceDlg dialog;
    if (dialog.Run() != 1)
        return std::nullopt;
    return dialog.Result() == CPublishChoiceDlg::SmallFormatDocument;
}

} // namespace netpublish::ui
