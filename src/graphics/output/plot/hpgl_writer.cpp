#include "graphics/output/plot/hpgl_writer.h"

namespace graphics {
namespace {

constexpr std::int64_t UnitsPerInch = 1016;
constexpr double MillimetresPerInch = 25.4;
constexpr int AreaFillIndex = 2;
constexpr int LineFillIndex = 3;

/// Appends a number in the base-64 form of the PE command: sign lowest, low digits first.
void AppendEncoded(std::string& text, std::int64_t number)
{
    constexpr int Base = 64;
    constexpr int FirstDigit = 63;
    constexpr int FirstLastDigit = 191;
    std::int64_t value = number >= 0 ? 2 * number : 1 - 2 * number;
    for (; value >= Base; value /= Base)
        text += static_cast<char>(FirstDigit + value % Base);
    text += static_cast<char>(FirstLastDigit + value);
}

/// Turns positions along one axis into steps of plotter units. It carries the remainder of each
/// step, so that a long polyline does not drift.
class AxisSteps {
public:
    explicit AxisSteps(int resolution) : resolution_(resolution), remainder_(resolution / 2) {}

    std::int64_t StepTo(std::int64_t dots)
    {
        const std::int64_t distance =
            remainder_ + (dots - std::exchange(dots_, dots)) * UnitsPerInch;
        remainder_ = distance % resolution_;
        units_ += distance / resolution_;
        return distance / resolution_;
    }

