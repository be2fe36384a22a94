// The windows that the publishing operations open: the navigation of the service, the new
// discipline's name, the progress of an upload or a batch, and the print wizard. The windows of
// web publishing implement them and install themselves through the library's export
// "NetPublishSetWindows"; the boxes that close by themselves go through them too, the other
// message boxes through the platform's messenger. Without windows an
// operation that must ask the user ends as cancelled, and nothing is published.
#pragma once

#include "netpublish/info_objects.h"
#include "netpublish/login.h"
#include "netpublish/navigation_records.h"
#include "platform/message.h"
#include "platform/progress.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace netpublish {

class BatchPublish;

/// How the navigation dialog ends; the numbers are the dialog's results.
enum class NavigationEnd : int {
    Ok = 1,
    Cancel = 2,
    /// The dialog could not be created.
    NotCreated = -1,
    /// The service lists no container for the user.
    NoVault = -2,
};

/// The print wizard of one publishing object, which keeps the owner it was made with.
class PrintWizardWindow {
public:
    virtual ~PrintWizardWindow() = default;
    /// Runs the wizard modally; its result code.
    virtual std::int32_t Run() = 0;
    /// Offers a kind of destination; the wizard's answer.
    virtual std::int32_t EnableTarget(std::int32_t targetType) = 0;
    virtual void SetTitle(const std::string& title) = 0;
};

/// A button of a box that answers by itself.
struct TimedButton {
    /// What the box answers when this button is pressed.
    std::int32_t result = 0;
    std::string label;
    /// Answers after the time-out, and when nobody can see the box; of several, the last.
    bool isDefault = false;
};

class PublishWindows : public LoginWindows {
public:
    /// A message box over the owner window, or above all others when there is none, that answers
    /// with its default button once `timeoutMs` have passed. The pressed button's result.
    virtual std::int32_t ShowTimedBox(std::intptr_t owner, const std::string& caption,
                                      const platform::Message& message,
                                      std::span<const TimedButton> buttons, int timeoutMs) = 0;
    /// Runs the navigation dialog modally over the owner window; on Ok the output is complete.
    virtual NavigationEnd RunNavigation(std::intptr_t owner, const NavigationResult& input,
                                        PublishContext& output) = 0;
    /// Asks for a new discipline's name, which must differ from the existing ones; none after
    /// a cancel.
    virtual std::optional<std::string>
    AskDisciplineName(std::intptr_t owner, const std::vector<std::string>& existing) = 0;
    /// The progress window of one upload, shown until the result goes; its Report returns false
    /// once the user cancels.
    virtual std::unique_ptr<platform::Progress> OpenUploadProgress(std::intptr_t owner) = 0;
    /// The progress window of a batch, advanced once per document, with its title.
    virtual std::unique_ptr<platform::Progress> OpenStepProgress(std::intptr_t owner,
                                                                 const std::string& title) = 0;
    /// The print wizard, owned by `owner`; none when this station has no wizard.
    virtual std::unique_ptr<PrintWizardWindow> MakePrintWizard(std::intptr_t owner) = 0;
    /// Runs the batch publishing dialog modally over its rows, whose target is chosen: 1 after
    /// an OK that published every row, 2 after Cancel; none when these windows have no such
    /// dialog, and nothing is published.
    virtual std::optional<std::int32_t> RunBatchDialog(std::intptr_t owner, BatchPublish& dialog)
    {
        (void)owner;
        (void)dialog;
        return std::nullopt;
    }
    /// Runs the page settings of a layered document over the owner window, writing the choice
    /// into the description: S_OK after OK, NETPUB_S_CANCELWIZARD after Cancel (and where there
    /// are no page settings), else the failure, which the windows have reported.
    virtual HRESULT RunPageSettings(std::intptr_t owner, const std::string& path,
                                    const platform::Ptr<IKzwRZMInfo>& info);
};

/// The window that owns the error lists of the process: the last that a publishing object was
/// given.
void SetModuleParentWindow(std::intptr_t window);
std::intptr_t ModuleParentWindow();

/// Installs the process's windows, or none, and gives the previous ones.
PublishWindows* SetPublishWindows(PublishWindows* windows);
/// The installed windows, or null.
PublishWindows* CurrentPublishWindows();

} // namespace netpublish
