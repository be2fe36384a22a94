// Test pictures, and the means to hand them to ImageMagick and to a writer.
#pragma once

#include "platform/bytes.h"
#include "records/group4_runs.h"
#include "support/folders.h"

#include <fmt/format.h>

#include <random>

namespace test {

inline void Ink(const records::BitmapHead& picture, int left, int top, int right, int bottom)
{
    for (int y = top; y < std::min(bottom, picture.height); ++y) {
        for (int x = left; x < std::min(right, picture.width); ++x)
            picture.Row(y)[x / 8] &= static_cast<std::uint8_t>(~(0x80 >> x % 8));
    }
}

/// Has what every coding mode needs: whole rows of one colour, equal rows, ink at both edges,
/// slanted edges and noise.
inline records::BandBitmap AwkwardPicture(int width, int height)
{
    records::BandBitmap bitmap(width, height);
    const records::BitmapHead& picture = bitmap.Head();
    Ink(picture, 0, 2, width, 4);
    Ink(picture, 0, 6, 1, 20);
    Ink(picture, width - 1, 10, width, 30);
    std::mt19937 random(1);
    const auto below = [&](int limit) {
        return static_cast<int>(random() % static_cast<unsigned>(limit));
    };
    for (int y = 20; y < height; ++y) {
        for (int slope = 1; slope <= 5; ++slope)
            Ink(picture, y * slope, y, y * slope + 7, y + 1);
        for (int specks = y % 8 * width / 16; specks > 0; --specks) {
            const int x = below(width);
            Ink(picture, x, y, x + 1 + below(3), y + 1);
        }
    }
    return bitmap;
}

inline std::filesystem::path SavePbm(const records::BitmapHead& picture, std::string_view name)
{
    std::string file = fmt::format("P4 {} {}\n", picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int at = 0; at < (picture.width + 7) / 8; ++at)
            file += static_cast<char>(~picture.Row(y)[at]);
    }
    return WriteScratch(name, file);
}

/// Bands of 1, 2, 3... rows.
void InBands(const records::BitmapHead& picture, auto write)
{
    for (int y = 0, rows = 1; y < picture.height; y += rows++)
        write(picture.Rows(y, std::min(rows, picture.height - y)));
}

} // namespace test
