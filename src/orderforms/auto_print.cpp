#include "orderforms/auto_print.h"

#include "platform/station.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>

namespace orderforms {

void AutoPrintTaskList::Add(AutoPrintTask task, std::int32_t priority)
{
    const std::lock_guard lock(mutex_);
    task.priority = priority;
    auto place = tasks_.begin();
    while (place != tasks_.end() &&
           static_cast<std::uint32_t>(place->priority) >= static_cast<std::uint32_t>(priority))
        ++place;
    tasks_.insert(place, std::move(task));
}

std::optional<AutoPrintTask> AutoPrintTaskList::Pop()
{
    const std::lock_guard lock(mutex_);
    if (tasks_.empty())
        return std::nullopt;
    AutoPrintTask task = std::move(tasks_.front());
    tasks_.pop_front();
    return task;
}

bool AutoPrintTaskList::IsEmpty() const
{
    const std::lock_guard lock(mutex_);
    return tasks_.empty();
}

std::size_t AutoPrintTaskList::Size() const
{
    const std::lock_guard lock(mutex_);
    return tasks_.size();
}

std::string UniqueReceiptPageName()
{
    static std::atomic<std::uint32_t> counter = 0;
    const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    return fmt::format("PQZORDERRECEIPT{}_{}_{}.html", ticks, platform::CurrentProcessId(),
                       ++counter);
}

} // namespace orderforms
