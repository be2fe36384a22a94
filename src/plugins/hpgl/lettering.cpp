#include "plugins/hpgl/lettering.h"

#include "plugins/hpgl/symbol_sets.h"

namespace plugins::hpgl {
namespace {

// The character cell, in widths and heights of a capital.
constexpr double CellWidthOfCapital = 1.5;
constexpr double CellHeightOfCapital = 2;

constexpr char Backspace = '\b';
constexpr char ShiftOut = '\x0E';
constexpr char ShiftIn = '\x0F';

} // namespace

Lettering::Lettering(Plotter& plotter) : plotter_(plotter), label_(plotter.label)
{
    plotter_.FinishLines();
    Point direction = label_.direction;
    if (const Point span = plotter_.coordinates.Span(); label_.relativeDirection)
        direction = {direction.x * span.x, direction.y * span.y};
    along_ = Unit(plotter_.coordinates.Plotter().Vector(direction));
}

void Lettering::Label(std::string_view text)
{
    if (!plotter_.carriageReturn)
        plotter_.carriageReturn = plotter_.Position();
    for (;;) {
        const auto end = text.find('\r');
        WriteLine(text.substr(0, end));
        if (end == std::string_view::npos)
            return;
        plotter_.JumpTo(*plotter_.carriageReturn);
        text.remove_prefix(end + 1);
    }
}

void Lettering::Symbol(char character)
{
    Draw(GlyphOf(character), plotter_.Position() - CapitalAt({}).Vector({0.5, 0.5}));
}

void Lettering::UserCharacter(std::span<const Contour> strokes)
{
    DrawStrokes(strokes, CapitalAt(plotter_.Position()).After({{1.0 / 4, 0}, {0, 1.0 / 8}}));
    Move(1, 0);
}

void Lettering::Move(double cells, double lines)
{
    const Point down = LineFeed() * -lines;
    plotter_.carriageReturn = plotter_.carriageReturn.value_or(plotter_.Position()) + down;
    plotter_.JumpTo(plotter_.Position() + Advance(StrokeGlyphOf(U' ')) * cells + down);
}

void Lettering::NewLine()
{
    plotter_.JumpTo(plotter_.carriageReturn.value_or(plotter_.Position()));
    Move(0, -1);
}

const Font& Lettering::CurrentFont() const
{
    return label_.useAlternate ? label_.alternate : label_.standard;
}

Frame Lettering::CapitalAt(Point corner) const
{
    constexpr double CapitalOfPointSize = 2.0 / 3;
    constexpr double ItalicSlant = 0.25;
    constexpr double Inch = imaging::JuvUnitsPerInch;
    const Font& font = CurrentFont();

    Point size;
    if (label_.size && label_.relativeSize) {
        const Point percent =
            plotter_.coordinates.Span() * (plotter_.coordinates.DotsPerUnit() / 100);
        size = {label_.size->x * percent.x, label_.size->y * percent.y};
    } else if (label_.size) {
        size = *label_.size * Millimetres(10);
    } else if (font.proportional) {
        size.y = font.height / 72 * Inch * CapitalOfPointSize;
        size.x = size.y * StrokeGlyph::CapitalWidth / StrokeGlyph::CapitalHeight;
    } else {
        size = {Inch / font.pitch / CellWidthOfCapital,
                font.height / 72 * Inch * CapitalOfPointSize};
    }
    const double slant = label_.slant + (font.italic ? ItalicSlant : 0);
    return {along_ * size.x, (LeftOf(along_) + along_ * slant) * size.y, corner};
}

const StrokeGlyph& Lettering::GlyphOf(char byte) const
{
    const bool control = static_cast<unsigned char>(byte) <= ' ' || byte == '\x7F';
    return StrokeGlyphOf(control ? U' ' : CharacterOf(byte, CurrentFont().symbolSet));
}

double Lettering::CellWidth(const StrokeGlyph& glyph) const
{
    return CurrentFont().proportional ? glyph.advance / StrokeGlyph::CapitalWidth
                                      : CellWidthOfCapital;
}

Point Lettering::Advance(const StrokeGlyph& glyph) const
{
    const Frame capital = CapitalAt({});
    const Point up = LeftOf(along_) * Cross(along_, capital.yAxis);
    const Point across = capital.xAxis * CellWidth(glyph);
    const Point down = up * -CellWidthOfCapital;
    const Point steps[] = {across, down, -across, -down};
    return steps[label_.path] * (1 + label_.extraSpace.x);
}

Point Lettering::LineFeed() const
{
    const Frame capital = CapitalAt({});
    const Point down = LeftOf(along_) * (Cross(along_, capital.yAxis) * -CellHeightOfCapital);
    const Point back = capital.xAxis * -CellHeightOfCapital;
    const Point steps[] = {down, back, -down, -back};
    return steps[label_.path] * ((1 + label_.extraSpace.y) * (label_.reverseLineFeed ? -1 : 1));
}

Point Lettering::OriginOffset(std::string_view line)
{
    constexpr int PclOrigin = 21;
    if (label_.origin == 1 || label_.origin == PclOrigin)
        return {};

    const bool alternate = label_.useAlternate;
    Point last;
    Point next;
    for (const char byte : line) {
        if (const Point after = Step(byte, next, false); after != next)
            last = std::exchange(next, after);
    }
    label_.useAlternate = alternate;

    // The box round the line, in widths and heights of a capital.
    Frame upright = CapitalAt({});
    upright.yAxis = LeftOf(along_) * Cross(along_, upright.yAxis);
    if (Cross(upright.xAxis, upright.yAxis) == 0)
        return {};
    Box box = Box::Spanning({}, upright.Source(last));
    box.high = box.high + Point{1, 1};
    if (label_.origin > 10)
        box = {box.low - Point{0.5, 0.5}, box.high + Point{0.5, 0.5}};

    const int place = label_.origin % 10 - 1;
    return -upright.Vector({std::lerp(box.low.x, box.high.x, place / 3 / 2.0),
                            std::lerp(box.low.y, box.high.y, place % 3 / 2.0)});
}

void Lettering::WriteLine(std::string_view line)
{
    const Point offset = OriginOffset(line);
    Point at = plotter_.Position() + offset;
    for (const char byte : line) {
        if (byte == '\n' && !label_.printControls) {
            at = at + LineFeed();
            *plotter_.carriageReturn = *plotter_.carriageReturn + LineFeed();
        } else {
            at = Step(byte, at, true);
        }
    }
    // A following label joins a left-aligned one; any other leaves the pen at its anchor.
    const bool leftAligned = label_.origin % 10 <= 3;
    plotter_.JumpTo(leftAligned ? at - offset : *plotter_.carriageReturn);
}

Point Lettering::Step(char byte, Point at, bool draw)
{
    const StrokeGlyph& glyph = GlyphOf(byte);
    if (static_cast<unsigned char>(byte) >= ' ' || label_.printControls) {
        if (draw)
            Draw(glyph, at);
        return at + Advance(glyph);
    }
    if (byte == ShiftOut || byte == ShiftIn)
        label_.useAlternate = byte == ShiftOut;
    return byte == Backspace ? at - Advance(glyph) : byte == '\t' ? at + Advance(glyph) : at;
}

void Lettering::Draw(const StrokeGlyph& glyph, Point corner)
{
    // With fixed spacing the widest letters are squeezed, so that they do not touch.
    constexpr double WidestInCell = 16;
    const bool proportional = CurrentFont().proportional;
    const double squeeze = proportional ? 1 : WidestInCell / std::max(glyph.width, WidestInCell);
    const double middle = proportional ? (CellWidth(glyph) - (CellWidthOfCapital - 1)) / 2 : 0.5;
    DrawStrokes(glyph.strokes, CapitalAt(corner).After({{squeeze / StrokeGlyph::CapitalWidth, 0},
                                                        {0, 1 / StrokeGlyph::CapitalHeight},
                                                        {middle, 0}}));
}

void Lettering::DrawStrokes(std::span<const Contour> strokes, const Frame& frame)
{
    // A pen that is too wide for the letters would blot them.
    constexpr double HeightsToAStroke = 6;
    Ink ink = plotter_.CurrentInk();
    ink.width = std::fmin(ink.width, Length(CapitalAt({}).yAxis) / HeightsToAStroke);
    plotter_.sheet.SetInk(ink);
    for (const Contour& stroke : strokes) {
        for (std::size_t i = 1; i < stroke.size(); ++i)
            plotter_.sheet.Line(frame(stroke[i - 1]), frame(stroke[i]));
    }
}

} // namespace plugins::hpgl
