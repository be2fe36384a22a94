// The resource library of web publishing: a text by its number.
#include "platform/export.h"
#include "uistrings/numbered_texts.h"

namespace {

constexpr uistrings::NumberedText Texts[] = {
#include "netpublishl/by_number.inc"
};

} // namespace

/// The wording of a text in UTF-8, with "{}" for each insert, or null when no text has that number.
SHOPFLOOR_EXPORT const char* NetPublishlLoadString(std::uint32_t number)
{
    return uistrings::FindWording(Texts, number);
}
