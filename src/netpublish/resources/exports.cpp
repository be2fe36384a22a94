// The resource library of web publishing: a text by its number.
#include "platform/export.h"

#include <algorithm>
#include <cstdint>

namespace {

struct Entry {
    std::uint32_t number;
    const char* wording;
};

constexpr Entry Entries[] = {
#include "netpublishl/by_number.inc"
};

} // namespace

/// The wording of a text in UTF-8, with "{}" for each insert, or null when no text has that number.
SHOPFLOOR_EXPORT const char* NetPublishlLoadString(std::uint32_t number)
{
    const auto entry = std::ranges::lower_bound(Entries, number, {}, &Entry::number);
    return entry != std::end(Entries) && entry->number == number ? entry->wording : nullptr;
}
