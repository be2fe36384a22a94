// Small conversions that several parts of web publishing share.
#pragma once

#include "platform/bytes.h"
#include "platform/guid.h"
#include "platform/variant.h"

#include <optional>
#include <string_view>

namespace netpublish {

/// The bytes of a hex text as older versions stored secrets: each pair of digits gives a byte,
/// high half first. Only "0" to "9" and "A" to "F" are digits; any other character counts as 0,
/// and a last single digit is the high half of a last byte.
platform::Bytes HexDecodeBytes(std::string_view hex);

/// The identifier in a text value, without braces, with blanks at either end ignored; none for
/// any other value.
std::optional<platform::Guid> GuidFromVariant(const platform::Variant& value);

} // namespace netpublish
