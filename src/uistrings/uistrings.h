// The UiStrings library: texts for callers that hold only a number. Code that knows which text it
// wants includes "uistrings/<table>.h" and names it.
#pragma once

#include "platform/export.h"

#include <cstdint>

/// The wording of a text, with "{}" for each insert, or null when no text has that number.
SHOPFLOOR_EXPORT const char* UiStringsLoadString(std::uint32_t number);
