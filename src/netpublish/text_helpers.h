// Small conversions that several parts of web publishing share.
#pragma once

#include "platform/bytes.h"
#include "platform/guid.h"
#include "platform/text.h"
#include "platform/variant.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netpublish {

/// The longest path, and the longest text of a navigation record, that publishing keeps, in
/// bytes: a longer path is refused, a longer text cut.
inline constexpr std::size_t LongestPath = 259;
/// The room for a document name that the container library makes, its end included.
inline constexpr std::size_t NameRoom = 260;

/// At most `limit` bytes of a text, cut on a character boundary.
inline std::string CutText(std::string_view text, std::size_t limit = LongestPath)
{
    return std::string(platform::CutUtf8(text, limit));
}

/// The bytes of a hex text as older versions stored secrets: each pair of digits gives a byte,
/// high half first. Only "0" to "9" and "A" to "F" are digits; any other character counts as 0,
/// and a last single digit is the high half of a last byte.
platform::Bytes HexDecodeBytes(std::string_view hex);

/// The identifier in a text value, without braces, with blanks at either end ignored; none for
/// any other value.
std::optional<platform::Guid> GuidFromVariant(const platform::Variant& value);

/// The names in a list of values, as a new name is checked against them: each text with blanks at
/// either end removed; values that are no text are left out, and a value that is no list gives
/// none.
std::vector<std::string> TrimmedTextsOf(const platform::Variant& list);

} // namespace netpublish
