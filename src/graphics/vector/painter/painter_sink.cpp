#include "graphics/vector/painter/painter_sink.h"

#include "graphics/raster/clip.h"
#include "graphics/raster/polygon.h"
#include "graphics/vector/painter/pattern_brush.h"

#include <cstdlib>
#include <utility>

namespace graphics {
namespace {

constexpr QRgb Opaque = 0xFF000000;
constexpr QRgb Channels = 0x00FFFFFF;

QRgb PaperOf(const DevicePen& pen)
{
    return ToRgb(pen.negative ? Black : White);
}

/// Otherwise the pen is a solid hairline, whatever its width.
bool IsTrueToPen(const DevicePen& pen)
{
    return pen.screened && pen.fromPenSet;
}

Qt::PenCapStyle CapOf(LineEnd end)
{
    return end == LineEnd::Round    ? Qt::RoundCap
           : end == LineEnd::Square ? Qt::SquareCap
                                    : Qt::FlatCap;
}

QRgb* PixelsOf(QImage& picture)
{
    picture.convertTo(QImage::Format_RGB32);
    return reinterpret_cast<QRgb*>(picture.bits());
}

} // namespace

PainterSink::Blend PainterSink::Blend::Of(Merge merge, QRgb colour)
{
    switch (merge) {
    case Merge::And: return {colour, 0};
    case Merge::Or: return {~colour, colour};
    case Merge::Xor: return {Opaque | Channels, colour & Channels};
    case Merge::NotXor: return {Opaque | Channels, ~colour};
    case Merge::Copy: break;
    }
    return {0, colour};
}

PainterSink::PainterSink(QImage& picture)
    : picture_(picture),
      pixels_(PixelsOf(picture)),
      stride_(picture.bytesPerLine() / std::ptrdiff_t(sizeof(QRgb))),
      bounds_{0, 0, picture.width(), picture.height()}
{}

PainterSink::Merge PainterSink::MergeOf(const DevicePen& pen)
{
    using records::PenTransparency;
    if (pen.fromPenSet && pen.transparency == PenTransparency::ExclusiveOr)
        return pen.negative ? Merge::Xor : Merge::NotXor;
    if (!pen.fromPenSet || pen.transparency != PenTransparency::Transparent)
        return Merge::Copy;
    if (!pen.negative)
        return Merge::And;
    return pen.screened ? Merge::Or : Merge::Copy;
}

void PainterSink::SelectPen(const DevicePen& pen)
{
    pen_ = pen;
    ink_ = Blend::Of(MergeOf(pen), ToRgb(pen.shownColour));
    background_ = Blend::Of(MergeOf(pen), PaperOf(pen));
    penMask_ = IsTrueToPen(pen) && !pen.pattern.IsSolid() ? &pen_.pattern : nullptr;
    painterHasPen_ = false;
}

void PainterSink::Paint(Point p, const Mask* mask) const
{
    (!mask || mask->HasInk(p.x, p.y) ? ink_ : background_).Apply(PixelAt(p));
}

void PainterSink::Polyline(std::span<const PathPoint> points)
{
    if (IsTrueToPen(pen_) && pen_.width > 1) {
        DrawWideLines(points);
        return;
    }
    // Each pixel of a run is touched once, which matters to the exclusive-or pens.
    ForEachContour(points, [&](std::span<const PathPoint> run) {
        const bool closed = run.size() > 2 && run.front().at == run.back().at;
        for (std::size_t i = 1; i < run.size(); ++i)
            DrawThinLine(run[i - 1].at, run[i].at, i + 1 == run.size() && !closed);
    });
}

void PainterSink::DrawThinLine(Point from, Point to, bool withLast) const
{
    const Point end = to;
    if (bounds_.Empty() || !ClipSegment(from, to, {0, 0, bounds_.right - 1, bounds_.bottom - 1}))
        return;

    const int width = std::abs(to.x - from.x);
    const int height = std::abs(to.y - from.y);
    const Point diagonal{to.x < from.x ? -1 : 1, to.y < from.y ? -1 : 1};
    const Point straight = width > height ? Point{diagonal.x, 0} : Point{0, diagonal.y};
    const int major = std::max(width, height);
    const int minor = std::min(width, height);

    // The walk steps a pixel offset; only a patterned pen needs the coordinates as well.
    const std::ptrdiff_t diagonalStep = diagonal.y * stride_ + diagonal.x;
    const std::ptrdiff_t straightStep = straight.y * stride_ + straight.x;
    std::ptrdiff_t pixel = from.y * stride_ + from.x;
    int error = 2 * minor - major;
    const int count = major + (withLast || to != end ? 1 : 0);
    if (!penMask_) {
        const Blend ink = ink_; // kept in registers, as pixels might alias the sink
        for (int left = count; left > 0; --left) {
            ink.Apply(pixels_[pixel]);
            const bool diagonally = error >= 0;
            pixel += diagonally ? diagonalStep : straightStep;
            error += 2 * minor - (diagonally ? 2 * major : 0);
        }
        return;
    }
    for (int left = count; left > 0; --left) {
        (penMask_->HasInk(from.x, from.y) ? ink_ : background_).Apply(pixels_[pixel]);
        const bool diagonally = error >= 0;
        const Point step = diagonally ? diagonal : straight;
        pixel += diagonally ? diagonalStep : straightStep;
        error += 2 * minor - (diagonally ? 2 * major : 0);
        from = {from.x + step.x, from.y + step.y};
    }
}

void PainterSink::DrawWideLines(std::span<const PathPoint> points)
{
    if (!painter_.isActive() && !painter_.begin(&picture_))
        return; // the picture is empty
    if (!std::exchange(painterHasPen_, true)) {
        constexpr QPainter::CompositionMode modes[] = {
            QPainter::CompositionMode_Source, QPainter::RasterOp_SourceAndDestination,
            QPainter::RasterOp_SourceOrDestination, QPainter::RasterOp_SourceXorDestination,
            QPainter::RasterOp_NotSourceXorDestination};
        const QColor colour(ToRgb(pen_.shownColour));
        const QBrush brush =
            penMask_ ? PatternBrush(*penMask_, colour, QColor(PaperOf(pen_))) : QBrush(colour);
        painter_.setCompositionMode(modes[int(MergeOf(pen_))]);
        painter_.setPen(QPen(brush, pen_.width, Qt::SolidLine, CapOf(pen_.end), Qt::RoundJoin));
    }

    QPolygonF line;
    ForEachContour(points, [&](std::span<const PathPoint> run) {
        line.clear();
        for (const PathPoint& point : run)
            line.append({point.at.x + 0.5, point.at.y + 0.5});
        painter_.drawPolyline(line);
    });
}

void PainterSink::Dot(Point at)
{
    const int before = pen_.width > 1 ? 1 : 0;
    const Rect dot = bounds_.Intersected({at.x - before, at.y - before, at.x + 1, at.y + 1});
    for (int y = dot.top; y < dot.bottom; ++y) {
        for (int x = dot.left; x < dot.right; ++x)
            Paint({x, y}, nullptr);
    }
}

void PainterSink::FillPolygon(std::span<const PathPoint> points)
{
    const Mask* mask = pen_.fill ? &pen_.fill->mask : penMask_;
    FillPath(PolygonPath(points), pen_.fillRule, bounds_, [&](int y, int left, int right) {
        for (int x = left; x < right; ++x)
            Paint({x, y}, mask);
    });
}

void PainterSink::FocusRect(const Rect& area)
{
    const auto invertDots = [&](const Rect& side) {
        const Rect visible = side.Intersected(bounds_);
        for (int y = visible.top; y < visible.bottom; ++y) {
            for (int x = visible.left + ((visible.left + y) & 1); x < visible.right; x += 2)
                PixelAt({x, y}) ^= Channels;
        }
    };
    if (area.Empty())
        return;
    invertDots({area.left, area.top, area.right, area.top + 1});
    invertDots({area.left, area.bottom - 1, area.right, area.bottom});
    invertDots({area.left, area.top + 1, area.left + 1, area.bottom - 1});
    invertDots({area.right - 1, area.top + 1, area.right, area.bottom - 1});
}

} // namespace graphics
