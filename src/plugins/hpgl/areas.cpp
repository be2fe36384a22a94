#include "plugins/hpgl/areas.h"

#include <map>

namespace plugins::hpgl {
namespace {

struct Edge {
    Point low;
    Point high;
    int winding = 0;

    double XAt(double y) const { return low.x + (high.x - low.x) * (y - low.y) / (high.y - low.y); }
};

/// The edges that a horizontal line meets as it moves up through an area.
class Sweep {
public:
    Sweep(std::span<const Contour> contours, FillRule rule) : rule_(rule)
    {
        for (const Contour& contour : contours) {
            for (std::size_t i = 0; i < contour.size(); ++i) {
                const Point a = contour[i];
                const Point b = contour[(i + 1) % contour.size()];
                if (a.y != b.y)
                    edges_.push_back(a.y < b.y ? Edge{a, b, 1} : Edge{b, a, -1});
            }
        }
        std::ranges::sort(edges_, {}, [](const Edge& edge) { return edge.low.y; });
    }

    /// The heights at which edges begin or end, ascending.
    std::vector<double> Levels() const
    {
        std::vector<double> levels;
        for (const Edge& edge : edges_)
            levels.insert(levels.end(), {edge.low.y, edge.high.y});
        std::ranges::sort(levels);
        levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
        return levels;
    }

    /// Takes in the edges that have begun at `y` and drops those that have ended.
    void Reach(double y)
    {
        for (; next_ < edges_.size() && edges_[next_].low.y <= y; ++next_)
            active_.push_back(&edges_[next_]);
        std::erase_if(active_, [y](const Edge* edge) { return edge->high.y <= y; });
    }

    void OrderAt(double y)
    {
        std::ranges::stable_sort(active_, {}, [y](const Edge* edge) { return edge->XAt(y); });
    }

    bool IsInOrderAt(double y) const
    {
        constexpr double Slack = 0.01;
        return std::ranges::adjacent_find(active_, [y](const Edge* a, const Edge* b) {
                   return a->XAt(y) > b->XAt(y) + Slack;
               }) == active_.end();
    }

    template <class Visit>
    void ForEachSpan(Visit visit) const
    {
        const auto inside = [this](int n) {
            return rule_ == FillRule::EvenOdd ? n % 2 != 0 : n != 0;
        };
        const Edge* left = nullptr;
        int winding = 0;
        for (const Edge* edge : active_) {
            if (!inside(winding))
                left = edge;
            winding += edge->winding;
            if (!inside(winding))
                visit(*left, *edge);
        }
    }

private:
    FillRule rule_;
    std::vector<Edge> edges_;
    std::size_t next_ = 0;
    std::vector<const Edge*> active_;
};

/// Cuts an area whose corners lie on whole dots into trapezoids, each as tall as it can be.
class TrapezoidCutter {
public:
    TrapezoidCutter(std::span<const Contour> contours, FillRule rule) : sweep_(contours, rule) {}

    std::vector<Contour> Cut() &&
    {
        const auto levels = sweep_.Levels();
        for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
            sweep_.Reach(levels[i]);
            CutSlab(levels[i], levels[i + 1]);
        }
        if (!levels.empty())
            CloseOpen(levels.back());
        return std::move(trapezoids_);
    }

private:
    using Sides = std::pair<const Edge*, const Edge*>;

    /// Where edges cross, the slab is halved until the crossing lies within one row of dots.
    void CutSlab(double bottom, double top)
    {
        sweep_.OrderAt((bottom + top) / 2);
        if (top - bottom > 1 && !(sweep_.IsInOrderAt(bottom) && sweep_.IsInOrderAt(top))) {
            const double middle = std::floor((bottom + top) / 2);
            CutSlab(bottom, middle);
            CutSlab(middle, top);
            return;
        }
        std::map<Sides, double> goingOn;
        sweep_.ForEachSpan([&](const Edge& left, const Edge& right) {
            const auto begun = open_.extract({&left, &right});
            goingOn[{&left, &right}] = begun ? begun.mapped() : bottom;
        });
        CloseOpen(bottom);
        open_ = std::move(goingOn);
    }

    void CloseOpen(double top)
    {
        for (const auto& [sides, bottom] : open_) {
            const auto [left, right] = sides;
            trapezoids_.push_back({{left->XAt(bottom), bottom},
                                   {right->XAt(bottom), bottom},
                                   {right->XAt(top), top},
                                   {left->XAt(top), top}});
        }
    }

