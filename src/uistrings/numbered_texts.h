// The lookup of every library of numbered texts. The build makes each table's "by_number.inc", a
// list of {number, "wording"} in rising order of number, which the library's export shell holds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

namespace uistrings {

struct NumberedText {
    std::uint32_t number;
    const char* wording;
};

/// The wording of `number` in a table sorted by number, or null when no text has that number.
[[nodiscard]] inline const char* FindWording(std::span<const NumberedText> table,
                                             std::uint32_t number)
{
    const auto entry = std::ranges::lower_bound(table, number, {}, &NumberedText::number);
    return entry != table.end() && entry->number == number ? entry->wording : nullptr;
}

} // namespace uistrings
