#pragma once

#include "plugins/hpgl/sheet.h"

namespace plugins::hpgl {

/// How the raster device's axes lie on the sheet.
enum class RasterAxes {
    Upright,    ///< rows run to the right, one below the other
    FeedAlongX, ///< rows run up, one to the right of the other
    FeedAlongY, ///< rows run to the left, one above the other
};

/// The direction of a row, and the direction from one row to the next, with their origin.
Frame RasterFrame(RasterAxes axes, Point origin);

/// Collects the rows of one picture, and puts them on the sheet as a raster block.
class RasterPicture {
public:
    struct Layout {
        RasterAxes axes = RasterAxes::Upright;
        Point corner; ///< of the first pixel, in dots on the sheet
        int resolution = 0;
        std::optional<Point> scaledSize; ///< in pixels of that resolution; 0 follows the other side
    };

    explicit RasterPicture(const Layout& layout) : layout_(layout) {}

    /// A set bit is black.
    void AddBits(platform::ByteView row, int width);
    void AddGrey(platform::ByteView row);

    int Height() const { return static_cast<int>(rows_.size()); }

    /// Does nothing for a picture without ink. Returns how far the picture reaches down, in dots.
    double PlaceOn(Sheet& sheet) const;

private:
    void Append(platform::ByteView row, std::uint8_t white, int width);
    platform::Bytes Records(bool mirrored) const;

    Layout layout_;
    std::vector<platform::Bytes> rows_; ///< without the white at their ends
    bool grey_ = false;
    std::size_t inkedBytes_ = 0;
    int width_ = 0;
};

} // namespace plugins::hpgl
