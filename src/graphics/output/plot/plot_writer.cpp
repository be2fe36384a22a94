#include "graphics/output/plot/plot_writer.h"

namespace graphics {
namespace {

constexpr std::size_t BlockSize = 29'900;
constexpr int WidestPen = 398;

bool RepeatsEvery(const Mask& mask, int side)
{
    for (int y = 0; y < Mask::Size; ++y) {
        for (int x = 0; x < Mask::Size; ++x) {
            if (mask.HasInk(x, y) != mask.HasInk(x & (side - 1), y & (side - 1)))
                return false;
        }
    }
    return true;
}

} // namespace

void CommandBuffer::Write(platform::ByteView bytes)
{
    pending_.append(platform::AsText(bytes));
    FlushIfFull();
}

void CommandBuffer::Flush()
{
    out_.WriteText({pending_.data(), pending_.size()});
    pending_.clear();
}

void CommandBuffer::FlushIfFull()
{
    if (pending_.size() > BlockSize)
        Flush();
}

int PlotWidthOf(const DevicePen& pen)
{
    return pen.fromPenSet ? std::min(pen.width, WidestPen) : pen.width;
}

int PatternRepeatSize(const Mask& mask)
{
    return RepeatsEvery(mask, 16) ? 16 : RepeatsEvery(mask, 32) ? 32 : Mask::Size;
}

} // namespace graphics
