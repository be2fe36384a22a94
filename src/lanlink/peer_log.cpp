#include "lanlink/peer_log.h"

#include <fmt/format.h>

#include <algorithm>

namespace lanlink {

PeerLog::PeerLog(Limits limits, Clock clock) : limits_(limits), clock_(std::move(clock))
{
    if (!clock_)
        clock_ = [] { return std::chrono::steady_clock::now(); };
    closer_ = std::jthread([this](const std::stop_token& stop) { CloseWindows(stop); });
}

PeerLog::~PeerLog()
{
    closer_.request_stop();
    closer_.join();
    const std::scoped_lock lock(mutex_);
    EndWindows(clock_(), true);
}

void PeerLog::CloseWindows(const std::stop_token& stop)
{
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        EndWindows(clock_(), false);
        const auto counting =
            std::ranges::find_if(tallies_, [](const auto& tally) { return tally.second.left > 0; });
        if (counting == tallies_.end()) {
            leftOut_.wait(lock, stop, [&] {
                return std::ranges::any_of(tallies_,
                                           [](const auto& tally) { return tally.second.left > 0; });
            });
            continue;
        }
        auto end = counting->second.start + limits_.window;
        for (const auto& [key, tally] : tallies_) {
            if (tally.left > 0)
                end = std::min(end, tally.start + limits_.window);
        }
        // Woken early only to stop; a window that starts meanwhile ends later than this one.
        leftOut_.wait_for(lock, stop, end - clock_(), [] { return false; });
    }
}

bool PeerLog::Write(platform::LogLevel level, std::string_view peer, std::string_view kind,
                    std::string_view text)
{
    const std::scoped_lock lock(mutex_);
    const auto now = clock_();
    EndWindows(now, false);
    auto [tally, added] = tallies_.try_emplace(Key(peer, kind));
    if (added)
        tally->second.start = now;
    if (tally->second.written < limits_.linesPerWindow) {
        ++tally->second.written;
        platform::Log(level, text);
        return true;
    }
    if (tally->second.left++ == 0)
        leftOut_.notify_all();
    if (level > tally->second.level)
        tally->second.level = level;
    return false;
}

void PeerLog::EndWindows(std::chrono::steady_clock::time_point now, bool all)
{
    for (auto tally = tallies_.begin(); tally != tallies_.end();) {
        if (all || now - tally->second.start >= limits_.window) {
            Summarise(tally->first, tally->second);
            tally = tallies_.erase(tally);
        } else {
            ++tally;
        }
    }
}

void PeerLog::Summarise(const Key& key, const Tally& tally) const
{
    if (tally.left == 0)
        return;
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(limits_.window).count();
    platform::Log(
        tally.level,
        fmt::format("{} more times from {} within {} of the first: {}. Those lines "
                    "were left out of the log, after the first {}.",
                    tally.left, key.first,
                    minutes <= 1 ? std::string("a minute") : fmt::format("{} minutes", minutes),
                    key.second, tally.written));
}

} // namespace lanlink
