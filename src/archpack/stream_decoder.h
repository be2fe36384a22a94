// Unpacks a stream (stream_codes.h).
#pragma once

#include "platform/bytes.h"

#include <functional>

namespace archpack {

/// Takes each block; the last may be empty. False stops the decoding.
using BlockOutput = std::function<bool(platform::ByteView block, bool last)>;

/// Gives the number of bytes consumed, which is the stream's length unless the output stopped it.
/// Throws platform::FormatError when the stream is damaged or has no end.
std::size_t DecodeStream(platform::ByteView stream, const BlockOutput& output);

} // namespace archpack
