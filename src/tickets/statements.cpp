#include "tickets/statements.h"

#include "platform/text.h"
#include "tickets/value_text.h"

#include <algorithm>
#include <utility>

namespace tickets {
namespace {

constexpr int StartLines = 11;
constexpr std::string_view StartWord = "beginticket";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

void AppendTicketValue(Statement& statement, std::string_view more)
{
    const bool joinedWithBlank =
        statement.keyword != "distribution" && statement.keyword != "notes";
    if (joinedWithBlank && !statement.value.empty())
        statement.value += ' ';
    statement.value += more;
}

} // namespace

StatementReader::StatementReader(std::string_view text) : rest_(text)
{
    if (rest_.starts_with(ByteOrderMark))
        rest_.remove_prefix(ByteOrderMark.size());
    hasTicket_ = FindTicketStart();
    if (hasTicket_)
        pending_ = TakeTicketLine();
}

bool StatementReader::FindTicketStart()
{
    for (int count = 0; count < StartLines; ++count) {
        const std::string_view before = rest_;
        const std::string_view line = TakeLine();
        const auto word =
            std::ranges::search(line, StartWord, {}, [](char c) { return platform::ToLower(c); });
        if (!word.empty()) {
            prefix_ = {line.begin(), word.begin()};
            rest_ = before;
            return true;
        }
    }
    return false;
}

/// Without its leading blanks and its end.
std::string_view StatementReader::TakeLine()
{
    std::string_view line = rest_.substr(0, rest_.find('\n'));
    rest_.remove_prefix(std::min(line.size() + 1, rest_.size()));
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return platform::TrimLeft(line, TicketBlanks);
}

std::optional<Statement> StatementReader::TakeTicketLine()
{
    while (!rest_.empty()) {
        std::string_view line = TakeLine();
        if (!line.starts_with(prefix_))
            continue;
        line.remove_prefix(prefix_.size());
        const std::string_view keyword = line.substr(0, line.find_first_of(TicketBlanks));
        return Statement{
            platform::ToLower(keyword),
            std::string(platform::TrimLeft(line.substr(keyword.size()), TicketBlanks))};
    }
    return std::nullopt;
}

std::optional<Statement> StatementReader::Next()
{
    if (!pending_ || pending_->keyword == "endticket")
        return std::exchange(pending_, std::nullopt);
    while (auto line = TakeTicketLine()) {
        if (line->keyword != "+")
            return std::exchange(pending_, std::move(line));
        AppendTicketValue(*pending_, line->value);
    }
    return std::nullopt;
}

} // namespace tickets
