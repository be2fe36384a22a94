// The library shows its own windows from the moment it is loaded. The error list is shown only
// while someone can see it; otherwise its lines go to the station's log.
#include "netpublish/error_report.h"
#include "netpublish/publish_windows.h"
#include "netpublish/ui/error_list_dialog.h"
#include "netpublish/ui/windows.h"
#include "platform/log.h"
#include "platform/ui/modal.h"

#include <fmt/format.h>

namespace netpublish::ui {
namespace {

class SeenErrorLists final : public ErrorListPresenter {
public:
    void ShowErrorList(const ErrorList& list) override
    {
        if (platform::ui::OperatorPresent()) {
            windows_.ShowErrorList(list);
            return;
        }
        for (const ErrorList::Line& line : list.Lines())
            platform::LogWarning(
                fmt::format("0x{:08X} {}", static_cast<std::uint32_t>(line.code), line.text));
    }

private:
    ErrorListWindows windows_;
};

class Installation {
public:
    Installation()
    {
        (void)SetPublishWindows(&windows_);
        (void)SetErrorListPresenter(&errors_);
    }
    ~Installation()
    {
        if (CurrentPublishWindows() == &windows_)
            (void)SetPublishWindows(nullptr);
        // Whoever replaced the presenter keeps theirs.
        if (ErrorListPresenter* current = SetErrorListPresenter(nullptr); current != &errors_)
            (void)SetErrorListPresenter(current);
    }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

private:
    NetPublishWindows windows_;
    SeenErrorLists errors_;
};

const Installation installation;

} // namespace
} // namespace netpublish::ui
