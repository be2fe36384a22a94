#include "graphics/output/encode/row_changes.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "graphics/output/encode/band_sink.h"
#include "imaging/bit_reader.h"

namespace graphics {
namespace {

static_assert(std::endian::native == std::endian::little);

constexpr std::size_t WordBytes = sizeof(std::uint64_t);
constexpr int WordBits = 64;
constexpr std::uint64_t AllWhite = ~std::uint64_t{0};

} // namespace

RowChanges::RowChanges(int width)
    : width_(width),
      words_(PackedRowBytes(width) / WordBytes + 1),
      positions_(words_.size() * WordBits + ClosingEntries)
{
    SetWhite();
}

// Both passes avoid branching on the picture: on a drawing such a branch is a coin toss.
std::size_t RowChanges::FindChangeWords(std::span<const std::uint8_t> row)
{
    ChangeWord* const words = words_.data();
    std::size_t found = 0;
    std::uint64_t colour = AllWhite; // the pixel left of the word, in every bit
    const auto note = [&](std::uint64_t pixels, std::size_t at) {
        words[found] = {pixels, static_cast<std::int32_t>(at * 8 | (colour & 1))};
        found += pixels != colour;
        colour = static_cast<std::uint64_t>(static_cast<std::int64_t>(pixels << 7) >> 63);
    };

    const std::size_t bytes = std::min(row.size(), PackedRowBytes(width_));
    std::size_t at = 0;
    for (; at + WordBytes <= bytes; at += WordBytes) {
        std::uint64_t pixels = 0;
        std::memcpy(&pixels, row.data() + at, WordBytes);
        note(pixels, at);
    }
    std::uint64_t tail = AllWhite;
    std::memcpy(&tail, row.data() + at, bytes - at);
    note(tail, at);

    // So far each entry holds the pixels, and the colour to their left in the lowest bit of x.
    for (ChangeWord& word : std::span(words, found)) {
        // The leftmost pixel of a word loaded from a row goes into its lowest bit.
        const std::uint64_t pixels = imaging::ReverseBitsOfBytes(word.changes);
        word.changes = pixels ^ (pixels << 1 | static_cast<std::uint64_t>(word.x & 1));
        word.x &= ~1;
    }
    return found;
}

void RowChanges::Scan(std::span<const std::uint8_t> row)
{
    std::int32_t* const positions = positions_.data();
    std::size_t count = 0;
    for (auto [changes, x] : std::span(words_.data(), FindChangeWords(row))) {
        do {
            // Two at a time: a line that crosses the row makes a pair.
            positions[count++] = x + std::countr_zero(changes);
            changes &= changes - 1;
            positions[count] = x + std::countr_zero(changes | std::uint64_t{1} << 63);
            count += changes != 0;
            changes &= changes - 1;
        } while (changes != 0);
    }
    while (count > 0 && positions[count - 1] >= width_)
        --count;
    Close(count);
}

void RowChanges::Close(std::size_t count)
{
    count_ = count;
    std::fill_n(positions_.data() + count, ClosingEntries, width_);
}

} // namespace graphics
