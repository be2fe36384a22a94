#include "graphics/text/label_painter.h"

#include "graphics/raster/line.h"
#include "graphics/raster/polygon.h"
#include "imaging/rasterdecode/row_painter.h"

namespace graphics {
namespace {

namespace BandFlag = records::BandFlag;

/// The page pixel of one of the label's dots.
Point OnPage(const records::BandPlacement& placement, Point dot)
{
    const auto scaled = [&](int position, int offset) {
        const double value = (static_cast<double>(position) + offset) * placement.Scale();
        return static_cast<int>(std::clamp<double>(value, -MaxCoordinate, MaxCoordinate));
    };
    const int along = scaled(dot.x, placement.xOffset);
    const int across = scaled(dot.y, placement.yOffset);
    const bool mirror = placement.Has(BandFlag::Mirror);
    const bool flip = placement.Has(BandFlag::Flip);
    if (placement.Has(BandFlag::Rotate))
        return {flip ? placement.bandWidth - across : across,
                mirror ? along : placement.bandHeight - along};
    return {mirror ? placement.bandWidth - along : along,
            flip ? placement.bandHeight - across : across};
}

} // namespace

LabelPainter::LabelPainter(const records::LABEL_INFO& label, std::u32string_view text)
    : layout_(label, text), outlined_(label.Outline)
{
    if (outlined_)
        return;
    for (const PlacedGlyph& placed : layout_.Glyphs()) {
        if (!filled_.contains(placed.glyph))
            filled_.emplace(placed.glyph, Scan(placed.glyph->outline));
    }
}

void LabelPainter::Draw(const records::Group4Runs& band) const
{
    if (outlined_)
        Stroke(band);
    else
        Fill(band);
}

LabelPainter::GlyphRows LabelPainter::Scan(const Outline& outline)
{
    const Rect bounds = BoundsOf(outline);
    const Rect lines = Rect{bounds.left / SubPixels, bounds.top / SubPixels,
                            bounds.right / SubPixels, bounds.bottom / SubPixels}
                           .Grown(2);

    // Scan lines count upward from the base line, and rows downward.
    GlyphRows glyph{-lines.bottom, {}};
    glyph.rows.resize(static_cast<std::size_t>(lines.Height()));
    FillPath(outline, FillRule::NonZero, lines, [&](int line, int left, int right) {
        auto& runs = glyph.rows[static_cast<std::size_t>(lines.bottom - 1 - line)];
        right = std::max(right, left + 1);
        if (!runs.empty() && left <= runs.back())
            runs.back() = std::max(runs.back(), right);
        else
            runs.insert(runs.end(), {left, right});
    });
    return glyph;
}

void LabelPainter::Fill(const records::Group4Runs& band) const
{
    records::Group4Runs atGlyph = band;
    for (const PlacedGlyph& placed : layout_.Glyphs()) {
        const GlyphRows& glyph = filled_.at(placed.glyph);
        atGlyph.xOffset = band.xOffset + placed.origin.x;
        atGlyph.yOffset = band.yOffset + placed.origin.y + glyph.top;

        const imaging::RowPainter painter(atGlyph);
        const imaging::Interval rows = painter.VisibleRows(static_cast<int>(glyph.rows.size()));
        for (int row = rows.first; row < rows.end; ++row)
            painter.Paint(row, glyph.rows[static_cast<std::size_t>(row)]);
    }
}

void LabelPainter::Stroke(const records::Group4Runs& band) const
{
    const Canvas canvas(band);
    for (const PlacedGlyph& placed : layout_.Glyphs()) {
        Point from;
        for (const PathPoint& point : placed.glyph->outline) {
            const Point to = OnPage(band, placed.Place(point.at));
            if (!point.move)
                VectorLine(canvas, from, to, Ink{});
            from = to;
        }
    }
}

} // namespace graphics
