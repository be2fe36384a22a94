#include "shopfloor/app/remote_commands.h"

#include "shopfloor/shell/dde_service.h"
#include "shopfloor/shell/ui/workspace.h"

namespace shopfloor {

using shell::DdeCommand;
using shell::DdeStatus;
using shell::DdeVerb;
using shell::DocumentType;
using shell::DocumentWindow;

void AddRemoteCommands(shell::DdeService& service, shell::Workspace& workspace)
{
    service.On(DdeVerb::OpenFile, [&](const DdeCommand& command) {
        DocumentWindow* document = workspace.Open(command.arguments[0]);
        if (document && command.Minimises())
            workspace.Minimise(*document);
        return DdeStatus::Finished;
    });
    QObject::connect(&workspace, &shell::Workspace::DocumentClosed, [&](DocumentWindow* document) {
        if (document->Type() == DocumentType::Job)
            service.SendJobCloseNotice();
    });
}

} // namespace shopfloor
