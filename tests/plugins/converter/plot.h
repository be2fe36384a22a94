// Ways of looking at a converter's vector code.
#pragma once

#include "imaging/vectorcode/decoder.h"
#include "platform/bytes.h"

#include <array>
#include <string>

namespace test {

struct Stroke {
    int x0, y0, x1, y1;
    int pen = 0;
    int width = 0;
    std::uint32_t colour = 0;
};

struct Plot {
    explicit Plot(platform::Bytes code);

    /// Left, bottom, right, top.
    std::array<int, 4> Extents() const
    {
        return {header.minX, header.minY, header.maxX, header.maxY};
    }
    /// Every stroke as "x0,y0-x1,y1", with blanks between.
    std::string Path() const;
    /// Prints the sheet from the origin to (width, height), with the standard pen set, to a scratch
    /// PBM file.
    void Print(const std::string& name, int width, int height) const;

    platform::Bytes stream;
    imaging::JuvHeader header;
    std::vector<Stroke> strokes; ///< without the edges of polygons
};

/// How many ink pixels of either scratch picture lie further than `reach` from the other's ink.
long StrayPixels(const std::string& a, const std::string& b, int reach);

/// The share of ink in a part of a scratch picture, such as "40x40+10+10".
double InkShare(const std::string& picture, const std::string& part);

} // namespace test
