// The job log: the shop's accounts while the database is switched off. There is one for each
// period, named like that period's database.
#pragma once

#include "platform/bytes.h"
#include "shopfloor/logs/log_job.h"

namespace shopfloor {
struct LogValues;
}

namespace shopfloor::logs {

struct LogFile {
    enum class Added { ToNewFile, ToExistingFile };

    /// Appends a job, durably, and in turn with other processes. It throws, and leaves the logged
    /// jobs as they are, when it cannot write, or the file is damaged or no job log.
    static Added AddJob(const std::string& path, const LogJobHeader& job);

    /// Of a damaged log these keep the jobs before the damage. They tell the operator once of
    /// that, or of a file that is no job log.
    [[nodiscard]] static LogFile Load(const std::string& path);
    [[nodiscard]] static LogFile Parse(platform::ByteView bytes, const std::string& name);

    /// Replaces the file, or throws. False, with nothing written, unless the settings choose the
    /// job log: otherwise the name belongs to a database.
    [[nodiscard]] bool Save(const std::string& path, const LogValues& settings) const;

    bool valid = false; ///< It was read from a job log.
    std::array<std::uint8_t, 256> headerBlock{};
    std::vector<LogJobHeader> jobs; ///< The oldest first.
};

} // namespace shopfloor::logs
