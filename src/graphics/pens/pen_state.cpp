#include "graphics/pens/pen_state.h"

#include "graphics/pens/screens.h"

namespace graphics {
namespace {

using records::PenMapping;
using records::PenTransparency;

constexpr std::uint16_t AllPens = 256;

constexpr FillValue FirstTableValue = 16;
constexpr FillValue FirstLevelValue = 256;

enum Effect {
    AllTransparent = 1,
    WhiteTransparent = 2,
    WhiteOpaque = 3,
    ScreenByValue = 240,
    FillByValue = 241,
    ScreenByPattern = 242,
    FillByPattern = 243,
    ScreenByLevel = 244,
    FillByLevel = 245,
};

/// Pattern numbers below 32 are shades; they fold onto the Block patterns from both ends.
int TableEntryOf(FillValue value)
{
    const int number = value - FirstTableValue;
    if (number == SolidPattern || number == EmptyPattern || number >= FirstBlockPattern)
        return number;
    return number < EmptyPattern ? FirstBlockPattern + number : 2 * FirstBlockPattern - number;
}

} // namespace

PenState::PenState(const PenTable& table, const RenderOptions& options, Surface surface,
                   std::int64_t scale)
    : table_(table),
      patterns_(options.patterns),
      oldDither_(options.oldDither),
      enginePens_(options.enginePens),
      minimumWidth_(surface == Surface::Bands ? std::max(options.minimumWidth, 1) : 1),
      surface_(surface),
      scale_(scale)
{}

void PenState::SelectPen(std::uint16_t pen)
{
    current_ = std::uint8_t(pen);
}

void PenState::SetColour(std::uint16_t pen, Colour colour)
{
    if (!table_.Has(PenMapping::Colours) ||
        (surface_ == Surface::Bands && !table_.Has(PenMapping::ColoursToPatterns)))
        return;
    if (pen == AllPens) {
        for (Pen& each : table_.pens)
            each.colour = colour & White;
    } else if (pen < AllPens) {
        table_.pens[pen].colour = colour & White;
    }
}

void PenState::SetWidth(std::uint16_t pen, int width)
{
    if (!table_.Has(PenMapping::Widths))
        return;
    if (pen == AllPens || (pen == 0 && enginePens_)) {
        for (Pen& each : table_.pens)
            each.width = width;
    } else if (pen < AllPens) {
        table_.pens[pen].width = width;
    }
}

void PenState::SetEffect(std::uint16_t pen, std::uint16_t effect)
{
    const int code = effect & 0xFF;
    const int parameter = effect >> 8;
    const bool bands = surface_ == Surface::Bands;

    const auto setScreen = [&](int value) {
        if (table_.Has(PenMapping::Screening))
            screenValue_ = FillValue(value);
    };
    const auto setFill = [&](int value) {
        if (!table_.Has(PenMapping::Fills))
            return;
        fillValue_ = FillValue(value);
        secondPattern_ =
            pen == AllPens || (pen == 0 && enginePens_ && bands) ? current_ : std::uint8_t(pen);
    };
    const int level =
        oldDither_ && !bands ? FirstTableValue + parameter / 8 : FirstLevelValue + parameter;

    switch (code) {
    case ScreenByValue: setScreen(parameter); break;
    case ScreenByPattern:
        setScreen(parameter == 0 && bands ? 0 : FirstTableValue + parameter);
        break;
    case ScreenByLevel:
        // Level 0 switches the screen off; an old pattern of level 0 is still a pattern.
        setScreen(level == FirstLevelValue ? 0 : level);
        break;
    case FillByValue: setFill(parameter); break;
    case FillByPattern: setFill(FirstTableValue + parameter); break;
    case FillByLevel: setFill(level); break;
    default: SetMergeMode(code); break;
    }
}

void PenState::SetMergeMode(int code)
{
    if (!table_.Has(PenMapping::Transparency))
        return;
    opaqueBlend_ = code == WhiteOpaque;
    const bool byColour = surface_ == Surface::Device && table_.fromPenSet;
    for (Pen& pen : table_.pens) {
        const bool white = pen.colour == White;
        const bool transparent = code == AllTransparent ||
                                 (byColour && code == WhiteOpaque && !white) ||
                                 (byColour && code == WhiteTransparent && white && !enginePens_);
        pen.transparency = transparent ? PenTransparency::Transparent : PenTransparency::Opaque;
    }
}

void PenState::StorePattern(std::uint16_t slot, const Mask& mask)
{
    downloads_[std::min<std::size_t>(slot, downloads_.size() - 1)] = mask;
}

int PenState::Width() const
{
    constexpr int fractionBits = 16;
    constexpr int justUnderHalf = 0x7FFF;
    const int stored = Current().width;
    std::int64_t width = stored;
    if (!table_.fromPenSet) {
        if (surface_ == Surface::Bands)
            width = std::max<std::int64_t>(stored * scale_ >> fractionBits, minimumWidth_);
    } else {
        // A pen that the set leaves at 0 still gets the set's least width; only a set whose
        // least width is 0 as well can switch a pen off.
        if (table_.scaleWidths)
            width = (stored * scale_ + justUnderHalf) >> fractionBits;
        width =
            std::max<std::int64_t>(std::min<std::int64_t>(width, table_.maxWidth), table_.minWidth);
        if (stored != 0)
            width = std::max<std::int64_t>(width, minimumWidth_);
    }
    return int(std::clamp<std::int64_t>(width, 0, MaxLineWidth));
}

LineEnd PenState::End() const
{
    switch (Current().shape) {
    case records::PenShape::Round: return LineEnd::Round;
    case records::PenShape::Square: return LineEnd::Square;
    default: return LineEnd::Flat;
    }
}

bool PenState::IsOpaque() const
{
    const PenTransparency mode = Current().transparency;
    return table_.fromPenSet &&
           (mode == PenTransparency::Opaque || mode == PenTransparency::ExclusiveOr);
}

FillRule PenState::Rule() const
{
    return table_.Has(PenMapping::AlternateFill) ? FillRule::EvenOdd : FillRule::NonZero;
}

bool PenState::TakesPatternFromColour() const
{
    return surface_ == Surface::Bands && table_.Has(PenMapping::ColoursToPatterns);
}

Mask PenState::TableMask(int entry) const
{
    if (!patterns_ && entry == SolidPattern)
        return {}; // spares most drawings the building of the table
    return MaskOf((patterns_ ? *patterns_ : BuiltInPatterns()).Patterns[entry]);
}

Mask PenState::PenMask() const
{
    if (!table_.fromPenSet)
        return {};
    if (!TakesPatternFromColour())
        return TableMask(Current().pattern);
    if (oldDither_)
        return TableMask(BlockPatternOf(Current().colour));
    return ScreenMask(255 - GreyHundredths(Current().colour) / 100, false);
}

std::optional<Mask> PenState::FlatLineMask() const
{
    const int pattern = Current().pattern;
    if (!table_.fromPenSet || TakesPatternFromColour() || pattern < FirstActivePattern ||
        pattern >= FirstActivePattern + ActivePatternCount)
        return std::nullopt;
    return TableMask(pattern + ActivePatternCount);
}

Mask PenState::LineMask() const
{
    if (screenValue_ == 0)
        return PenMask();
    if (screenValue_ < FirstTableValue)
        return downloads_[screenValue_];
    if (screenValue_ < FirstLevelValue)
        return TableMask(TableEntryOf(screenValue_));
    const int limit =
        table_.Has(PenMapping::ColoursToPatterns) ? DarknessOf(Current().colour) : 255;
    return ScreenMask(std::min(screenValue_ - FirstLevelValue, limit), oldDither_);
}

Mask PenState::FillMask() const
{
    if (fillValue_ == 0)
        return PenMask();
    if (fillValue_ < FirstTableValue)
        return downloads_[fillValue_];
    if (fillValue_ >= FirstLevelValue)
        return ScreenMask(std::min(fillValue_ - FirstLevelValue, DarknessOf(Current().colour)),
                          oldDither_);

    const Mask pattern = TableMask(TableEntryOf(fillValue_));
    if (secondPattern_ == 0)
        return pattern;
    return pattern.Intersected(
        table_.Has(PenMapping::ColoursToPatterns) ? PenMask() : TableMask(secondPattern_));
}

std::optional<Mask> PenState::SparedByFill() const
{
    if (!opaqueBlend_ || !IsOpaque() || fillValue_ < FirstLevelValue || oldDither_)
        return std::nullopt;
    // The white that the fill's own screen adds to the pen's tone does not cover.
    return ScreenMask(DarknessOf(Current().colour), false)
        .Intersected(ScreenMask(fillValue_ - FirstLevelValue, false).Inverted());
}

} // namespace graphics
