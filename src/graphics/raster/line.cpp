#include "graphics/raster/line.h"

#include "graphics/raster/disc.h"
#include "graphics/raster/line_stamps.h"
#include "graphics/raster/stepper.h"

#include <cstdlib>

namespace graphics {
namespace {

/// The pixels of Bresenham's line from (0, 0) to (width, height), asked for by row.
class Trace {
public:
    Trace(int width, int height) : width_(width), height_(height) {}

    /// The first and the last column of a row.
    int First(int row) const { return row == 0 ? 0 : Column(row, FirstBias()); }
    int Last(int row) const { return row == height_ ? width_ : Column(row, LastBias()); }

    /// The same for successive rows. They do not hold for the first and last row respectively.
    Stepper Firsts(int row) const { return Columns(row, FirstBias()); }
    Stepper Lasts(int row) const { return Columns(row, LastBias()); }

private:
    bool IsFlat() const { return width_ > height_; }
    int FirstBias() const { return IsFlat() ? 2 * height_ - width_ - 1 : height_; }
    int LastBias() const { return IsFlat() ? width_ - 1 : height_; }
    std::int64_t Twice(int row) const { return std::int64_t(2) * width_ * row; }
    int Column(int row, int bias) const { return int((Twice(row) + bias) / (2 * height_)); }
    Stepper Columns(int row, int bias) const { return {Twice(row) + bias, Twice(1), 2 * height_}; }

    int width_;
    int height_;
};

/// Writes spans given relative to a corner, mirrored for shapes that run down and to the left.
struct SpanWriter {
    Canvas canvas;
    Ink ink;
    Point origin;
    bool mirrored;

    int FirstRow() const { return std::max(0, canvas.Clip().top - origin.y); }
    int EndRow(int lastRow) const { return std::min(lastRow + 1, canvas.Clip().bottom - origin.y); }

    void Write(int row, int first, int last) const
    {
        if (mirrored)
            canvas.FillSpan(origin.y + row, origin.x - last, origin.x - first + 1, ink);
        else
            canvas.FillSpan(origin.y + row, origin.x + first, origin.x + last + 1, ink);
    }
};

/// The direction of a segment as the shares, in 256ths, of its two extents in their sum.
struct Direction {
    Direction(int width, int height)
        : across(int(std::int64_t(width) * 256 / (width + height))),
          down(int(std::int64_t(height) * 256 / (width + height))),
          steep(width < height)
    {}

