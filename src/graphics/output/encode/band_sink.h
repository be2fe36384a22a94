// The stage that takes a 1-bit page from top to bottom.
#pragma once

#include "records/group4_runs.h"

#include <cstddef>

namespace graphics {

/// Bytes that hold `width` pixels.
constexpr std::size_t PackedRowBytes(int width)
{
    return (static_cast<std::size_t>(width) + 7) / 8;
}

/// Bands may have any height; `Finish` follows the last. Failures throw platform::Error.
class BandSink {
public:
    BandSink() = default;
    BandSink(const BandSink&) = delete;
    BandSink& operator=(const BandSink&) = delete;
    virtual ~BandSink() = default;

    virtual void Write(const records::BitmapHead& band) = 0;
    virtual void Finish() = 0;
};

} // namespace graphics
