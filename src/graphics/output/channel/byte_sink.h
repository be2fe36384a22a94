// The one interface through which the stages of an output pass their bytes on.
#pragma once

#include "platform/bytes.h"

#include <string_view>

namespace graphics {

/// Takes bytes in order. A sink that cannot take them throws platform::Error.
class ByteSink {
public:
    ByteSink() = default;
    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;
    virtual ~ByteSink() = default;

    virtual void Write(platform::ByteView bytes) = 0;
    void WriteText(std::string_view text) { Write(platform::AsBytes(text)); }
};

} // namespace graphics
