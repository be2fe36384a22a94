// What the DDE commands do to the open documents.
#pragma once

namespace shopfloor {

namespace shell {
class DdeService;
class Workspace;
} // namespace shell

void AddRemoteCommands(shell::DdeService& service, shell::Workspace& workspace);

} // namespace shopfloor
