#include "graphics/text/label_layout.h"

#include "graphics/raster/polygon.h"
#include "platform/error.h"

#include <cmath>

namespace graphics {
namespace {

constexpr int DotsPerInch = 400;
constexpr int PointsPerInch = 72;
constexpr double RadiansPerTenthDegree = 0.001745328888888889;

// Shares of the spacing unit. The label's size is in tenths of a point, so the unit is ten times
// the font's size, and a space comes to a quarter of it.
constexpr double MarginShare = 0.1;
constexpr double SpaceShare = 0.025;
constexpr double GapShare = 0.05;

// Stored labels are placed by their measured size, so the rounding must stay as it is.
constexpr double StepRounding = 0.4999;
constexpr double CoordinateRounding = 0.49999;

int Dots(double value)
{
    if (!(std::abs(value) <= MaxCoordinate))
        throw platform::FormatError("The size or spacing of the text is out of range.");
    return static_cast<int>(value);
}

int PointsToDots(int points)
{
    return Dots(static_cast<double>(points) * DotsPerInch / PointsPerInch);
}

FontRequest FontOf(const records::LABEL_INFO& label)
{
    return {.faceName = label.Font.FaceName,
            .height = PointsToDots(label.Font.Height),
            .width = PointsToDots(label.Font.Width),
            .weight = label.Font.Weight,
            .italic = label.Font.Italic,
            .escapement = label.TextAngle};
}

/// The writing position.
class TextPen {
public:
    explicit TextPen(const records::LABEL_INFO& label)
        : label_(label),
          unit_(static_cast<double>(label.Size) * DotsPerInch / PointsPerInch),
          margin_(Dots(unit_ * MarginShare)),
          at_{margin_, margin_}
    {
        const int angle = label.CharacterAngle != 0 ? label.CharacterAngle : label.TextAngle;
        cosine_ = std::cos(angle * RadiansPerTenthDegree);
        sine_ = std::sin(angle * RadiansPerTenthDegree);
    }

    Point At() const { return at_; }

    void NewLine(int lineHeight)
    {
        lineOffset_ += lineHeight;
        const double distance = lineOffset_ * label_.LineSpacing;
        at_ = {margin_ + Dots(distance * sine_), margin_ + Dots(distance * cosine_)};
    }

    void Space() { Advance(unit_ * SpaceShare * label_.CharacterSpacing + StepRounding); }

    void Pass(const Glyph& glyph)
    {
        const double gap = (label_.CharacterSpacing - 1) * unit_ * GapShare + StepRounding;
        if (label_.CharacterAngle != 0)
            Advance(gap + std::hypot(glyph.advanceX, glyph.advanceY));
        else
            MoveBy(glyph.advanceX + Dots(gap * cosine_), glyph.advanceY + Dots(-gap * sine_));
    }

private:
    void Advance(double length)
    {
        MoveBy(Dots(cosine_ * length + CoordinateRounding),
               Dots(-sine_ * length + CoordinateRounding));
    }

    void MoveBy(int dx, int dy) { at_ = {Dots(at_.x + dx), Dots(at_.y + dy)}; }

    const records::LABEL_INFO& label_;
    double unit_;
    int margin_;
    Point at_;
    double cosine_ = 1;
    double sine_ = 0;
    double lineOffset_ = 0;
};

} // namespace

Point PlacedGlyph::Place(Point outlinePoint) const
{
    return {origin.x + outlinePoint.x / SubPixels, origin.y - outlinePoint.y / SubPixels};
}

LabelLayout::LabelLayout(const records::LABEL_INFO& label, std::u32string_view text)
    : font_(FontOf(label))
{
    const int fontHeight = PointsToDots(label.Font.Height);
    TextPen pen(label);
    for (const char32_t character : text) {
        if (character == U'\r') {
            pen.NewLine(std::abs(fontHeight));
        } else if (character == U' ' || character == U'\t') {
            pen.Space();
        } else if (character > U' ') {
            const Glyph& glyph = font_.GlyphFor(character);
            if (!glyph.outline.empty())
                glyphs_.push_back({&glyph, {pen.At().x, pen.At().y - fontHeight}});
            pen.Pass(glyph);
        }
    }
}

std::optional<Rect> LabelLayout::Bounds() const
{
    std::vector<PathPoint> corners;
    for (const PlacedGlyph& placed : glyphs_) {
        const Rect box = BoundsOf(placed.glyph->outline);
        corners.push_back({placed.Place({box.left, box.top})});
        corners.push_back({placed.Place({box.right, box.bottom})});
    }
    if (corners.empty())
        return std::nullopt;
    return BoundsOf(corners);
}

} // namespace graphics
