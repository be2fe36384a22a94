// Bytes as hexadecimal text, two digits each.
#pragma once

#include "platform/bytes.h"

#include <optional>

namespace platform {

/// In lower case.
std::string ToHex(ByteView bytes);

/// None unless the text is pairs of digits, in either case, and nothing else.
std::optional<Bytes> FromHex(std::string_view text);

} // namespace platform
