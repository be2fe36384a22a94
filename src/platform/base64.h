// Bytes as the text of RFC 4648, on one line.
#pragma once

#include "platform/bytes.h"

namespace platform {

[[nodiscard]] std::string ToBase64(ByteView bytes);

} // namespace platform
