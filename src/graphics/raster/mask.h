// The tile through which ink reaches the page.
#pragma once

#include <array>
#include <bit>
#include <compare>
#include <cstdint>

namespace graphics {

static_assert(std::endian::native == std::endian::little);

/// 64 by 64 pixels in the form of a band: a clear bit is ink, and the leftmost pixel of a byte is
/// its highest bit. It is tiled from the corner of the page. A new mask is solid ink.
struct Mask {
    static constexpr int Size = 64;

    /// Two words to a row; the lowest byte of a word holds its first eight pixels.
    std::array<std::uint32_t, 2 * Size> words{};

    /// The word that lies over word `column` of page row `y`.
    std::uint32_t Word(int column, int y) const { return words[Index(column, y)]; }

    bool HasInk(int x, int y) const { return (Word(x >> 5, y) & Bit(x)) == 0; }

    void SetInk(int x, int y, bool ink)
    {
        std::uint32_t& word = words[Index(x >> 5, y)];
        word = ink ? word & ~Bit(x) : word | Bit(x);
    }

    bool IsSolid() const;

    /// The top left 32 by 32 pixels, repeated.
    Mask FirstQuarter() const;

    /// Ink only where both masks have ink.
    Mask Intersected(const Mask& other) const;

    Mask Inverted() const;

    auto operator<=>(const Mask&) const = default;

private:
    static unsigned Index(int column, int y) { return unsigned(y & (Size - 1)) * 2 + (column & 1); }
    static std::uint32_t Bit(int x) { return 1u << ((x & 31) ^ 7); }
};

} // namespace graphics
