// The CRC-32 of zlib and PNG, and a plain sum of bytes.
#pragma once

#include "platform/bytes.h"

namespace basekit {

std::uint32_t Crc32(platform::ByteView data);

/// Advances a running CRC, without the inversions at its start and end.
std::uint32_t AdvanceCrc32(std::uint32_t running, platform::ByteView data);

std::uint32_t ByteSum(platform::ByteView data);

} // namespace basekit
