#include "graphics/vector/transform.h"

#include "platform/error.h"
#include "records/stored_image.h"

#include <fmt/format.h>

#include <cmath>

namespace graphics {
namespace {

Rect ClipOf(const records::BandPlacement& placement)
{
    return {placement.clip.left, placement.clip.top, placement.clip.right, placement.clip.bottom};
}

} // namespace

Transform::Transform(const records::BandPlacement& band, const records::StoredImage& drawing,
                     double drawingScale)
    : placement(band), yUpward(drawing.FileFormat == records::FileFormat::VectorCode)
{
    const double unitsAcross = double(drawing.HorzDPI) / drawing.PaperHorzDPI;
    const double unitsDown = double(drawing.VertDPI) / drawing.PaperVertDPI;
    pixelsPerUnit = drawing.RenderScale / (unitsAcross / drawingScale);
    if (!(pixelsPerUnit > 0 && pixelsPerUnit < MaxCoordinate && drawingScale > 0 &&
          std::isfinite(unitsDown)))
        throw platform::Error(
            fmt::format("{} has no usable scale or resolution.", drawing.FileName));
    placement.SetScale(pixelsPerUnit);
    mirrorBaseX = 2 * Truncate(drawing.ExtentLeft * pixelsPerUnit);

    const bool flipped = placement.Has(records::BandFlag::Flip);
    if (yUpward) {
        const std::int64_t paperTop = Truncate(drawing.PaperHeight * unitsDown / drawingScale);
        flipBaseY = IsRotated() ? drawing.ExtentBottom
                    : flipped   ? 2 * std::int64_t(drawing.ExtentBottom) - paperTop
                                : paperTop;
    } else if (flipped != IsRotated()) {
        flipBaseY = 2 * (flipped ? drawing.ExtentTop : Truncate(drawing.ExtentTop / drawingScale));
    }
}

Point Transform::UnconvertCoords(Point pixel) const
{
    std::int64_t x = IsRotated() ? pixel.y : pixel.x;
    std::int64_t y = IsRotated() ? pixel.x : pixel.y;
    Reflect(x, y);
    if (placement.Has(records::BandFlag::Scale)) {
        x = Truncate(double(x) / pixelsPerUnit);
        y = Truncate(double(y) / pixelsPerUnit);
    }
    y -= placement.yOffset;
    return {Limit(x - placement.xOffset), Limit(yUpward ? flipBaseY - y : flipBaseY + y)};
}

Rect Transform::ConvertRect(const Rect& area) const
{
    return Rect::Between(ConvertCoords(area.left, area.top),
                         ConvertCoords(area.right, area.bottom));
}

bool Transform::CheckClip(Point point) const
{
    return ClipOf(placement).Contains(ConvertCoords(point.x, point.y));
}

Rect AdjustClipping(const Transform& transform, const records::StoredImage& drawing)
{
    Rect clip = ClipOf(transform.placement);
    if (drawing.BorderRemoval) {
        const std::int64_t border = drawing.BorderSize;
        clip = clip.Intersected(Rect::Between(
            transform.ConvertCoords(drawing.ExtentLeft + border, drawing.ExtentTop + border),
            transform.ConvertCoords(drawing.ExtentRight - border, drawing.ExtentBottom - border)));
    }
    if (drawing.WindowFlag) {
        clip = clip.Intersected(transform.ConvertRect(
            {drawing.WindowLeft, drawing.WindowTop, drawing.WindowRight, drawing.WindowBottom}));
    }
    return clip;
}

} // namespace graphics
