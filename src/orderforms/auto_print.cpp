#include "orderforms/auto_print.h"

#include "platform/files.h"
#include "platform/station.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>

namespace orderforms {
namespace {

constexpr std::string_view ReceiptPagePrefix = "PQZORDERRECEIPT";

} // namespace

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
    return fmt::format("{}{}_{}_{}.html", ReceiptPagePrefix, ticks, platform::CurrentProcessId(),
                       ++counter);
}

std::vector<std::string> LeftReceiptPages(const std::string& folder)
{
    std::vector<platform::FileInfo> left;
    for (platform::FileInfo& page : platform::ListFolder(
             folder, std::string(ReceiptPagePrefix) + "*.html", platform::Listing::Files)) {
        // <prefix><time>_<process>_<count>.html
        const std::vector<std::string> parts = platform::Split(page.name, '_');
        std::uint32_t process = 0;
        if (parts.size() != 3 ||
            std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), process).ec !=
                std::errc())
            continue;
        if (process != platform::CurrentProcessId() && !platform::ProcessIsRunning(process))
            left.push_back(std::move(page));
    }
    std::ranges::stable_sort(left, {}, &platform::FileInfo::modified);
    std::vector<std::string> pages;
    for (const platform::FileInfo& page : left)
        pages.push_back(folder + page.name);
    return pages;
}

} // namespace orderforms
