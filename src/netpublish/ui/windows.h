// The windows of web publishing as the publishing operations meet them. The library installs them
// when it is loaded; a host that stands in for them installs its own through NetPublishSetWindows.
#pragma once

#include "netpublish/publish_windows.h"

class QWidget;

namespace netpublish::ui {

/// The windows of the publishing operations: the navigation, the new discipline's name, the
/// login with registration and connection help, the upload and batch progress and the print
/// wizard. Without an operator each answers as an absent window does: the user's part ends as
/// cancelled, and nothing is published.
class NetPublishWindows final : public PublishWindows {
public:
    LoginAnswer ShowLogin(LoginForm& form) override;
    RegisterAnswer ShowRegisterNow() override;
    void ShowConnectionHelp() override;

    std::int32_t ShowTimedBox(std::intptr_t owner, const std::string& caption,
                              const platform::Message& message,
                              std::span<const TimedButton> buttons, int timeoutMs) override;

    NavigationEnd RunNavigation(std::intptr_t owner, const NavigationResult& input,
                                PublishContext& output) override;
    std::optional<std::string> AskDisciplineName(std::intptr_t owner,
                                                 const std::vector<std::string>& existing) override;
    std::unique_ptr<platform::Progress> OpenUploadProgress(std::intptr_t owner) override;
    std::unique_ptr<platform::Progress> OpenStepProgress(std::intptr_t owner,
                                                         const std::string& title) override;
    std::unique_ptr<PrintWizardWindow> MakePrintWizard(std::intptr_t owner) override;
    HRESULT RunPageSettings(std::intptr_t owner, const std::string& path,
                            const platform::Ptr<IKzwRZMInfo>& info) override;
    std::optional<std::int32_t> RunBatchDialog(std::intptr_t owner, BatchPublish& dialog) override;
};

/// The widget of a native window identifier that a host gave, else the front window.
QWidget* OwnerWidget(std::intptr_t owner);

/// The station runs as the system's service account ("SYSTEM", case counts), which has no
/// desktop to show a browser on: the windows offer no web page there.
bool RunsAsServiceAccount();

} // namespace netpublish::ui
