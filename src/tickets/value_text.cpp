#include "tickets/value_text.h"

#include "platform/text.h"

#include <algorithm>

namespace tickets {
namespace {

constexpr std::size_t LongestToken = 259;

void TrimEnd(std::string& value)
{
    const std::size_t kept = platform::TrimRight(value, " \t").size();
    value.resize(std::min(value.size(), std::max<std::size_t>(kept, 1)));
}

/// Keeps a joint only at the start, or behind a backslash.
std::string WithoutJoints(std::string_view value, std::string_view joint)
{
    std::string kept;
    kept.reserve(value.size());
    while (!value.empty()) {
        if (value.starts_with(joint)) {
            if (kept.empty() || kept.back() == '\\')
                kept += joint;
            value.remove_prefix(joint.size());
        } else {
            kept += value.front();
            value.remove_prefix(1);
        }
    }
    return kept;
}

bool StartsWithOctal(std::string_view text)
{
    return !text.empty() && text.front() >= '0' && text.front() <= '7';
}

char TakeOne(std::string_view& text)
{
    const char c = text.front();
    text.remove_prefix(1);
    return c;
}

char TakeEscaped(std::string_view& text)
{
    if (StartsWithOctal(text)) {
        int code = 0;
        for (int digits = 0; digits < 3 && StartsWithOctal(text); ++digits)
            code = code * 8 + (TakeOne(text) - '0');
        return static_cast<char>(code);
    }
    const char c = TakeOne(text);
    return c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
}

void ReplaceTicketMacro(std::string_view macro, std::string_view code, std::string& text)
{
    for (std::size_t at = 0; (at = platform::FindNoCase(text, macro, at)) != std::string::npos;)
        text.replace(at, macro.size(), code);
}

std::size_t QuotedLength(std::string_view text)
{
    std::size_t length = 0;
    while (length < text.size() && text[length] != '\r' && text[length] != '\n' &&
           (text[length] != '"' || (length > 0 && text[length - 1] == '\\')))
        ++length;
    return length;
}

} // namespace

std::string NormaliseTicketValue(std::string_view text)
{
    std::string value(text);
    TrimEnd(value);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    value = WithoutJoints(WithoutJoints(value, "\" \""), "\"\"");
    TrimEnd(value);
    return value;
}

std::string UnescapeTicketText(std::string_view text)
{
    std::string plain;
    while (!text.empty()) {
        const char c = TakeOne(text);
        if (c != '\\')
            plain += c;
        else if (!text.empty())
            plain += TakeEscaped(text);
    }
    return platform::DecodeStoredText(plain.c_str());
}

std::string TranslateTicketMacros(std::string text)
{
    static constexpr std::pair<std::string_view, std::string_view> Macros[] = {
        {"$(UserName)", "%u%"},     {"$(JobName)", "%j%"},  {"$(Account)", "%a%"},
        {"$(Distribution)", "%n%"}, {"$(Notes)", "%o%"},    {"$(Date)", "%d%"},
        {"$(Time)", "%t%"},         {"$(OrigName)", "%f%"}, {"$(OrigDirectory)", "%p%"},
    };
    for (const auto& [macro, code] : Macros)
        ReplaceTicketMacro(macro, code, text);
    return text;
}

std::optional<std::string> ReadTicketToken(std::string_view& text, TokenCase letters)
{
    text = platform::TrimLeft(text, TicketBlanks);
    if (text.empty() || text.front() == '\n')
        return std::nullopt;

    const bool quoted = text.front() == '"';
    if (quoted)
        text.remove_prefix(1);
    const std::string_view whole =
        text.substr(0, quoted ? QuotedLength(text) : text.find_first_of(" \t\r\n"));
    text.remove_prefix(whole.size());
    if (!text.empty() && text.front() != '\n')
        text.remove_prefix(1);

    const std::string_view token = platform::CutUtf8(whole, LongestToken);
    return letters == TokenCase::Lower ? platform::ToLower(token) : std::string(token);
}

} // namespace tickets
