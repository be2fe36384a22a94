#include "shopfloor/labels/ui/label_command.h"

#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/labels/ui/label_dialog.h"
#include "shopfloor/shell/ui/workspace.h"

namespace shopfloor::labels {
namespace {

void EditCurrentLabel(jobs::JobWindow& window, shell::Station& station)
{
    jobs::Job& job = window.GetJob();
    records::Image* current = job.Current();
    const bool isLabel = current && current->FileFormat == records::FileFormat::Label;
    // A remote client may close the job, or change it, while the editor is open.
    const QPointer alive(&window);
    const bool saved =
        EditLabel(window.window(), station, isLabel ? current->FileName : "").has_value();
    if (saved && isLabel && alive && job.Contains(current)) {
        current->Close();
        job.DrawingChanged(*current);
    }
}

} // namespace

void InstallLabels(shell::Workspace& workspace)
{
    const auto addCommand = [&workspace](shell::DocumentWindow* document) {
        auto* window = dynamic_cast<jobs::JobWindow*>(document);
        if (!window)
            return;
        window->Commands().Add(
            {.id = cmd::EditLabel,
             .text = "Edit &Label...",
             .icon = "label",
             .hint = "Make or change a label that is stamped on drawings",
             .run = [&workspace, window] { EditCurrentLabel(*window, workspace.GetStation()); },
             .enabled = [window] { return window->CanChange(); }});
    };
    QObject::connect(&workspace, &shell::Workspace::DocumentAdded, &workspace, addCommand);
}

} // namespace shopfloor::labels
