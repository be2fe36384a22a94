#include "graphics/raster/polygon.h"

#include "graphics/raster/stepper.h"

namespace graphics {
namespace {

struct Edge {
    Stepper x;
    int firstRow;
    int endRow;
    int winding;
};

int RowAtOrBelow(int y)
{
    return int(FloorDivide(std::int64_t(y) + SubPixels - 1, SubPixels));
}

void AddEdge(std::vector<Edge>& edges, Point from, Point to, const Rect& clip)
{
    const int winding = to.y > from.y ? 1 : -1;
    if (winding < 0)
        std::swap(from, to);
    const int firstRow = std::max(RowAtOrBelow(from.y), clip.top);
    const int endRow = std::min(RowAtOrBelow(to.y), clip.bottom);
    if (firstRow >= endRow)
        return;

    const std::int64_t dx = std::int64_t(to.x) - from.x;
    const std::int64_t dy = std::int64_t(to.y) - from.y;
    const std::int64_t exact = from.x * dy + (std::int64_t(firstRow) * SubPixels - from.y) * dx;
    const std::int64_t divisor = dy * SubPixels;
    edges.push_back({{exact + divisor - 1, dx * SubPixels, divisor}, firstRow, endRow, winding});
}

std::vector<Edge> BuildEdges(std::span<const PathPoint> path, const Rect& clip)
{
    std::vector<Edge> edges;
    ForEachContour(path, [&](std::span<const PathPoint> contour) {
        Point previous = contour.back().at;
        for (const PathPoint& point : contour) {
            AddEdge(edges, previous, point.at, clip);
            previous = point.at;
        }
    });
    std::ranges::sort(edges, {}, &Edge::firstRow);
    return edges;
}

/// Among edges in one pixel the downward ones go first, so that the spans of a row do not depend on
/// the row at which scanning began.
bool IsLeftOf(const Edge* a, const Edge* b)
{
    return a->x.Value() != b->x.Value() ? a->x.Value() < b->x.Value() : a->winding > b->winding;
}

void EmitSpans(const std::vector<Edge*>& active, int y, FillRule rule, const Rect& clip,
               const SpanReceiver& receive)
{
    int depth = 0;
    int left = 0;
    for (const Edge* edge : active) {
        if (depth == 0)
            left = std::max(edge->x.Value(), clip.left);
        depth = rule == FillRule::EvenOdd ? 1 - depth : depth + edge->winding;
        if (const int right = std::min(edge->x.Value(), clip.right); depth == 0 && left <= right)
            receive(y, left, right);
    }
}

/// One side of a y-monotone polygon, walked down from its top vertex.
class Side {
public:
    Side(std::span<const PathPoint> vertices, std::size_t top, std::size_t step)
        : vertices_(vertices), lower_(top), step_(step)
    {}

    /// The column on row `y`. Rows are asked for in order, all above the bottom vertex.
    int ColumnAt(int y)
    {
        if (y < vertices_[lower_].at.y) {
            x_.Advance();
        } else {
            Point upper;
            do {
                upper = vertices_[lower_].at;
                lower_ = (lower_ + step_) % vertices_.size();
            } while (vertices_[lower_].at.y <= y);
            const std::int64_t dx = vertices_[lower_].at.x - upper.x;
            const std::int64_t dy = vertices_[lower_].at.y - upper.y;
            x_ = Stepper(upper.x * dy + (y - upper.y) * dx + dy - 1, dx, dy);
        }
        return x_.Value();
    }

private:
    std::span<const PathPoint> vertices_;
    std::size_t lower_;
    std::size_t step_;
    Stepper x_{0, 0, 1};
};

} // namespace

void FillPath(std::span<const PathPoint> path, FillRule rule, const Rect& clip,
              const SpanReceiver& receive)
{
    std::vector<Edge> edges = BuildEdges(path, clip);
    std::vector<Edge*> active;
    auto next = edges.begin();
    for (int y = 0; next != edges.end() || !active.empty(); ++y) {
        if (active.empty())
            y = next->firstRow;
        for (; next != edges.end() && next->firstRow == y; ++next)
            active.push_back(&*next);
        if (!std::ranges::is_sorted(active, IsLeftOf))
            std::ranges::sort(active, IsLeftOf);

        EmitSpans(active, y, rule, clip, receive);

        std::erase_if(active, [y](const Edge* edge) { return edge->endRow == y + 1; });
        for (Edge* edge : active)
            edge->x.Advance();
    }
}

std::vector<PathPoint> PolygonPath(std::span<const PathPoint> vertices)
{
    std::vector<PathPoint> path;
    path.reserve(vertices.size());
    const auto add = [&](Point p, bool move) {
        path.push_back({{p.x * SubPixels, p.y * SubPixels}, move});
    };
    ForEachContour(vertices, [&](std::span<const PathPoint> ring) {
        const Rect box = BoundsOf(ring);
        if (ring.size() > 2 && box.Height() == 0 && box.Width() > 0) {
            add({box.left, box.top}, true);
            add({box.right, box.top}, false);
            add({box.right, box.top + 1}, false);
            add({box.left, box.top + 1}, false);
        } else if (ring.size() > 1) {
            for (const PathPoint& point : ring)
                add(point.at, &point == &ring.front());
        }
    });
    return path;
}

void FillPolygon(const Canvas& canvas, std::span<const PathPoint> path, FillRule rule,
                 const Ink& ink)
{
    Rect scanned = canvas.Clip();
    --scanned.top; // its spans reach into the first row
    FillPath(path, rule, scanned, [&](int y, int left, int right) {
        canvas.FillSpan(y, left, right + 1, ink);
        canvas.FillSpan(y + 1, left, right + 1, ink);
    });
}

bool IsYMonotonePolygon(std::span<const PathPoint> vertices)
{
    if (vertices.size() < 4)
        return true;
    int direction = 0;
    int reversals = 0;
    int previous = vertices.back().at.y;
    for (const PathPoint& vertex : vertices) {
        const int sign = (vertex.at.y > previous) - (vertex.at.y < previous);
        previous = vertex.at.y;
        if (sign == 0)
            continue;
        reversals += direction == -sign ? 1 : 0;
        direction = sign;
    }
    return reversals <= 2;
}

void FillConvexPolygon(const Canvas& canvas, std::span<const PathPoint> vertices, const Ink& ink)
{
    if (vertices.empty())
        return;
    const auto [top, bottom] =
        std::ranges::minmax_element(vertices, {}, [](const PathPoint& p) { return p.at.y; });
    if (top->at.y == bottom->at.y) {
        const Rect box = BoundsOf(vertices.first(std::min<std::size_t>(2, vertices.size())));
        canvas.FillSpan(box.top, box.left, box.right + 1, ink);
        return;
    }

    const auto start = std::size_t(top - vertices.begin());
    Side forward(vertices, start, 1);
    Side backward(vertices, start, vertices.size() - 1);
    const int endRow = std::min(bottom->at.y, canvas.Clip().bottom);
    for (int y = std::max(top->at.y, canvas.Clip().top); y < endRow; ++y) {
        const int a = forward.ColumnAt(y);
        const int b = backward.ColumnAt(y);
        canvas.FillSpan(y, std::min(a, b), std::max(a, b) + 1, ink);
    }
}

Rect BoundsOf(std::span<const PathPoint> points)
{
    Rect box = Rect::Between(points.front().at, points.front().at);
    for (const PathPoint& point : points) {
        box = {std::min(box.left, point.at.x), std::min(box.top, point.at.y),
               std::max(box.right, point.at.x), std::max(box.bottom, point.at.y)};
    }
    return box;
}

} // namespace graphics
