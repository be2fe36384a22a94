#include "uistrings/uistrings.h"

#include <algorithm>

namespace {

struct Entry {
    std::uint32_t number;
    const char* wording;
};

constexpr Entry Entries[] = {
#include "uistrings/by_number.inc"
};

} // namespace

const char* UiStringsLoadString(std::uint32_t number)
{
    const auto entry = std::ranges::lower_bound(Entries, number, {}, &Entry::number);
    return entry != std::end(Entries) && entry->number == number ? entry->wording : nullptr;
}