    int across;
    int down;
    bool steep;
};

/// The point of the pen's outline that lies square to the direction.
Point PenOffset(int penWidth, const Direction& direction)
{
    const int radius = (penWidth - 1) / 2;
    const int extra = 1 - penWidth % 2;
    const int share = direction.steep ? direction.down : direction.across;
    const auto& outline = DiscOfRadius(radius).outline;

    int along = 0;
    int out = radius;
    for (std::size_t i = 1; i < outline.size(); ++i) {
        along = outline[i].along;
        out = radius - outline[i].inward;
        if (out * 256 < share * (along + out + extra))
            break;
    }
    out = std::max(out, along);
    return direction.steep ? Point{out, along} : Point{along, out};
}

/// Fills the parallelogram that has its top corner at the writer's origin, its long sides running
/// `length` down and to the right, and its short sides running `cap` down and to the left.
void FillBody(const SpanWriter& writer, Point length, Point cap)
{
    const Trace side(length.x, length.y);
    const Trace end(cap.x, cap.y);
    const int lastRow = length.y + cap.y;
    const int bottomCorner = length.x - cap.x;

    // The outline is traced as two walkers go, one from the top corner and one from the bottom
    // corner: near the ends each edge is traced from the nearer of the two. The row on which the
    // lower end begins is reached by both walkers, and is as long as either makes it. A segment
    // shorter than its pen is wide has rows between its ends that neither long side reaches; the
    // lower end bounds them traced from its upper corner.
    const auto writeEndRow = [&](int row) {
        const int fromBottom = lastRow - row;
        const int fromUpperEnd = side.First(row - cap.y) - cap.x; // the left side from its top
        const int left = row <= cap.y         ? -end.Last(row)
                         : fromBottom > cap.y ? fromUpperEnd
                         : fromBottom == cap.y
                             ? std::min(fromUpperEnd, bottomCorner - side.First(fromBottom))
                             : bottomCorner - side.Last(fromBottom);
        const int right = row <= length.y ? side.Last(row)
                          : row < cap.y   ? length.x - end.First(row - length.y)
                                          : bottomCorner + end.Last(fromBottom);
        writer.Write(row, left, right);
    };

    int row = writer.FirstRow();
    const int endRow = writer.EndRow(lastRow);
    for (; row < std::min(endRow, cap.y + 1); ++row)
        writeEndRow(row);
    if (const int middleEnd = std::min(endRow, length.y); row < middleEnd) {
        Stepper left = side.Firsts(row - cap.y);
        Stepper right = side.Lasts(row);
        for (; row < middleEnd; ++row, left.Advance(), right.Advance())
            writer.Write(row, left.Value() - cap.x, right.Value());
    }
    for (; row < endRow; ++row)
        writeEndRow(row);
}

void DrawSlopedBody(const Canvas& canvas, Point upper, Point lower, const Stroke& stroke,
                    int extension)
{
    const bool leftward = lower.x < upper.x;
    const Point extent{std::abs(lower.x - upper.x), lower.y - upper.y};
    const Direction direction(extent.x, extent.y);
    const Point push{(direction.across * extension + 128) / 256,
                     (direction.down * extension + 128) / 256};
    const Point offset = PenOffset(stroke.width, direction);
    const int extra = 1 - stroke.width % 2;

    const Point topCorner{leftward ? upper.x + push.x - offset.x
                                   : upper.x - push.x + offset.x + extra,
                          upper.y - push.y - offset.y};
    FillBody({canvas, stroke.ink, topCorner, leftward},
             {extent.x + 2 * push.x, extent.y + 2 * push.y},
             {2 * offset.x + extra, 2 * offset.y + extra});
}

} // namespace

void VectorLine(const Canvas& canvas, Point from, Point to, const Ink& ink)
{
    if (to.y < from.y)
        std::swap(from, to);
    const int width = std::abs(to.x - from.x);
    const int height = to.y - from.y;
    const SpanWriter writer{canvas, ink, from, to.x < from.x};
    if (height == 0) {
        writer.Write(0, 0, width);
        return;
    }

    const Trace trace(width, height);
    int row = writer.FirstRow();
    Stepper first = trace.Firsts(row);
    Stepper last = trace.Lasts(row);
    for (const int end = writer.EndRow(height); row < end; ++row, first.Advance(), last.Advance())
        writer.Write(row, std::max(first.Value(), 0), std::min(last.Value(), width));
}

void DrawLineUnstamped(const Canvas& canvas, Point from, Point to, const Stroke& stroke)
{
    if (stroke.width < 1)
        return;
    if (to.y < from.y)
        std::swap(from, to);

    if (stroke.end == LineEnd::Round) {
        DrawCircle(canvas, from, stroke.width, stroke.ink);
        DrawCircle(canvas, to, stroke.width, stroke.ink);
    }

    const int before = (stroke.width - 1) / 2;
    const int after = stroke.width / 2 + 1;
    const int extension = stroke.end == LineEnd::Square ? (stroke.width + 1) / 2 : 0;
    if (from.y == to.y) {
        const auto [left, right] = std::minmax(from.x, to.x);
        canvas.FillRect({left - extension, from.y - before, right + extension, from.y + after},
                        stroke.ink);
    } else if (from.x == to.x) {
        canvas.FillRect({from.x - before, from.y - extension, from.x + after, to.y + extension},
                        stroke.ink);
    } else if (stroke.width == 1) {
        VectorLine(canvas, from, to, stroke.ink);
    } else {
        DrawSlopedBody(canvas, from, to, stroke, extension);
    }
}

void DrawLine(const Canvas& canvas, Point from, Point to, const Stroke& stroke)
{
    if (to.y < from.y)
        std::swap(from, to);
    const Point step{to.x - from.x, to.y - from.y};
    if (!LineStamps::Covers(stroke, step) ||
        !LineStamps::OfWidth(stroke.width).Draw(canvas, from, step, stroke.ink))
        DrawLineUnstamped(canvas, from, to, stroke);
}

} // namespace graphics
