#include "controllerlink/control/status_monitor.h"

#include "platform/error.h"

#include <condition_variable>

namespace controllerlink {

StatusMonitor::StatusMonitor(std::chrono::milliseconds interval)
{
    Refresh();
    thread_ = std::jthread([this, interval](std::stop_token stop) {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        std::condition_variable_any rest;
        while (!rest.wait_for(lock, stop, interval, [&] { return stop.stop_requested(); }))
            platform::Guarded([this] { Refresh(); });
    });
}

void StatusMonitor::Refresh()
{
    bool reached = controller_.TestConnection();
    if (!reached) {
        controller_.CloseConnection();
        reached = controller_.ConnectAnonymously();
    }
    const auto status =
        reached && controller_.RefreshAll() ? controller_.BuildStatusRecord() : std::nullopt;
    if (!status) {
        publisher_.reset();
        controller_.CloseConnection();
        return;
    }
    if (!publisher_)
        publisher_.emplace();
    publisher_->Publish(*status);
}

} // namespace controllerlink
