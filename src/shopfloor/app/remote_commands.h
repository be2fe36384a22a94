// What the DDE commands do to the open documents. See docs/remote-control.md.
#pragma once

#include "shopfloor/jobs/columns.h"
#include "shopfloor/shell/dde_command.h"
#include "shopfloor/shell/remote_pen_set.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace records {
class Image;
struct StoredImage;
} // namespace records

namespace shopfloor {

namespace jobs {
class Job;
class JobWindow;
} // namespace jobs

namespace shell {
class DdeService;
class DocumentWindow;
class Workspace;
} // namespace shell

class RemoteCommands : public QObject {
public:
    RemoteCommands(shell::DdeService& service, shell::Workspace& workspace);

private:
    using Action = std::function<void(const shell::DdeCommand&)>;
    using DrawingAction = std::function<void(records::Image&, const shell::DdeCommand&)>;
    using Edit = std::function<void(records::StoredImage&, const std::vector<std::string>&)>;

    void AddJobCommands();
    void AddConversions();
    void AddDrawingChanges();
    void AddViewerCommands();
    void AddPrintCommands();
    void AddPenCommands();

    shell::DdeStatus AddFile(const shell::DdeCommand& command);
    shell::DdeStatus CloseJob();
    void PokeDrawing(std::span<const std::uint8_t> record);
    void Change(records::Image& drawing, const records::StoredImage& settings);
    /// The pen set as named, else the file of that name in the station's pen folder.
    std::optional<std::string> FindPenSet(const std::string& named) const;

    /// Answers "finished" unless the action throws.
    void On(shell::DdeVerb verb, Action action);
    /// For saving, printing and delivering, whose clients know no other end than "finished". A
    /// failure is told to the operator.
    void OnAlwaysFinishing(shell::DdeVerb verb, Action action);
    /// Does nothing when the job lacks the drawing that the first argument names.
    void OnDrawing(shell::DdeVerb verb, DrawingAction action);
    /// Edits the named drawing; for "*" the first, whose `column` is then copied to the others.
    void OnChange(shell::DdeVerb verb, jobs::Column column, Edit edit);

    /// The current job's window, which is opened when there is none.
    jobs::JobWindow& Window() const;
    jobs::Job& Job() const;
    records::Image* FindDrawing(const std::string& path) const;
    shell::DocumentWindow* ViewerOf(const records::Image& drawing) const;

    shell::DdeService& service_;
    shell::Workspace& workspace_;
    shell::RemotePenSet penSet_;
};

} // namespace shopfloor
