// Delivers the job of a window, with a progress window.
#pragma once

#include <functional>
#include <string>

namespace shopfloor::jobs {
class JobWindow;
}

namespace shopfloor::delivery {

/// A job that leaves for a queue, here or on another station, without its order form takes the
/// work order's defaults on the way; false when they cannot be had.
[[nodiscard]] bool TakeOrderDefaults(jobs::JobWindow& window);

/// As `DeliverJob` of delivery.h, after TakeOrderDefaults. Meanwhile the job can be neither
/// changed nor closed.
[[nodiscard]] bool DeliverJob(jobs::JobWindow& window, const std::string& queueFolder,
                              const std::function<void()>& delivered = {});

} // namespace shopfloor::delivery
