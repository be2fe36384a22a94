#include "shopfloor/import/token_ticket.h"

#include "platform/text.h"

#include <fmt/format.h>

namespace shopfloor::importing {
namespace {

constexpr std::size_t LongestValue = 127;
constexpr auto npos = std::string_view::npos;

struct TokenValue {
    TokenResult result;
    std::string_view text{};
};

/// What lies between the first of `opening` and the next of `closing`.
TokenValue Between(std::string_view text, std::string_view opening, std::string_view closing)
{
    const std::size_t start = text.find_first_of(opening);
    if (start == npos)
        return {TokenResult::NoStart};
    text.remove_prefix(start + 1);
    const std::size_t length = text.find_first_of(closing);
    if (length == npos)
        return {TokenResult::NoEnd};
    if (length > LongestValue)
        return {TokenResult::TooLong};
    return {TokenResult::Read, text.substr(0, length)};
}

/// Moves `text` behind the token, if it is there.
bool FindTicketToken(std::string_view& text, std::string_view token)
{
    const std::size_t at = text.find(token);
    if (at != npos)
        text.remove_prefix(at + token.size());
    return at != npos;
}

std::string_view ReadTokenQuotedValue(std::string_view text, std::string_view token)
{
    return FindTicketToken(text, token) ? Between(text, "\"", "\"").text : std::string_view();
}

TokenValue ReadTokenLineValue(std::string_view& cursor, std::string_view token)
{
    return FindTicketToken(cursor, token) ? Between(cursor, " \t", "\r\n")
                                          : TokenValue{TokenResult::NotFound};
}

/// The closing quote may be missing.
std::string QuotedName(std::string_view value)
{
    if (!FindTicketToken(value, "\""))
        return {};
    return platform::DecodeStoredText(value.substr(0, value.find('"')));
}

} // namespace

TokenTicket ParseTokenTicket(std::string_view text)
{
    TokenTicket ticket;
    ticket.jobName = ReadTokenQuotedValue(text, "%%WUQ%%JobName");
    ticket.directory = platform::DecodeStoredText(ReadTokenQuotedValue(text, "%%WUQ%%Directory"));

    TokenValue value = ReadTokenLineValue(text, "%%WUQ%%Copies");
    ticket.copies = platform::LeadingInteger(value.text);
    while (value.result == TokenResult::Read) {
        value = ReadTokenLineValue(text, "%%WUQ%%BeginBlock");
        ticket.complete = value.result == TokenResult::NotFound;
        if (value.result == TokenResult::Read)
            value = ReadTokenLineValue(text, "%%WUQ%%Name");
        if (value.result == TokenResult::Read)
            ticket.files.push_back(QuotedName(value.text));
    }
    ticket.lastResult = value.result;
    return ticket;
}

std::string StatusLine(const TokenTicket& ticket, bool printed)
{
    const std::string status =
        printed ? "Success" : fmt::format("Failure {}", static_cast<int>(ticket.lastResult));
    return fmt::format(R"("{}" "{}" 0 0 1)", ticket.jobName, status);
}

} // namespace shopfloor::importing
