// The log of what peers do, kept readable through a flood: of each kind of line from one peer,
// only the first few within a while are written, and then, when the while is over, one line that
// says how many more there were.
#pragma once

#include "platform/log.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace lanlink {

struct PeerLogLimits {
    /// Lines of one kind from one peer written as they come, in each window.
    std::size_t linesPerWindow = 5;
    std::chrono::milliseconds window{600'000};
};

class PeerLog {
public:
    using Limits = PeerLogLimits;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /// The count of what was left out is written as its window ends, whether or not any other line
    /// comes, so that a flood that stops is still counted in the log within a window of its end.
    explicit PeerLog(Limits limits = {}, Clock clock = {});
    PeerLog(const PeerLog&) = delete;
    PeerLog& operator=(const PeerLog&) = delete;
    /// Says what was left out still.
    ~PeerLog();

    /// `kind` says in a few words what happened (such as "a transfer request was refused"), for
    /// the line that counts what was left out. True when the line was written, false when it was
    /// only counted.
    bool Write(platform::LogLevel level, std::string_view peer, std::string_view kind,
               std::string_view text);
    bool Info(std::string_view peer, std::string_view kind, std::string_view text)
    {
        return Write(platform::LogLevel::Info, peer, kind, text);
    }
    bool Warning(std::string_view peer, std::string_view kind, std::string_view text)
    {
        return Write(platform::LogLevel::Warning, peer, kind, text);
    }

private:
    struct Tally {
        std::chrono::steady_clock::time_point start;
        std::size_t written = 0;
        std::size_t left = 0;
        platform::LogLevel level = platform::LogLevel::Info;
    };
    using Key = std::pair<std::string, std::string>; // peer, kind

    /// Ends the windows that have run out, with a line for each that left lines out.
    void EndWindows(std::chrono::steady_clock::time_point now, bool all);
    void Summarise(const Key& key, const Tally& tally) const;
    /// Ends each window that left lines out when it runs out, until told to stop.
    void CloseWindows(const std::stop_token& stop);

    Limits limits_;
    Clock clock_;
    std::mutex mutex_;
    std::condition_variable_any leftOut_;
    std::map<Key, Tally> tallies_;
    std::jthread closer_;
};

} // namespace lanlink
