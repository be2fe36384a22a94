#include "plugins/hpgl/instructions.h"
#include "plugins/hpgl/lettering.h"
#include "plugins/hpgl/symbol_sets.h"

namespace plugins::hpgl {
namespace {

std::string ReadLabel(const LabelAttributes& label, Scanner& in)
{
    std::string text(in.TakeThrough(label.terminator));
    if (label.printTerminator)
        text += label.terminator;
    return text;
}

void Label(Plotter& plotter, Scanner& in)
{
    Lettering(plotter).Label(ReadLabel(plotter.label, in));
}

void BufferLabel(Plotter& plotter, Scanner& in)
{
    plotter.label.buffered = ReadLabel(plotter.label, in);
}

void PrintBuffer(Plotter& plotter, Scanner&)
{
    Lettering(plotter).Label(plotter.label.buffered);
}

void DefineTerminator(Plotter& plotter, Scanner& in)
{
    const char byte = in.Peek();
    const bool given = byte != ';' && byte != '\0' && byte != '\n' && byte != Escape;
    plotter.label.terminator = given ? in.Take() : LabelAttributes().terminator;
    plotter.label.printTerminator = given && in.Integer() == 0;
}

template <Font LabelAttributes::*Which>
void DefineFont(Plotter& plotter, Scanner& in)
{
    enum Kind { SymbolSet = 1, Spacing, Pitch, Height, Posture };
    Font& font = plotter.label.*Which;
    auto pair = in.Pair();
    if (!pair)
        font = {};
    for (; pair; pair = in.Pair()) {
        const double value = pair->y;
        switch (static_cast<int>(pair->x)) {
        case SymbolSet: font.symbolSet = static_cast<int>(value); break;
        case Spacing: font.proportional = value != 0; break;
        case Pitch: font.pitch = value > 0 ? value : font.pitch; break;
        case Height: font.height = value > 0 ? value : font.height; break;
        case Posture: font.italic = value != 0; break;
        default: break; // there is one typeface, in one weight
        }
    }
}

template <Font LabelAttributes::*Which>
void DesignateSet(Plotter& plotter, Scanner& in)
{
    (plotter.label.*Which).symbolSet = SymbolSetOfCharacterSet(in.Integer().value_or(0));
}

template <bool Alternate>
void SelectFont(Plotter& plotter, Scanner&)
{
    plotter.label.useAlternate = Alternate;
}

void AbsoluteSize(Plotter& plotter, Scanner& in)
{
    plotter.label.size = in.Pair();
    plotter.label.relativeSize = false;
}

void RelativeSize(Plotter& plotter, Scanner& in)
{
    plotter.label.size = in.Pair().value_or(Point{0.75, 1.5});
    plotter.label.relativeSize = true;
}

void Slant(Plotter& plotter, Scanner& in)
{
    plotter.label.slant = in.Number().value_or(0);
}

template <bool Relative>
void Direction(Plotter& plotter, Scanner& in)
{
    const Point direction = in.Pair().value_or(Point{1, 0});
    if (direction == Point{})
        return;
    plotter.label.direction = direction;
    plotter.label.relativeDirection = Relative;
    plotter.carriageReturn.reset();
}

void TextPath(Plotter& plotter, Scanner& in)
{
    plotter.label.path = in.Integer().value_or(0) & 3;
    plotter.label.reverseLineFeed = in.Integer() == 1;
    plotter.carriageReturn.reset();
}

void LabelOrigin(Plotter& plotter, Scanner& in)
{
    if (const int origin = in.Integer().value_or(1);
        origin >= 1 && origin <= 21 && origin % 10 != 0) {
        plotter.label.origin = origin;
        plotter.carriageReturn.reset();
    }
}

void CharacterPlot(Plotter& plotter, Scanner& in)
{
    if (const auto pair = in.Pair())
        Lettering(plotter).Move(pair->x, pair->y);
    else
        Lettering(plotter).NewLine();
}

void ExtraSpace(Plotter& plotter, Scanner& in)
{
    plotter.label.extraSpace = {in.Number().value_or(0), in.Number().value_or(0)};
}

void TransparentData(Plotter& plotter, Scanner& in)
{
    plotter.label.printControls = in.Integer() == 1;
}

/// Steps on the character grid, among which 99 lowers the pen and -99 lifts it.
void UserCharacter(Plotter& plotter, Scanner& in)
{
    constexpr double PenControl = 99;
    std::vector<Contour> strokes;
    Point at;
    bool down = false;
    while (const auto value = in.Number()) {
        if (std::abs(*value) >= PenControl) {
            down = *value > 0;
            strokes.push_back({at});
        } else {
            at = at + Point{*value, in.Number().value_or(0)};
            if (down)
                strokes.back().push_back(at);
        }
    }
    Lettering(plotter).UserCharacter(strokes);
}

constexpr Instruction Instructions[] = {
    {"LB", Label},
    {"BL", BufferLabel},
    {"PB", PrintBuffer},
    {"DT", DefineTerminator},
    {"SD", DefineFont<&LabelAttributes::standard>},
    {"AD", DefineFont<&LabelAttributes::alternate>},
    {"CS", DesignateSet<&LabelAttributes::standard>},
    {"CA", DesignateSet<&LabelAttributes::alternate>},
    {"SS", SelectFont<false>},
    {"SA", SelectFont<true>},
    {"SI", AbsoluteSize},
    {"SR", RelativeSize},
    {"SL", Slant},
    {"DI", Direction<false>},
    {"DR", Direction<true>},
    {"DV", TextPath},
    {"LO", LabelOrigin},
    {"CP", CharacterPlot},
    {"ES", ExtraSpace},
    {"TD", TransparentData},
    {"UC", UserCharacter},
};

} // namespace

std::span<const Instruction> LabelInstructions()
{
    return Instructions;
}

} // namespace plugins::hpgl