    Sweep sweep_;
    std::map<Sides, double> open_; ///< the height at which each began
    std::vector<Contour> trapezoids_;
};

/// A contour that turns one way only and goes up and down once cannot cross itself.
bool IsConvex(const Contour& contour)
{
    int left = 0;
    int right = 0;
    int reversals = 0;
    double rise = 0;
    const auto side = [&](std::size_t i) {
        return contour[(i + 1) % contour.size()] - contour[i % contour.size()];
    };
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const double turn = Cross(side(i), side(i + 1));
        left += turn > 0;
        right += turn < 0;
        reversals += side(i).y * rise < 0;
        rise = side(i).y != 0 ? side(i).y : rise;
    }
    return (left == 0 || right == 0) && reversals <= 2;
}

} // namespace

bool ClipLine(const Box& box, Point& from, Point& to)
{
    if (box.Contains(from) && box.Contains(to))
        return true;
    const Point step = to - from;
    double enter = 0;
    double leave = 1;
    for (const auto axis : {&Point::x, &Point::y}) {
        if (step.*axis == 0) {
            if (from.*axis < box.low.*axis || from.*axis > box.high.*axis)
                return false;
            continue;
        }
        const double a = (box.low.*axis - from.*axis) / step.*axis;
        const double b = (box.high.*axis - from.*axis) / step.*axis;
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    if (enter > leave)
        return false;
    to = from + step * leave;
    from = from + step * enter;
    // Far from the box, rounding errors can be larger than the box.
    const Box margin = {box.low - Point{1, 1}, box.high + Point{1, 1}};
    return margin.Contains(from) && margin.Contains(to);
}

Contour ClipContour(const Box& box, Contour contour)
{
    if (std::ranges::all_of(contour, [&](Point p) { return box.Contains(p); }))
        return contour;
    const auto cut = [&contour](double Point::*axis, double limit, double inwards) {
        Contour kept;
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const Point a = contour[i];
            const Point b = contour[(i + 1) % contour.size()];
            const double depthA = (a.*axis - limit) * inwards;
            const double depthB = (b.*axis - limit) * inwards;
            if (depthA >= 0)
                kept.push_back(a);
            if ((depthA >= 0) != (depthB >= 0))
                kept.emplace_back(Between(a, b, depthA / (depthA - depthB))).*axis = limit;
        }
        contour = std::move(kept);
    };
    for (const auto axis : {&Point::x, &Point::y}) {
        cut(axis, box.low.*axis, 1);
        cut(axis, box.high.*axis, -1);
    }
    std::erase_if(contour, [](Point p) { return !std::isfinite(p.x + p.y); });
    return contour;
}

std::vector<Contour> Untangle(std::vector<Contour> contours, FillRule rule)
{
    for (Contour& contour : contours) {
        contour.erase(std::unique(contour.begin(), contour.end()), contour.end());
        if (contour.size() > 1 && contour.front() == contour.back())
            contour.pop_back();
    }
    std::erase_if(contours, [](const Contour& contour) { return contour.size() < 3; });
    if (contours.size() == 1 && IsConvex(contours.front()))
        return contours;

    for (Contour& contour : contours) {
        for (Point& point : contour)
            point.y = std::round(point.y);
    }
    return TrapezoidCutter(contours, rule).Cut();
}

void Hatch(std::span<const Contour> contours, FillRule rule, const Hatching& hatching,
           const std::function<void(Point, Point)>& line)
{
    // In this frame the hatch lines are the horizontals at whole numbers.
    const Frame frame = {hatching.direction, LeftOf(hatching.direction) * hatching.spacing,
                         hatching.anchor};
    std::vector<Contour> upright(contours.begin(), contours.end());
    for (Contour& contour : upright) {
        for (Point& point : contour)
            point = frame.Source(point);
    }
    Sweep sweep(upright, rule);
    const auto levels = sweep.Levels();
    if (levels.empty())
        return;
    const double first = std::ceil(levels.front());
    for (double count = 0; count < levels.back() - first; ++count) {
        const double y = first + count;
        sweep.Reach(y);
        sweep.OrderAt(y);
        sweep.ForEachSpan([&](const Edge& left, const Edge& right) {
            line(frame({left.XAt(y), y}), frame({right.XAt(y), y}));
        });
    }
}

} // namespace plugins::hpgl
