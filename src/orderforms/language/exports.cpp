// The language library of the work orders: a text by its number.
#include "platform/export.h"
#include "uistrings/numbered_texts.h"

namespace {

constexpr uistrings::NumberedText Texts[] = {
#include "yzoprotlang/by_number.inc"
};

} // namespace

/// The wording of a text in UTF-8, or null when no text has that number.
SHOPFLOOR_EXPORT const char* YzoProtLangLoadString(std::uint32_t number)
{
    return uistrings::FindWording(Texts, number);
}
