// A plotter that answers every status call with the bytes that a test has set.
#pragma once

#include "graphics/rolls/device_rolls.h"

namespace test {

struct FakePlotter final : graphics::PlotterControl {
    bool Control(std::uint32_t code, platform::ByteSpan buffer) override
    {
        cleared += code == ClearJob;
        std::copy_n(status.begin(), buffer.size(), buffer.begin());
        return answers;
    }

    void Set(std::size_t offset, std::initializer_list<std::uint8_t> bytes)
    {
        std::ranges::copy(bytes, &status[offset]);
    }

    platform::Bytes status = platform::Bytes(256);
    bool answers = true;
    int cleared = 0;
};

} // namespace test
