#include "lanlink/transfer_request.h"

#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace lanlink {
namespace {

constexpr std::array Commands = {TransferCommand::Lock, TransferCommand::Start,
                                 TransferCommand::Unlock, TransferCommand::Delete};

constexpr std::string_view ReplyStart = "OK ";
constexpr std::string_view JobKey = "jobid=";

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::ranges::all_of(text, platform::IsDigit);
}

template <class Number>
std::optional<Number> Decimal(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

/// The next field and what follows its "|"; none when no "|" ends it.
std::optional<std::string_view> NextField(std::string_view& rest)
{
    const std::size_t bar = rest.find('|');
    if (bar == std::string_view::npos)
        return std::nullopt;
    const std::string_view field = rest.substr(0, bar);
    rest.remove_prefix(bar + 1);
    return field;
}

} // namespace

std::optional<int> TransferRequest::JobNumber() const
{
    return AllDigits(job) ? Decimal<int>(job) : std::nullopt;
}

std::optional<TransferRequest> ParseTransferRequest(std::string_view line)
{
    while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ')
        line.remove_suffix(1);
    std::string_view rest = line;
    const auto word = NextField(rest);
    const auto known = word ? std::ranges::find(Commands, *word, CommandWord) : Commands.end();
    if (known == Commands.end())
        return std::nullopt;

    TransferRequest request;
    request.command = *known;
    const auto job = NextField(rest);
    const auto file = job ? NextField(rest) : std::nullopt;
    if (!file)
        return std::nullopt;
    request.job = std::string(job->substr(0, TransferRequest::LongestJobField));
    if (!request.job.empty() && request.job != TransferRequest::NewJob && !AllDigits(request.job))
        return std::nullopt;
    if (request.job.size() > 8 && AllDigits(request.job) && !request.JobNumber())
        return std::nullopt;
    request.file = std::string(*file);

    // The size ends at the next "|", or at the end of a line without a folder.
    const std::size_t bar = rest.find('|');
    const auto size = Decimal<std::uint64_t>(rest.substr(0, bar));
    if (!size)
        return std::nullopt;
    request.size = *size;
    if (bar != std::string_view::npos)
        request.folder = std::string(rest.substr(bar + 1));
    return request;
}

std::string SuccessReply(std::string_view job)
{
    return fmt::format("OK to send file!(jobid={})\n", job);
}

std::optional<int> ReplyJobNumber(std::string_view reply)
{
    const std::size_t key = reply.find(JobKey);
    if (!reply.starts_with(ReplyStart) || key == std::string_view::npos)
        return std::nullopt;
    std::string_view digits = reply.substr(key + JobKey.size());
    const auto end = std::ranges::find_if_not(digits, platform::IsDigit);
    digits = digits.substr(0, static_cast<std::size_t>(end - digits.begin()));
    return digits.empty() ? std::optional(0) : Decimal<int>(digits);
}

} // namespace lanlink
