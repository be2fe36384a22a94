// Delivers the job of a window, with a progress window.
#pragma once

#include <string>

namespace shopfloor::jobs {
class JobWindow;
}

namespace shopfloor::delivery {

/// As `DeliverJob` of delivery.h. Meanwhile the job can be neither changed nor closed. A job that
/// is not on its way from its order form first takes the work order's defaults; false when they
/// cannot be had.
[[nodiscard]] bool DeliverJob(jobs::JobWindow& window, const std::string& queueFolder);

} // namespace shopfloor::delivery
