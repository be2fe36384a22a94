// What the HP-GL/2 and PostScript writers have in common.
#pragma once

#include "graphics/output/channel/byte_sink.h"
#include "graphics/vector/device_sink.h"
#include "records/group4_runs.h"

#include <fmt/format.h>

namespace graphics {

struct PlotPage {
    int resolution = 400;
    int width = 0; ///< Dots.
    int length = 0;
};

/// The operator's overrides of a drawing's pens.
struct LineOverrides {
    bool onePixel = false;
    bool mono = false;
    bool solid = false;

    [[nodiscard]] Colour ColourOf(const DevicePen& pen) const
    {
        return mono ? Black : pen.shownColour;
    }
};

/// A page is `BeginPage`, its shapes, then any bands from the top down, and `EndPage`, after which
/// every byte has reached the sink.
class PlotWriter : public DeviceSink {
public:
    virtual void BeginPage(const PlotPage& page) = 0;
    virtual void WriteBand(const records::BitmapHead& band) = 0;
    virtual void EndPage() = 0;
};

/// Gathers commands and data, in one order, into blocks worth a write to a port.
class CommandBuffer final : public ByteSink {
public:
    explicit CommandBuffer(ByteSink& out) : out_(out) {}

    void Write(platform::ByteView bytes) override;
    void Flush();

    template <class... Values>
    void Print(fmt::format_string<Values...> format, Values&&... values)
    {
        fmt::format_to(fmt::appender(pending_), format, std::forward<Values>(values)...);
        FlushIfFull();
    }

private:
    void FlushIfFull();

    ByteSink& out_;
    fmt::memory_buffer pending_;
};

/// The width that a plot language is given for a pen, in dots.
[[nodiscard]] int PlotWidthOf(const DevicePen& pen);

/// The side of the smallest square that a mask repeats: 16, 32 or 64.
[[nodiscard]] int PatternRepeatSize(const Mask& mask);

} // namespace graphics
