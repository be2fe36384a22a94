#include "uistrings/numbered_texts.h"
#include "uistrings/uistrings.h"

namespace {

constexpr uistrings::NumberedText Texts[] = {
#include "uistrings/by_number.inc"
};

} // namespace

const char* UiStringsLoadString(std::uint32_t number)
{
    return uistrings::FindWording(Texts, number);
}
