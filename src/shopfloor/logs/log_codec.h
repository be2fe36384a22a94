// The stored bytes of the job log: a head, and then one record for each job. Reading throws
// platform::FormatError for what is cut short or out of step.
#pragma once

#include "platform/bytes.h"
#include "shopfloor/logs/log_job.h"

namespace shopfloor::logs {

struct LogHead {
    static constexpr std::size_t StoredSize = 268;

    std::array<std::uint8_t, 256> headerBlock{};
    std::uint32_t jobCount = 0;
};

/// Whether a file that starts so is a job log of a version that we know.
[[nodiscard]] bool IsJobLog(platform::ByteView start);

[[nodiscard]] LogHead ReadHead(platform::ByteReader& in);
[[nodiscard]] platform::Bytes Encode(const LogHead& head);

[[nodiscard]] LogJobHeader ReadJob(platform::ByteReader& in);
/// Passes a record without decoding it.
void SkipJob(platform::ByteReader& in);
[[nodiscard]] platform::Bytes Encode(LogJobHeader job);

} // namespace shopfloor::logs
