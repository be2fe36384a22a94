// The commands of sending, beside those that the main frame names (shell/command_ids.h).
#pragma once

#include "shopfloor/shell/command_ids.h"

namespace shopfloor::cmd {

enum : int {
    /// To the drive letter A plus n, and to queue n of the station's list.
    SendToFirstDrive = 21000,
    SendToFirstQueue = 21050,
    /// Menu lines that are no commands: remote site or transfer method n.
    SendToFirstSite = 22000,
    RemoteSites = 33190,
    PublishJobToWebProject = 33169,
    /// Print on station n of the LAN link's table with its printer's options, and with the job's.
    FirstStationCommand = 36000,
    FirstStationSendCommand = 36100,
    LastStationCommand = 36199,
};

} // namespace shopfloor::cmd
