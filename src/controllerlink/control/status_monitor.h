// Keeps the station's status record in step with its printer controller.
#pragma once

#include "controllerlink/control/jvx_control.h"
#include "controllerlink/status_record.h"

namespace controllerlink {

/// Asks the controller at once, and then at intervals on a thread of its own. While the controller
/// cannot be reached there is no record, so that nobody prints by a stale one.
class StatusMonitor {
public:
    explicit StatusMonitor(std::chrono::milliseconds interval = std::chrono::seconds(2));

private:
    void Refresh();

    JVX_Control_Class controller_;
    std::optional<StatusPublisher> publisher_;
    std::jthread thread_;
};

} // namespace controllerlink
