#include "plugins/ccplot/text_writer.h"

#include "plugins/converter/stroke_font.h"

namespace plugins::calcomp {
namespace {

/// The plotter steps on by fifteen sixteenths of the character vector, rounded downwards.
double StepAlong(double component)
{
    return std::trunc((15 * component - (component < 0 ? 15 : 0)) / 16);
}

} // namespace

void WriteText(Pen& pen, const TextStyle& style, std::string_view text)
{
    constexpr double SteepestSlant = 80;
    constexpr double MiddleOfGlyph = 0.4; // of the cell
    const Point start = pen.Position();
    const Point vector = style.characterVector;

    // The character vector has the height factor in it already.
    const bool stretched = style.widthFactor != 0 && style.heightFactor != 0;
    const Point cell = vector * (stretched ? style.widthFactor / style.heightFactor : 1);
    const double lean = std::tan(Radians(std::clamp(style.slant, -SteepestSlant, SteepestSlant)));
    const Frame glyphInCell = {{1 / StrokeGlyph::CapitalHeight, 0},
                               {0, 1 / StrokeGlyph::CapitalHeight},
                               {MiddleOfGlyph, 0}};
    Frame frame = Frame{Turned(cell, style.rotation),
                        Turned(LeftOf(vector) + vector * lean, style.rotation), start}
                      .After(glyphInCell);

    for (const char character : text) {
        const bool printable = character >= ' ' && character <= '~';
        for (const Contour& stroke : StrokeGlyphOf(printable ? character : U' ').strokes) {
            pen.MoveTo(frame(stroke.front()));
            for (std::size_t i = 1; i < stroke.size(); ++i)
                pen.DrawSolidTo(frame(stroke[i]));
        }
        frame.origin = frame.origin + cell;
    }
    pen.MoveTo(start +
               Point{StepAlong(vector.x), StepAlong(vector.y)} * static_cast<double>(text.size()));
}

} // namespace plugins::calcomp
