#include "graphics/drawing/grey_raster.h"

#include <array>

namespace graphics {
namespace {

using namespace GreyCode;

constexpr std::uint8_t SecondOverlayClass = 0x20;
constexpr std::uint8_t MergedClass = 0x30;
/// Where two drawings of the grey class coincide.
constexpr std::uint8_t MergedGrey = 4;

/// For each byte, the set bits of each half, counted in that half; at most `most` of them.
constexpr std::array<std::uint8_t, 256> NibbleCounts(int most)
{
    std::array<std::uint8_t, 256> counts{};
    for (unsigned byte = 0; byte < counts.size(); ++byte)
        counts[byte] = static_cast<std::uint8_t>(std::min(std::popcount(byte >> 4), most) << 4 |
                                                 std::min(std::popcount(byte & 0xF), most));
    return counts;
}

/// The levels of the two blocks that begin in byte `column` of row `top`.
std::uint8_t LevelPair(const records::BitmapHead& bitmap, int column, int top)
{
    // The last row counts three at most, so that a sum cannot spill out of its half.
    static constexpr auto Full = NibbleCounts(4);
    static constexpr auto Capped = NibbleCounts(3);
    const auto byte = [&](int row) { return bitmap.Row(top + row)[column]; };
    return static_cast<std::uint8_t>(Full[byte(0)] + Full[byte(1)] + Full[byte(2)] +
                                     Capped[byte(3)]);
}

std::uint8_t Merged(std::uint8_t base, std::uint8_t overlay)
{
    if (base & overlay & Light)
        return (base & LevelMask) < (overlay & LevelMask) ? base : overlay;
    if ((base | overlay) & Light)
        return base & Light ? overlay : base;

    const int baseClass = base & ClassMask;
    const int overlayClass = overlay & ClassMask;
    if (baseClass == MergedClass)
        return overlayClass == MergedClass ? std::min(base, overlay) : base;
    if (overlayClass == MergedClass)
        return overlay;
    const int classes = baseClass | overlayClass;
    return classes == 0 ? MergedGrey : static_cast<std::uint8_t>(MergedClass | classes >> 4);
}

constexpr Colour Rgb(int red, int green, int blue)
{
    return static_cast<Colour>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}

} // namespace

GreyRaster Convert4x4to8(const records::BitmapHead& bitmap, std::uint8_t base)
{
    GreyRaster grey{bitmap.width / GreyOversampling, bitmap.height / GreyOversampling, {}};
    grey.codes.resize(static_cast<std::size_t>(grey.width) * grey.height);
    auto code = grey.codes.begin();
    for (int y = 0; y < grey.height; ++y) {
        for (int x = 0; x < grey.width; x += 2) {
            const std::uint8_t levels = LevelPair(bitmap, x / 2, y * GreyOversampling);
            *code++ = static_cast<std::uint8_t>(base + (levels >> 4));
            if (x + 1 < grey.width)
                *code++ = static_cast<std::uint8_t>(base + (levels & LevelMask));
        }
    }
    return grey;
}

std::vector<std::uint8_t> Convert4x4(const records::BitmapHead& bitmap)
{
    std::vector<std::uint8_t> levels;
    for (int top = 0; top + GreyOversampling <= bitmap.height; top += GreyOversampling) {
        for (int column = 0; column < bitmap.rowBytes; ++column)
            levels.push_back(LevelPair(bitmap, column, top));
    }
    return levels;
}

const std::array<std::uint8_t, Count * Count>& OverlayMergeTable()
{
    static const auto table = [] {
        std::array<std::uint8_t, Count * Count> merged{};
        for (int base = 0; base < Count; ++base)
            for (int overlay = 0; overlay < Count; ++overlay)
                merged[base * Count + overlay] = Merged(std::uint8_t(base), std::uint8_t(overlay));
        return merged;
    }();
    return table;
}

void MergeOverlayRaster(GreyRaster& base, const GreyRaster& overlay)
{
    const auto& table = OverlayMergeTable();
    const std::size_t count = std::min(base.codes.size(), overlay.codes.size());
    for (std::size_t i = 0; i < count; ++i)
        base.codes[i] = table[(base.codes[i] % Count) * Count + overlay.codes[i] % Count];
}

Colour GreyCodeColour(std::uint8_t code, bool negative)
{
    const int level = code & LevelMask;
    if (code <= Paper) {
        const int grey = level == 0 ? 0 : std::min(16 * (level + 1), 255);
        const Colour colour = Rgb(grey, grey, grey);
        return negative ? colour ^ White : colour;
    }
    if (negative || code >= Count)
        return Black;

    if ((code & ClassMask) == MergedClass) {
        // Where drawings of the first, the second, or both overlay classes coincide.
        constexpr Colour Coinciding[] = {Rgb(128, 0, 0), Rgb(0, 128, 0), Rgb(80, 80, 0)};
        return level >= 1 && level <= 3 ? Coinciding[level - 1] : Rgb(8 * (code + 16), 0, 0);
    }
    if (level == Paper)
        return White;
    if ((code & ClassMask) == SecondOverlayClass)
        return Rgb(8 * code, 4 * code + 67, 4 * (code + 32));
    return Rgb(255, 12 * code + 64, 8 * (code + 16));
}

void FadeBitmap(const records::BitmapHead& bitmap)
{
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint8_t whitened = y % 2 == 0 ? 0x55 : 0xAA;
        for (std::uint8_t& byte : bitmap.RowSpan(y))
            byte |= whitened;
    }
}

} // namespace graphics
