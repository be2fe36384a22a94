#include "plugins/hpgl/instructions.h"
#include "plugins/hpgl/lettering.h"

namespace plugins::hpgl {
namespace {

/// Where a coordinate pair leads, in dots.
Point Target(const Plotter& plotter, Point pair, bool relative)
{
    const Frame& user = plotter.coordinates.User();
    return relative ? plotter.Position() + user.Vector(pair) : user(pair);
}

Point UserPosition(const Plotter& plotter)
{
    return plotter.coordinates.User().Source(plotter.Position());
}

void Plot(Plotter& plotter, Point pair, bool relative)
{
    const Point target = Target(plotter, pair, relative);
    if (plotter.polygonMode && !plotter.polygon.IsOpen()) {
        // The point after a closed outline begins the next, even with the pen down.
        plotter.polygon.Add(plotter.Position(), target, false);
        plotter.JumpTo(target);
        return;
    }
    plotter.GoTo(target);
    if (plotter.line.symbol && !plotter.polygonMode)
        Lettering(plotter).Symbol(*plotter.line.symbol);
}

void PlotPairs(Plotter& plotter, Scanner& in)
{
    while (const auto pair = in.Pair())
        Plot(plotter, *pair, plotter.relative);
}

template <bool Down>
void Pen(Plotter& plotter, Scanner& in)
{
    plotter.SetPenDown(Down);
    PlotPairs(plotter, in);
}

template <bool Relative>
void PlotMode(Plotter& plotter, Scanner& in)
{
    plotter.relative = Relative;
    PlotPairs(plotter, in);
}

/// PE: numbers in base 64 or 32, lowest digit first, the last digit from a range of its own, and
/// the sign in the lowest bit.
class EncodedPolyline {
public:
    EncodedPolyline(Plotter& plotter, Scanner& in) : plotter_(plotter), in_(in) {}

    void Run()
    {
        while (!AtEnd()) {
            const char flag = static_cast<char>(in_.Peek() & 0x7F);
            if (flag >= FirstDigit) {
                Coordinates();
                continue;
            }
            in_.Skip(1);
            switch (flag) {
            case ':': SelectPen(); break;
            case '<': penUp_ = true; break;
            case '=': absolute_ = true; break;
            case '7': digitBits_ = 5; break;
            case '>': unit_ = std::exp2(-std::clamp(Number().value_or(0), -26.0, 26.0)); break;
            default: break;
            }
        }
    }

private:
    static constexpr int FirstDigit = 63;

    bool AtEnd() const { return in_.AtEnd() || in_.Peek() == ';' || in_.Peek() == Escape; }

    std::optional<double> Number()
    {
        constexpr int MostBits = 36;
        const int base = 1 << digitBits_;
        const int firstLastDigit = base == 64 ? 191 : 95;
        std::int64_t value = 0;
        for (int shift = 0; !AtEnd();) {
            const int byte = static_cast<unsigned char>(in_.Take()) & (base == 64 ? 0xFF : 0x7F);
            const bool last = byte >= firstLastDigit;
            const int digit = byte - (last ? firstLastDigit : FirstDigit);
            if (digit < 0 || digit >= base)
                continue;
            if (shift < MostBits)
                value |= std::int64_t{digit} << std::exchange(shift, shift + digitBits_);
            if (last)
                return static_cast<double>(value & 1 ? -(value >> 1) : value >> 1);
        }
        return std::nullopt;
    }

    void SelectPen()
    {
        const double pen = Number().value_or(-1);
        if (pen < 0 || pen > INT32_MAX || plotter_.polygonMode)
            return;
        plotter_.FinishLines();
        plotter_.palette.pen = static_cast<int>(pen);
    }

    void Coordinates()
    {
        const auto x = Number();
        const auto y = Number();
        if (!x || !y)
            return;
        plotter_.SetPenDown(!std::exchange(penUp_, false));
        Plot(plotter_, Point{*x, *y} * unit_, !std::exchange(absolute_, false));
    }

