// A white page to draw on, and ways of looking at it.
#pragma once

#include "graphics/raster/canvas.h"
#include "records/group4_runs.h"

#include <fmt/format.h>

#include <ostream>
#include <vector>

namespace graphics {

inline void PrintTo(const Rect& r, std::ostream* out)
{
    *out << fmt::format("[{}, {}) x [{}, {})", r.left, r.right, r.top, r.bottom);
}

/// It has no guard rows, so that the sanitizer sees a stray write.
struct TestPage {
    TestPage(int pageWidth, int pageHeight)
        : width(pageWidth),
          height(pageHeight),
          rowBytes(records::BitmapHead::RowBytesFor(width)),
          bits(std::size_t(rowBytes * height), 0xFF)
    {}

    Canvas Band(int top, int rows)
    {
        return {&bits[top * rowBytes], rowBytes, width, std::min(rows, height - top), top};
    }
    Canvas Whole() { return Band(0, height); }
    bool IsInk(int x, int y) const { return (bits[y * rowBytes + x / 8] & (0x80 >> x % 8)) == 0; }

    int InkCount() const
    {
        int count = 0;
        for (const std::uint8_t byte : bits)
            count += 8 - std::popcount(byte);
        return count;
    }

    Rect InkBox() const
    {
        Rect box{width, height, 0, 0};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (IsInk(x, y))
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           y + 1};
            }
        }
        return box;
    }

    std::string Pbm() const
    {
        std::string file = fmt::format("P4\n{} {}\n", width, height);
        for (int y = 0; y < height; ++y) {
            for (int byte = 0; byte < (width + 7) / 8; ++byte)
                file += char(~bits[y * rowBytes + byte]);
        }
        return file;
    }

    bool operator==(const TestPage&) const = default;

    int width;
    int height;
    int rowBytes;
    std::vector<std::uint8_t> bits;
};

} // namespace graphics
