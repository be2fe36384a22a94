#include "imaging/jdxreader/jdx_scanner.h"

#include "platform/text.h"

namespace imaging {
namespace {

constexpr std::string_view Blanks = " \n\t\r";

} // namespace

std::string_view JdxScanner::Take(std::size_t count)
{
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
}

void JdxScanner::SkipComments()
{
    while (rest_.starts_with('%')) {
        Take(1);
        Until("%");
        Take(1);
        rest_ = platform::TrimLeft(rest_, Blanks);
    }
}

std::string_view JdxScanner::Until(std::string_view stops)
{
    return Take(rest_.find_first_of(stops));
}

bool JdxScanner::Sees(std::string_view keyword) const
{
    JdxScanner ahead = *this;
    ahead.SkipComments();
    return !ahead.AtEnd() && keyword.starts_with(ahead.Take(keyword.size()));
}

bool JdxScanner::Keyword(std::string_view keyword)
{
    SkipComments();
    return rest_.starts_with(keyword) && !Take(keyword.size()).empty();
}

bool JdxScanner::Word(std::string_view word)
{
    SkipComments();
    return platform::StartsWithNoCase(rest_, word) && !Take(word.size()).empty();
}

bool JdxScanner::Space()
{
    const std::size_t before = Position();
    rest_ = platform::TrimLeft(rest_, Blanks);
    SkipComments();
    return Position() != before;
}

bool JdxScanner::Comma()
{
    Space();
    if (!Char(','))
        return false;
    Space();
    return true;
}

bool JdxScanner::EndOfRecord()
{
    if (!Char(';'))
        return false;
    // Comments are left to the next token: behind the last record, "%" may begin a drawing.
    rest_ = platform::TrimLeft(rest_, Blanks);
    return true;
}

std::optional<std::string_view> JdxScanner::Digits(std::size_t most)
{
    SkipComments();
    const std::string_view digits = Take(std::min(rest_.find_first_not_of("0123456789"), most));
    return digits.empty() ? std::nullopt : std::optional(digits);
}

bool JdxScanner::Parameters(std::vector<keyValue>& pairs)
{
    pairs.clear();
    Space();
    if (rest_.starts_with('"'))
        return true;
    do {
        std::optional<std::string> key = Key();
        std::optional<std::string> value = key ? Value() : std::nullopt;
        if (!value)
            return false;
        if (!value->empty())
            pairs.push_back({std::move(*key), std::move(*value)});
    } while (Comma());
    return true;
}

std::optional<std::string> JdxScanner::Key()
{
    using platform::IsDigit, platform::IsLetter;
    const std::string_view key = Take(2);
    if (key.size() == 2 && IsLetter(key[0]) && (IsLetter(key[1]) || IsDigit(key[1])) && Char('='))
        return std::string(key);
    return std::nullopt;
}

std::optional<std::string> JdxScanner::Value()
{
    if (Char('<'))
        return VectorList();

    // A number or a range may be followed by a comment; anything else is text.
    JdxScanner ahead = *this;
    const std::string_view number = ahead.Take(rest_.find_first_not_of("0123456789.-"));
    ahead.Space();
    if (ahead.rest_.starts_with(',') || ahead.rest_.starts_with('"')) {
        *this = ahead;
        return std::string(number);
    }
    return std::string(platform::TrimRight(Until(",\""), Blanks));
}

std::optional<std::string> JdxScanner::VectorList()
{
    std::string list;
    for (Space(); !Char('>'); Comma()) {
        const auto whole = Digits();
        if (!whole)
            return std::nullopt;
        list += *whole;
        if (Char('.'))
            list.append(".").append(Digits().value_or(""));
        list += ' ';
    }
    return list;
}

} // namespace imaging
