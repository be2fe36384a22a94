// 1-bit pictures for the raster tests, and their exchange with the independent tools.
#pragma once

#include "platform/bytes.h"
#include "records/group4_runs.h"
#include "support/folders.h"
#include "support/shell.h"

#include <fmt/format.h>
#include <random>

namespace imaging {

inline platform::Bytes Load(std::string_view name)
{
    return platform::ToBytes(test::Slurp(test::Scratch(name)));
}

/// The bitmap as a PBM file, which has ink as set bits and rows of whole bytes.
inline std::string ToPbm(const records::BitmapHead& bitmap)
{
    std::string file = fmt::format("P4\n{} {}\n", bitmap.width, bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        for (const std::uint8_t byte : bitmap.RowSpan(y).first((bitmap.width + 7) / 8))
            file += char(~byte);
    }
    return file;
}

/// Rows of '#' and '.', each ended by '|'.
inline std::string Sketch(const records::BitmapHead& bitmap)
{
    std::string sketch;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x)
            sketch += bitmap.IsInk(x, y) ? '#' : '.';
        sketch += '|';
    }
    return sketch;
}

inline void InkRun(const records::BitmapHead& bitmap, int y, int start, int end)
{
    for (int x = std::max(start, 0); x < std::min(end, bitmap.width); ++x)
        bitmap.Row(y)[x / 8] &= ~(0x80 >> x % 8);
}

/// Straight and wandering strokes, noise and solid rows: every mode of the two-dimensional codes.
inline records::BandBitmap TestPicture(int width = 301, int height = 203)
{
    records::BandBitmap picture(width, height);
    std::mt19937 random;
    int wander = 10;
    for (int y = 0; y < height; ++y) {
        wander += int(random() % 9) - 4;
        InkRun(picture.Head(), y, wander, wander + 1 + int(random() % 7));
        InkRun(picture.Head(), y, width - y % 5, width);
        for (int x = 0; x < width; ++x) {
            if (y % 37 == 36 || (y % 50 < 10 && random() % 3 == 0) || (y % 50 > 44 && x % 3 == 0))
                InkRun(picture.Head(), y, x, x + 1);
        }
    }
    return picture;
}

/// Writes "source.pbm", and "source.tif" with a set bit for black.
inline void SaveSource(const records::BitmapHead& picture)
{
    test::WriteScratch("source.pbm", ToPbm(picture));
    test::Shell("ppm2tiff -c none -R 400 source.pbm source.tif");
}

} // namespace imaging
