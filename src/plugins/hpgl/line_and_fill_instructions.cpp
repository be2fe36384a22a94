#include "plugins/hpgl/instructions.h"

#include <bit>

namespace plugins::hpgl {
namespace {

constexpr int PatternSize = 64;
constexpr int PclHatchings = 6;

/// `isInk(x, y)` counts y downwards.
template <class IsInk>
imaging::JuvPattern MakePattern(IsInk isInk)
{
    imaging::JuvPattern words{};
    for (int y = 0; y < PatternSize; ++y) {
        for (int x = 0; x < PatternSize; ++x) {
            // Within a word the lowest byte is leftmost, and within a byte the highest bit.
            if (isInk(x, y))
                words[2 * y + x / 32] |= 1u << (x % 32 ^ 7);
        }
    }
    return words;
}

/// Defines one of PCL's hatchings as a pattern, and returns the pattern's number.
int DefinePclHatching(Sheet& sheet, int hatching)
{
    sheet.DefinePattern(
        UserPatterns + hatching, MakePattern([hatching](int x, int y) {
            const auto onLine = [](int across) { return (across + PatternSize) % 32 < 3; };
            const bool level = onLine(y), upright = onLine(x), rising = onLine(x + y),
                       falling = onLine(x - y);
            const bool ink[PclHatchings] = {level,   upright,          rising,
                                            falling, level || upright, rising || falling};
            return ink[hatching - 1];
        }));
    return UserPatterns + hatching;
}

void LineType(Plotter& plotter, Scanner& in)
{
    constexpr int RestorePrevious = 99;
    LineAttributes& line = plotter.line;
    const auto type = in.Integer();
    if (!type) {
        if (line.type)
            line.previousType = std::exchange(line.type, std::nullopt);
    } else if (*type == RestorePrevious) {
        if (!line.type)
            line.type = line.previousType;
    } else if (std::abs(*type) <= LineAttributes::Types) {
        line.type = type;
        if (const auto period = in.Number(); period > 0)
            line.period = {*period, in.Integer().value_or(line.period.relative ? 0 : 1) == 0};
    }
}

void UserLineType(Plotter& plotter, Scanner& in)
{
    constexpr std::size_t MostShares = 20;
    const auto type = in.Integer();
    if (!type)
        return plotter.line.userPatterns.fill({});
    if (*type == 0 || std::abs(*type) > LineAttributes::Types)
        return;
    std::vector<double> shares;
    for (auto share = in.Number(); share >= 0 && shares.size() < MostShares; share = in.Number())
        shares.push_back(*share);
    if (std::ranges::all_of(shares, [](double share) { return share == 0; }))
        shares.clear();
    plotter.line.userPatterns[std::abs(*type) - 1] = std::move(shares);
}

void LineAttribute(Plotter& plotter, Scanner& in)
{
    enum Kind { Ends = 1, Joins, MitreLimit };
    LineShape& shape = plotter.line.shape;
    auto pair = in.Pair();
    if (!pair)
        shape = {};
    for (; pair; pair = in.Pair()) {
        const int kind = static_cast<int>(pair->x);
        const int value = static_cast<int>(pair->y);
        if (kind == Ends && value >= 1 && value <= static_cast<int>(LineEnd::Round))
            shape.end = LineEnd(value);
        else if (kind == Joins && value >= 1 && value <= static_cast<int>(LineJoin::None))
            shape.join = LineJoin(value);
        else if (kind == MitreLimit)
            shape.mitreLimit = std::max(pair->y, 1.0);
    }
}

void ReadHatchLines(const Plotter& plotter, Scanner& in, FillAttributes::Lines& lines)
{
    if (const auto spacing = in.Number())
        lines.spacing = std::abs(*spacing) * Length(plotter.coordinates.User().xAxis);
    lines.angle = in.Number().value_or(lines.angle);
}

void FillType(Plotter& plotter, Scanner& in)
{
    FillAttributes& fill = plotter.fill;
    fill.type = FillKind(in.Integer().value_or(static_cast<int>(FillKind::Solid)));
    switch (fill.type) {
    case FillKind::Hatched: return ReadHatchLines(plotter, in, fill.hatch);
    case FillKind::CrossHatched: return ReadHatchLines(plotter, in, fill.crossHatch);
    case FillKind::Shaded: fill.shade = in.Integer().value_or(fill.shade); return;
    case FillKind::UserDefined: fill.userPattern = in.Integer().value_or(fill.userPattern); return;
    case FillKind::PclHatched:
        fill.pclHatch = std::clamp(in.Integer().value_or(fill.pclHatch), 1, PclHatchings);
        DefinePclHatching(plotter.sheet, fill.pclHatch);
        return;
    default: return;
    }
}

/// The stored patterns repeat every 64 dots, so a cell is stretched to the nearest power of two.
void RasterFill(Plotter& plotter, Scanner& in)
{
    constexpr int LargestCell = 255;
    const auto number = in.Integer();
    const int width = in.Integer().value_or(0);
    const int height = in.Integer().value_or(0);
    const auto solid = MakePattern([](int, int) { return true; });
    if (!number) {
        for (int each = 1; each <= UserPatterns; ++each)
            plotter.sheet.DefinePattern(each, solid);
        return;
    }
    if (*number < 1 || *number > UserPatterns)
        return;
    if (std::min(width, height) < 1 || std::max(width, height) > LargestCell)
        return plotter.sheet.DefinePattern(*number, solid);

    std::vector<bool> cell(width * height);
    for (std::size_t i = 0; i < cell.size(); ++i)
        cell[i] = in.Integer().value_or(0) != 0;
    const auto sample = [](int position, int size) {
        const int period =
            std::min<int>(std::bit_floor(static_cast<unsigned>(size + size / 3)), PatternSize);
        return position % period * size / period;
    };
    plotter.sheet.DefinePattern(*number, MakePattern([&](int x, int y) -> bool {
        return cell[sample(y, height) * width + sample(x, width)];
    }));
}

void AnchorCorner(Plotter& plotter, Scanner& in)
{
    const auto pair = in.Pair();
    plotter.fill.anchor = pair ? std::optional(plotter.coordinates.User()(*pair)) : std::nullopt;
}

void ScreenedVectors(Plotter& plotter, Scanner& in)
{
    enum Kind { Shaded = 1, UserDefined = 2, PclHatched = 21 };
    const int kind = in.Integer().value_or(0);
    const auto option = in.Integer();
    Screen& screen = plotter.line.screen;
    if (kind == Shaded)
        screen = ShadeScreen(option.value_or(50));
    else if (kind == UserDefined)
        screen = PatternScreen(plotter.sheet, option.value_or(1));
    else if (kind == PclHatched)
        screen = PatternScreen(
            plotter.sheet,
            DefinePclHatching(plotter.sheet, std::clamp(option.value_or(1), 1, PclHatchings)));
    else
        screen = {};
}

void Transparency(Plotter& plotter, Scanner& in)
{
    plotter.line.transparent = in.Integer() != 0;
}

void MergeControl(Plotter& plotter, Scanner& in)
{
    plotter.line.merge = in.Integer() == 1;
}

void SymbolMode(Plotter& plotter, Scanner& in)
{
    const bool printable = static_cast<unsigned char>(in.Peek()) > ' ' && in.Peek() != ';';
    plotter.line.symbol = printable ? std::optional(in.Take()) : std::nullopt;
}

constexpr Instruction Instructions[] = {
    {"LT", LineType},     {"UL", UserLineType}, {"LA", LineAttribute},   {"FT", FillType},
    {"RF", RasterFill},   {"AC", AnchorCorner}, {"SV", ScreenedVectors}, {"TR", Transparency},
    {"MC", MergeControl}, {"SM", SymbolMode},
};

} // namespace

std::span<const Instruction> LineAndFillInstructions()
{
    return Instructions;
}

} // namespace plugins::hpgl