    Plotter& plotter_;
    Scanner& in_;
    int digitBits_ = 6;
    double unit_ = 1;
    bool penUp_ = false;
    bool absolute_ = false;
};

void PolylineEncoded(Plotter& plotter, Scanner& in)
{
    EncodedPolyline(plotter, in).Run();
}

void FollowArc(Plotter& plotter, Point centre, double sweep, Scanner& in)
{
    const Contour points = ArcPoints(plotter, centre, UserPosition(plotter), sweep, in);
    for (const Point point : points)
        plotter.GoTo(point);
}

template <bool Relative>
void Arc(Plotter& plotter, Scanner& in)
{
    const auto centre = in.Pair();
    if (const auto sweep = in.Number(); centre && sweep)
        FollowArc(plotter, Relative ? UserPosition(plotter) + *centre : *centre, *sweep, in);
}

template <bool Relative>
void ThreePointArc(Plotter& plotter, Scanner& in)
{
    const auto second = in.Pair();
    const auto third = in.Pair();
    if (!second || !third)
        return;
    const Point start = UserPosition(plotter);
    const Point middle = Relative ? *second : *second - start;
    const Point end = Relative ? *third : *third - start;
    const Point target = Target(plotter, *third, Relative);

    constexpr double Negligible = 1e-9;
    const double area = Cross(middle, end);
    if (Length(end) <= Negligible * Length(middle)) {
        FollowArc(plotter, start + middle * 0.5, 360, in);
    } else if (std::abs(area) > Negligible * Length(middle) * Length(end)) {
        const Point centre =
            LeftOf(middle * Dot(end, end) - end * Dot(middle, middle)) * (0.5 / area);
        const double turn = std::fmod(AngleOf(end - centre) - AngleOf(-centre) + 720, 360);
        FollowArc(plotter, start + centre, area > 0 ? turn : turn - 360, in);
    }
    plotter.GoTo(target);
}

void Circle(Plotter& plotter, Scanner& in)
{
    const auto radius = in.Number();
    if (!radius)
        return;
    const Point centre = UserPosition(plotter);
    Contour points = ArcPoints(plotter, centre, centre + Point{*radius, 0}, 360, in);
    points.insert(points.begin(), points.back());
    if (plotter.polygonMode) {
        plotter.polygon.Close(plotter.Position(), plotter.PenIsDown());
        for (std::size_t i = 1; i < points.size(); ++i)
            plotter.polygon.Add(points[i - 1], points[i], true);
        plotter.polygon.Close(points.back(), true);
    } else {
        plotter.Trace(points);
    }
}

void ChordTolerance(Plotter& plotter, Scanner& in)
{
    plotter.chordsByDeviation = in.Integer() == 1;
}

template <bool Relative>
void Bezier(Plotter& plotter, Scanner& in)
{
    constexpr double Tolerance = 0.25; // dots
    constexpr double MostSteps = 1000;
    for (;;) {
        Point p[4] = {plotter.Position()};
        for (Point& point : std::span(p).subspan(1)) {
            const auto pair = in.Pair();
            if (!pair)
                return;
            point = Target(plotter, *pair, Relative);
        }
        const double bend =
            std::max(Length(p[0] - p[1] * 2 + p[2]), Length(p[1] - p[2] * 2 + p[3]));
        const double steps = std::fmin(std::ceil(std::sqrt(0.75 * bend / Tolerance)), MostSteps);
        for (int step = 1; step < steps; ++step) {
            const double t = step / steps;
            const double s = 1 - t;
            plotter.GoTo(p[0] * (s * s * s) + p[1] * (3 * s * s * t) + p[2] * (3 * s * t * t) +
                         p[3] * (t * t * t));
        }
        plotter.GoTo(p[3]);
    }
}

constexpr Instruction Instructions[] = {
    {"PU", Pen<false>},          {"PD", Pen<true>},
    {"PA", PlotMode<false>},     {"PR", PlotMode<true>},
    {"PE", PolylineEncoded},     {"AA", Arc<false>},
    {"AR", Arc<true>},           {"AT", ThreePointArc<false>},
    {"RT", ThreePointArc<true>}, {"CI", Circle},
    {"CT", ChordTolerance},      {"BZ", Bezier<false>},
    {"BR", Bezier<true>},
};

} // namespace

Contour ArcPoints(const Plotter& plotter, Point centre, Point start, double sweep,
                  Scanner& parameters)
{
    constexpr double DefaultChord = 5;
    const Point spoke = start - centre;
    double chord = DefaultChord;
    if (const auto tolerance = parameters.Number()) {
        chord = std::abs(*tolerance);
        if (plotter.chordsByDeviation)
            chord = 2 * Degrees(std::acos(std::fmax(1 - chord / Length(spoke), 0.0)));
    }
    // Beyond one turn only the remainder shows.
    if (std::abs(sweep) > 360)
        sweep = std::copysign(360, sweep) + std::fmod(sweep, 360);
    const double steps = std::max(1.0, std::ceil(std::abs(sweep) / std::clamp(chord, 0.5, 180.0)));

    const Frame& user = plotter.coordinates.User();
    const Point turn = Turned({1, 0}, sweep / steps);
    Contour points;
    for (Point arm = spoke; std::ssize(points) + 1 < steps;) {
        arm = arm * turn.x + LeftOf(arm) * turn.y;
        points.push_back(user(centre + arm));
    }
    points.push_back(user(std::abs(sweep) == 360 ? start : centre + Turned(spoke, sweep)));
    return points;
}

std::span<const Instruction> VectorInstructions()
{
    return Instructions;
}

} // namespace plugins::hpgl
