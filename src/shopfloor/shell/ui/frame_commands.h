// The commands that belong to the frame and not to a document.
#pragma once

namespace shopfloor::shell {

class Workspace;

/// New, Open, Close, the window commands and help.
void AddFrameCommands(Workspace& workspace);

/// The switches, the lock, the settings editor and the other commands that act on the station.
void AddStationCommands(Workspace& workspace);

} // namespace shopfloor::shell
