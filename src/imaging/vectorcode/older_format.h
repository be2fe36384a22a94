// The older vector-code format, which is read but no longer written.
#pragma once

#include "imaging/vectorcode/decoder.h"

namespace imaging {

/// `code` is the stream behind its header.
DecodeEnd PlayOlderFormat(std::span<const std::uint8_t> code, VectorSink& sink);

} // namespace imaging
