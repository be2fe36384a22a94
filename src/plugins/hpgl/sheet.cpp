#include "plugins/hpgl/sheet.h"

#include "platform/error.h"
#include "records/file_format.h"

namespace plugins::hpgl {
namespace {

/// No step between two points within this reach is too long for the vector code.
constexpr double Reach = (1 << 23) - 4;
constexpr Box WholeSheet = {{-Reach, -Reach}, {Reach, Reach}};

constexpr std::size_t MostVerticesAtOnce = 2000;
constexpr std::int32_t White = 0xFFFFFF;

/// To the renderers a width for pen 0 is a width for all pens, so pen 0 travels under this number.
constexpr int LastPen = 255;

imaging::JuvPoint ToDots(Point point)
{
    const auto round = [](double v) {
        return static_cast<std::int32_t>(v + std::copysign(0.5, v));
    };
    return {round(point.x), round(point.y)};
}

} // namespace

imaging::CodeSink& PlotsInMemory::BeginPlot()
{
    plot_.Take();
    return plot_;
}

void PlotsInMemory::EndPlot()
{
    receiver_(plot_.Take());
}

Sheet::Sheet(std::string sourceName, PlotTarget& target, ElementBudget budget)
    : sourceName_(std::move(sourceName)), target_(target), window_(WholeSheet), budget_(budget)
{}

Sheet::Sheet(std::string sourceName, PlotReceiver receiver, ElementBudget budget)
    : sourceName_(std::move(sourceName)),
      ownTarget_(std::make_unique<PlotsInMemory>(std::move(receiver))),
      target_(*ownTarget_),
      window_(WholeSheet),
      budget_(budget)
{}

void Sheet::SetWindow(std::optional<Box> window)
{
    const auto within = [](Point p) {
        return Point{std::clamp(p.x, -Reach, Reach), std::clamp(p.y, -Reach, Reach)};
    };
    window_ = window ? Box{within(window->low), within(window->high)} : WholeSheet;
}

void Sheet::DefinePattern(int number, const imaging::JuvPattern& pattern)
{
    patterns_[number] = pattern;
    preparedFor_.reset();
}

void Sheet::SetInk(const Ink& ink)
{
    if (std::exchange(ink_, ink) != ink)
        preparedFor_.reset();
}

void Sheet::Line(Point from, Point to)
{
    budget_.Spend(1);
    Plot* plot = ClipLine(window_, from, to) ? Prepare(Mark::Line) : nullptr;
    if (!plot)
        return;
    const auto start = ToDots(from);
    const auto end = ToDots(to);
    // The encoder keeps a line of no length only after a move.
    if (start == end && !plot->endsInLine)
        plot->encoder.MoveTo(start.x + 1, start.y);
    plot->encoder.MoveTo(start.x, start.y);
    plot->encoder.DrawTo(end.x, end.y);
    plot->endsInLine = true;
}

void Sheet::Fill(std::vector<Contour> contours, FillRule rule)
{
    for (Contour& contour : contours)
        contour = ClipContour(window_, std::move(contour));
    contours = Untangle(std::move(contours), rule);
    Plot* plot = contours.empty() ? nullptr : Prepare(Mark::Area);
    if (!plot)
        return;

    std::vector<imaging::JuvVertex> vertices;
    for (const Contour& contour : contours) {
        for (const Point& point : contour)
            vertices.push_back({ToDots(point), &point == &contour.front()});
        // A move of no length is stored as a draw, which joins two contours unless both are closed.
        if (contours.size() > 1)
            vertices.push_back({ToDots(contour.front())});
        if (vertices.size() >= MostVerticesAtOnce || &contour == &contours.back()) {
            budget_.Spend(vertices.size());
            plot->encoder.Polygon(vertices);
            vertices.clear();
        }
    }
}

void Sheet::Raster(platform::ByteView head, platform::ByteView rows, const Box& place)
{
    if (!WholeSheet.Contains(place.low) || !WholeSheet.Contains(place.high))
        throw platform::FormatError("A raster picture lies far outside the sheet.");
    auto& encoder = CurrentPlot().encoder;
    encoder.RasterInfo(head, rows);
    for (const auto corner : {ToDots(place.low), ToDots(place.high)})
        encoder.IncludeInExtents(corner.x, corner.y);
}

void Sheet::Eject()
{
    if (!plot_)
        return;
    plot_->encoder.Close();
    plot_.reset();
    preparedFor_.reset();
    target_.EndPlot();
}

Sheet::Plot& Sheet::CurrentPlot()
{
    if (!plot_)
        plot_.emplace(Plot{{imaging::JuvUnitsPerInch, sourceName_,
                            static_cast<int>(records::FileFormat::Hpgl), &target_.BeginPlot()}});
    return *plot_;
}

Sheet::Plot* Sheet::Prepare(Mark mark)
{
    if (preparedFor_ == mark)
        return &*plot_;

    constexpr Screen NoInk = {Screen::Kind::Shade, 0};
    const bool erases = ink_.screen == NoInk || (ink_.pen == 0 && ink_.colour == White);
    if (erases && (!ink_.opaque || IsBlank()))
        return nullptr;

    Plot& plot = CurrentPlot();
    const int pen = ink_.pen == 0 ? LastPen : (ink_.pen - 1) % LastPen + 1;
    const std::int32_t colour = erases ? White : ink_.colour;
    const int width = static_cast<int>(std::clamp(std::round(ink_.width), 1.0, 32767.0));
    if (std::exchange(plot.opaque, ink_.opaque) != ink_.opaque)
        plot.encoder.SetEffectMode(ink_.opaque ? 0 : 1);
    if (std::exchange(plot.colours[pen], colour) != colour)
        plot.encoder.SetPenColor(pen, colour);
    if (std::exchange(plot.widths[pen], width) != width)
        plot.encoder.SetPenWidth(pen, width);
    if (std::exchange(plot.pen, pen) != pen)
        plot.encoder.SelectPen(pen);
    // An erasing area must stay white under a pen set that ignores colours.
    WriteScreen(plot, mark, !erases ? ink_.screen : mark == Mark::Area ? NoInk : Screen{});
    plot.endsInLine = false;
    preparedFor_ = mark;
    return &plot;
}

void Sheet::WriteScreen(Plot& plot, Mark mark, Screen screen)
{
    if (screen.kind == Screen::Kind::Pattern) {
        const auto& pattern = patterns_.at(screen.value);
        const auto [written, isNew] = plot.patterns.try_emplace(screen.value, pattern);
        if (std::exchange(written->second, pattern) != pattern || isNew)
            plot.encoder.DefinePattern(screen.value, pattern);
    }
    if (std::exchange(plot.screens[static_cast<int>(mark)], screen) == screen)
        return;
    const bool shade = screen.kind == Screen::Kind::Shade;
    if (mark == Mark::Line)
        shade ? plot.encoder.SetLineShade(screen.value)
              : plot.encoder.SetLinePattern(screen.value, 0);
    else
        shade ? plot.encoder.SetFillShade(screen.value)
              : plot.encoder.SetFillPattern(screen.value, 0);
}

} // namespace plugins::hpgl
