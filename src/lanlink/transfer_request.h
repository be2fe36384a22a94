// The request line of the job-file transfer: "COMMAND|job|file|size|folder\n".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lanlink {

enum class TransferCommand { Lock, Start, Unlock, Delete };

struct TransferRequest {
    /// Characters before the line feed.
    static constexpr std::size_t LongestLine = 255;
    static constexpr std::size_t LongestJobField = 23;
    static constexpr std::string_view NewJob = "-1";

    TransferCommand command = TransferCommand::Start;
    /// Empty, "-1", or decimal digits.
    std::string job;
    std::string file;
    std::uint64_t size = 0;
    std::string folder;

    /// The number of a job field of digits; none for an empty or new one.
    [[nodiscard]] std::optional<int> JobNumber() const;
};

/// None for a line that breaks the form: an unknown command, a missing separator, a job field that
/// is not a number, or a size that is missing or no number. Trailing blanks and controls go first.
[[nodiscard]] std::optional<TransferRequest> ParseTransferRequest(std::string_view line);

/// The line as sent, with its line feed.
[[nodiscard]] std::string FormatTransferRequest(const TransferRequest& request);

/// The file part of a path, after its last "/" or "\".
[[nodiscard]] std::string_view BaseNameOf(std::string_view path);

/// A reply of success carries the job field: "OK to send file!(jobid=%s)\n".
[[nodiscard]] std::string SuccessReply(std::string_view job);
/// The job number of a reply of success; none for a refusal.
[[nodiscard]] std::optional<int> ReplyJobNumber(std::string_view reply);

} // namespace lanlink
