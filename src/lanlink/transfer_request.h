// The request line of the job-file transfer: "COMMAND|job|file|size|folder\n".
//
// What a sender needs of it, the form and the length that a server reads, lies whole in this
// header, so that the main program, which loads the link by name and does not link it, checks a
// job's files against this very line before the first goes.
#pragma once

#include <fmt/format.h>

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

[[nodiscard]] constexpr std::string_view CommandWord(TransferCommand command)
{
    switch (command) {
    case TransferCommand::Lock: return "LOCK";
    case TransferCommand::Start: return "START";
    case TransferCommand::Unlock: return "UNLOCK";
    case TransferCommand::Delete: return "DELETE";
    }
    return {};
}

/// The line as sent, with its line feed.
[[nodiscard]] inline std::string FormatTransferRequest(const TransferRequest& request)
{
    if (request.command == TransferCommand::Delete)
        return fmt::format("{}|{}|0|0|{}\n", CommandWord(request.command), request.job,
                           request.folder);
    return fmt::format("{}|{}|{}|{}|{}\n", CommandWord(request.command), request.job, request.file,
                       request.size, request.folder);
}

/// Why a server reads no request from `line`, given without its line feed, and refuses it; none
/// when it reads it. The words follow "it cannot be stored there, because" for the operator of a
/// sending station, and say why in the server's log.
[[nodiscard]] inline std::optional<std::string> WhyLineNotRead(std::string_view line)
{
    if (line.size() <= TransferRequest::LongestLine)
        return std::nullopt;
    return fmt::format("the request, which names the file and the folder of the queue, comes to "
                       "more than the {} characters that a station reads",
                       TransferRequest::LongestLine);
}

/// The file part of a path, after its last "/" or "\".
[[nodiscard]] inline std::string_view BaseNameOf(std::string_view path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

/// A reply of success carries the job field: "OK to send file!(jobid=%s)\n".
[[nodiscard]] std::string SuccessReply(std::string_view job);
/// The job number of a reply of success; none for a refusal.
[[nodiscard]] std::optional<int> ReplyJobNumber(std::string_view reply);

} // namespace lanlink
