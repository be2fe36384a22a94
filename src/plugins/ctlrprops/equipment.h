// What the controller's printer has, as far as its sheet cares.
#pragma once

#include "controllerlink/codes.h"
#include "records/controller_status.h"

#include <vector>

namespace plugins {

struct Equipment {
    controllerlink::Model model = controllerlink::NoModel;
    /// The controller, or a record of it, has answered.
    bool known = false;
    std::vector<records::ControllerFeed> feeds;
    bool folder = false;
    bool punch = false;
    bool reinforcer = false;
    bool beltUnit = false;
    int belts = 0;
    int stackerBins = 0;
    int sorterBins = 0;
};

/// From `status`; without one, from the station's controller itself.
[[nodiscard]] Equipment ReadEquipment(std::optional<records::ZkpControllerStatus> status);

} // namespace plugins
