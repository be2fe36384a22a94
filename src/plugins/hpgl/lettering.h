#pragma once

#include "plugins/converter/stroke_font.h"
#include "plugins/hpgl/plotter.h"

namespace plugins::hpgl {

/// Writes at the plotter's pen with its label attributes, and moves the pen as the language asks.
class Lettering {
public:
    explicit Lettering(Plotter& plotter);

    void Label(std::string_view text);
    /// One character centred on the pen, which stays.
    void Symbol(char character);
    /// Strokes on a grid of 4 by 8 to a capital, as UC gives them; the pen moves on by a cell.
    void UserCharacter(std::span<const Contour> strokes);

    /// CP: moves by character cells, and by lines against the line feed.
    void Move(double cells, double lines);
    void NewLine();

private:
    const Font& CurrentFont() const;
    /// Maps the box of a capital, from (0, 0) to (1, 1), to its place at `corner`.
    Frame CapitalAt(Point corner) const;
    const StrokeGlyph& GlyphOf(char byte) const;
    /// In widths of a capital.
    double CellWidth(const StrokeGlyph& glyph) const;
    Point Advance(const StrokeGlyph& glyph) const;
    Point LineFeed() const;
    /// From the pen to the first character of a line, by the label origin.
    Point OriginOffset(std::string_view line);

    void WriteLine(std::string_view line);
    /// Returns where the next character goes.
    Point Step(char byte, Point at, bool draw);
    void Draw(const StrokeGlyph& glyph, Point corner);
    void DrawStrokes(std::span<const Contour> strokes, const Frame& frame);

    Plotter& plotter_;
    LabelAttributes& label_;
    Point along_; ///< the direction of the baseline, of length 1
};

} // namespace plugins::hpgl