    /// Goes back to exactly where `earlier` stood, which rounded steps could miss.
    std::int64_t StepBackTo(const AxisSteps& earlier)
    {
        const std::int64_t step = earlier.units_ - units_;
        *this = earlier;
        return step;
    }

private:
    std::int64_t resolution_;
    std::int64_t remainder_;
    std::int64_t dots_ = 0;
    std::int64_t units_ = 0;
};

int LineEndCode(LineEnd end)
{
    return end == LineEnd::Flat ? 1 : end == LineEnd::Square ? 2 : 4;
}

/// Notes `value` as sent, and says whether it has to be.
template <class Value>
bool Update(std::map<int, Value>& sent, int pen, Value value)
{
    const auto [entry, isNew] = sent.try_emplace(pen, value);
    return std::exchange(entry->second, value) != value || isNew;
}

} // namespace

void HpglWriter::BeginPage(const PlotPage& page)
{
    page_ = page;
    sent_ = {};
    raster_.reset();
    out_.WriteText("\033%0BBP;IN;");
    if (!options_.sendAsRtl)
        out_.WriteText("PP1;MC1;TR0;RO;NP256;");
    out_.Print("PS{},{}", PlotterUnits(page.length), PlotterUnits(page.width));
    if (page.length > page.width)
        out_.WriteText(";RO270;");
}

void HpglWriter::SelectPen(const DevicePen& pen)
{
    pen_ = pen;
    if (!pen.lineScreen)
        SetLinePattern(pen.fromPenSet && pen.screened ? pen.pattern : Mask());
    if (pen.fromPenSet && std::exchange(sent_.end, pen.end) != pen.end)
        out_.Print("LA1,{}", LineEndCode(pen.end));

    const Colour colour = options_.lines.ColourOf(pen);
    if (Update(sent_.colours, pen.number, colour))
        out_.Print("PC{},{},{},{};", pen.number, RedOf(colour), GreenOf(colour), BlueOf(colour));
    out_.Print("SP{}", pen.number);
    if (std::exchange(sent_.transparency, pen.transparency) != pen.transparency)
        out_.WriteText(pen.transparency == records::PenTransparency::Opaque ? "MC0;" : "MC1;");

    const int width = options_.lines.onePixel ? 1 : PlotWidthOf(pen);
    if (Update(sent_.widths, pen.number, width))
        out_.Print("PW{:.2f},{};", width * MillimetresPerInch / page_.resolution, pen.number);
}

void HpglWriter::Polyline(std::span<const PathPoint> points)
{
    if (points.empty())
        return;
    if (pen_.lineScreen)
        SetLinePattern(pen_.lineScreen->mask);
    WriteEncodedPolyline(points, false);
}

void HpglWriter::Dot(Point at)
{
    MoveTo(at);
    out_.WriteText("PDPU");
}

void HpglWriter::FillPolygon(std::span<const PathPoint> points)
{
    MoveTo(points.front().at);
    if (pen_.fill) {
        const RasterFill fill{pen_.fill->mask, pen_.number};
        if (std::exchange(sent_.fillPattern, fill) != fill)
            DefineRasterFill(AreaFillIndex, fill);
        out_.Print("FT11,{};", AreaFillIndex);
    } else {
        out_.WriteText("FT1;");
    }
    out_.WriteText("PM0");
    WriteEncodedPolyline(points, true);
    out_.WriteText("PM2FP");
}

void HpglWriter::WriteBand(const records::BitmapHead& band)
{
    if (!raster_) {
        out_.Print("PC1,0,0,0;SP1;PU{},0;", PlotterUnits(page_.width));
        raster_.emplace(out_, page_, options_.rtlGroup4);
    }
    raster_->Write(band);
}

void HpglWriter::EndPage()
{
    if (raster_)
        raster_->Finish();
    out_.WriteText("PG;");
    out_.Flush();
}

void HpglWriter::SetLinePattern(const Mask& mask)
{
    std::optional<RasterFill> pattern;
    if (!options_.lines.solid && !mask.IsSolid())
        pattern = {mask, pen_.number};
    if (std::exchange(sent_.linePattern, pattern) == pattern)
        return;
    if (pattern) {
        DefineRasterFill(LineFillIndex, *pattern);
        out_.Print("SV2,{}", LineFillIndex);
    } else {
        out_.WriteText("SV0");
    }
}

void HpglWriter::DefineRasterFill(int index, const RasterFill& fill)
{
    const int side = PatternRepeatSize(fill.mask);
    out_.Print("RF{},{},{}", index, side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            out_.Print(",{}", fill.mask.HasInk(x, y) ? fill.pen : 0);
    }
    out_.WriteText(";");
}

void HpglWriter::WriteEncodedPolyline(std::span<const PathPoint> points, bool polygon)
{
    AxisSteps x(page_.resolution);
    AxisSteps y(page_.resolution);
    AxisSteps ringX = x;
    AxisSteps ringY = y;
    std::string text = "PE="; // the first point is absolute
    for (const PathPoint& point : points) {
        const bool first = &point == &points.front();
        const bool startsRing = polygon && point.move && !first && &point != &points.back();
        if (startsRing) {
            // PM1 takes the pen to the start of an open ring, and the next step counts from there.
            const std::int64_t backX = x.StepBackTo(ringX);
            const std::int64_t backY = y.StepBackTo(ringY);
            if (backX != 0 || backY != 0) {
                AppendEncoded(text, backX);
                AppendEncoded(text, backY);
            }
            text += ";PM1PE";
        }
        if (point.move)
            text += '<';
        AppendEncoded(text, x.StepTo(MirroredX(point.at.x)));
        AppendEncoded(text, y.StepTo(point.at.y));
        if (first || startsRing) {
            ringX = x;
            ringY = y;
        }
    }
    text += ';';
    out_.WriteText(text);
}

void HpglWriter::MoveTo(Point at)
{
    out_.Print("PUPA{},{};", PlotterUnits(MirroredX(at.x)), PlotterUnits(at.y));
}

std::int64_t HpglWriter::MirroredX(int x) const
{
    return std::int64_t{options_.xAdjust} + page_.width - x;
}

std::int64_t HpglWriter::PlotterUnits(std::int64_t dots) const
{
    return dots * UnitsPerInch / page_.resolution;
}

} // namespace graphics
