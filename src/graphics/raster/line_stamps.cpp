#include "graphics/raster/line_stamps.h"

#include <utility>

namespace graphics {
namespace {

// A stamp lies in a box whose rows are one 64-bit word. The segment keeps this far from the box's
// left and top, which leaves room to shift the word by up to seven pixels.
constexpr int BoxSize = 64;
constexpr int BoxMargin = 8;

/// The word with the leftmost pixel in its highest bit.
std::uint64_t LoadPixels(const std::uint8_t* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return __builtin_bswap64(word);
}

void StorePixels(std::uint8_t* at, std::uint64_t pixels)
{
    pixels = __builtin_bswap64(pixels);
    std::memcpy(at, &pixels, sizeof pixels);
}

template <int Width>
const LineStamps& StampsOf()
{
    static const LineStamps stamps(Width);
    return stamps;
}

template <int... Offsets>
constexpr auto StampsByWidth(std::integer_sequence<int, Offsets...>)
{
    return std::array{&StampsOf<LineStamps::MinWidth + Offsets>...};
}

} // namespace

const LineStamps& LineStamps::OfWidth(int width)
{
    static constexpr auto byWidth =
        StampsByWidth(std::make_integer_sequence<int, MaxWidth - MinWidth + 1>());
    return byWidth.at(std::size_t(width - MinWidth))();
}

LineStamps::LineStamps(int width) : stamps_(Index({MaxStep, MaxStep}) + 1)
{
    for (int dx = -MaxStep; dx <= MaxStep; ++dx) {
        for (int dy = 0; dy <= MaxStep; ++dy)
            Record(width, {dx, dy});
    }
}

std::size_t LineStamps::Index(Point step)
{
    return std::size_t((step.x + MaxStep) * (MaxStep + 1) + step.y);
}

void LineStamps::Record(int width, Point step)
{
    std::array<std::uint8_t, BoxSize * BoxSize / 8> bits;
    bits.fill(0xFF);
    const Canvas box(bits.data(), BoxSize / 8, BoxSize, BoxSize);
    const Point from{BoxMargin - std::min(step.x, 0), BoxMargin};
    DrawLineUnstamped(box, from, {from.x + step.x, from.y + step.y}, {width, LineEnd::Round, {}});

    Stamp& stamp = stamps_[Index(step)];
    stamp.firstRun = std::uint32_t(runs_.size());
    for (int y = 0; y < BoxSize; ++y) {
        const std::uint64_t ink = ~LoadPixels(box.Row(y));
        if (ink == 0)
            continue;
        const int start = std::countl_zero(ink);
        const int end = BoxSize - std::countr_zero(ink);
        if (std::popcount(ink) != end - start) {
            runs_.resize(stamp.firstRun);
            stamp = {};
            return;
        }
        if (stamp.rows++ == 0)
            stamp.top = std::int16_t(y - BoxMargin);
        runs_.push_back({std::uint8_t(start), std::uint8_t(end)});
    }
}

bool LineStamps::Draw(const Canvas& canvas, Point upper, Point step, const Ink& ink) const
{
    const Stamp& stamp = stamps_[Index(step)];
    const Rect& clip = canvas.Clip();
    const int stampTop = upper.y + stamp.top;
    const int top = std::max(stampTop, clip.top);
    const int bottom = std::min(stampTop + stamp.rows, clip.bottom);
    if (top >= bottom)
        return stamp.rows > 0;

    const Run* run = &runs_[stamp.firstRun + std::size_t(top - stampTop)];
    const int left = upper.x + std::min(step.x, 0) - BoxMargin;
    if (ink.mask || left < clip.left || left + BoxSize > clip.right) {
        for (int y = top; y < bottom; ++y, ++run)
            canvas.FillSpan(y, left + run->start, left + run->end, ink);
        return true;
    }

    // Solid, and clear of both sides: each row is one word, with nothing to decide.
    constexpr std::uint64_t all = ~std::uint64_t(0);
    const int shift = left & 7;
    const std::ptrdiff_t rowBytes = canvas.RowBytes();
    std::uint8_t* first = canvas.Row(top) + (left >> 3);
    for (int row = 0; row < bottom - top; ++row) {
        const std::uint64_t pixels = ((all >> run[row].start) ^ (all >> run[row].end)) >> shift;
        std::uint8_t* at = first + row * rowBytes;
        StorePixels(at, LoadPixels(at) & ~pixels);
    }
    return true;
}

} // namespace graphics
