// From a drawing's own units to the pixels of the page, and back.
#pragma once

#include "graphics/raster/geometry.h"
#include "records/group4_runs.h"

namespace records {
struct StoredImage;
}

namespace graphics {

struct Transform {
    /// The identity.
    Transform() = default;

    /// `drawingScale` is the scale at which the drawing lies on its paper.
    Transform(const records::BandPlacement& band, const records::StoredImage& drawing,
              double drawingScale);

    /// The result is limited to MaxCoordinate.
    Point ConvertCoords(std::int64_t x, std::int64_t y) const
    {
        x += placement.xOffset;
        y = placement.yOffset + (yUpward ? flipBaseY - y : y - flipBaseY);
        if (placement.Has(records::BandFlag::Scale)) {
            x = Truncate(double(x) * pixelsPerUnit);
            y = Truncate(double(y) * pixelsPerUnit);
        }
        Reflect(x, y);
        return IsRotated() ? Point{Limit(y), Limit(x)} : Point{Limit(x), Limit(y)};
    }

    Point UnconvertCoords(Point pixel) const;

    /// The pixels between the images of two corners.
    Rect ConvertRect(const Rect& area) const;

    /// Whether a point of the drawing falls inside the placement's clip box.
    bool CheckClip(Point point) const;

    bool IsRotated() const { return placement.Has(records::BandFlag::Rotate); }

    /// Its scale is `pixelsPerUnit`.
    records::BandPlacement placement;
    double pixelsPerUnit = 1;
    std::int64_t mirrorBaseX = 0; ///< pixels, added when x is mirrored
    std::int64_t flipBaseY = 0;   ///< drawing units
    bool yUpward = false;         ///< as in vector code

private:
    static std::int64_t Truncate(double value)
    {
        constexpr double limit = 1e15;
        return std::int64_t(std::clamp(value, -limit, limit));
    }

    static int Limit(std::int64_t value)
    {
        return int(std::clamp<std::int64_t>(value, -MaxCoordinate, MaxCoordinate));
    }

    /// The mirrorings, which are their own inverse.
    void Reflect(std::int64_t& x, std::int64_t& y) const
    {
        const bool rotated = IsRotated();
        if (placement.Has(records::BandFlag::Flip))
            y = (rotated ? placement.bandWidth : placement.bandHeight) - y;
        if (rotated != placement.Has(records::BandFlag::Mirror))
            x = mirrorBaseX + (rotated ? placement.bandHeight : placement.bandWidth) - x;
    }
};

/// The placement's clip box, narrowed to the drawing's window and by its border where it has them.
Rect AdjustClipping(const Transform& transform, const records::StoredImage& drawing);

} // namespace graphics
