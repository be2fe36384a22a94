#include "graphics/rolls/fold_orientation.h"

#include "records/image.h"

#include <algorithm>
#include <array>

namespace graphics {
namespace {

using records::Alignment;

constexpr int SmallSide = 4800;
constexpr SheetSize SmallestA0{13181, 18645};
constexpr SheetSize SmallestRollOver{13228, 16004};

constexpr Alignment Keep = Alignment::None;
constexpr Alignment TopBottom = Alignment::Top | Alignment::Bottom;
constexpr Alignment LeftRight = Alignment::Left | Alignment::Right;
constexpr Alignment Both = TopBottom | LeftRight;

/// What a step makes of a drawing in one rotation.
struct Turn {
    int rotation;
    Alignment swapped; ///< The pairs of edges that change places.
    int noted;         ///< The rotation that goes into the situation, or 0.
};

/// For drawings at 0, 90, 180 and 270 degrees.
using Turns = std::array<Turn, 4>;

Turns TurnsOf(FoldStep step)
{
    switch (step) {
    case FoldStep::KjelmarRollOver:
        return {{{0, Keep, 0}, {90, TopBottom, 90}, {180, Keep, 180}, {270, TopBottom, 90}}};
    case FoldStep::KjelmarAuto:
    case FoldStep::KjelmarA4:
        return {{{90, Both, 90}, {180, Keep, 180}, {270, Both, 270}, {0, Keep, 0}}};
    case FoldStep::KjelmarPortrait:
        return {{{90, Both, 0}, {0, Both, 0}, {270, Both, 0}, {180, Both, 0}}};
    case FoldStep::AfnorA0: return {{{180, Both, 0}, {270, Keep, 0}, {0, Both, 0}, {90, Keep, 0}}};
    case FoldStep::DinAfnorAuto:
        return {{{270, Keep, 270}, {0, LeftRight, 0}, {90, Keep, 90}, {180, LeftRight, 180}}};
    case FoldStep::DinAfnorRollOver:
        return {{{180, Both, 180}, {270, LeftRight, 270}, {0, Both, 0}, {90, LeftRight, 90}}};
    case FoldStep::DinA4: break;
    }
    return {{{270, Keep, 270}, {0, Both, 0}, {90, Keep, 90}, {180, Both, 180}}};
}

void ApplyTurn(const Turns& turns, records::StoredImage& drawing, FoldSituation& situation)
{
    const Turn& turn = turns[drawing.Rotation() / 90];
    drawing.SetRotation(turn.rotation);
    for (const Alignment pair : {TopBottom, LeftRight}) {
        const Alignment edge = drawing.Alignment & pair;
        if (HasAny(turn.swapped, pair) && edge != Alignment::None && edge != pair)
            drawing.Alignment = (drawing.Alignment & ~pair) | (pair & ~edge);
    }
    situation.at90 |= turn.noted == 90;
    situation.at180 |= turn.noted == 180;
    situation.at270 |= turn.noted == 270;
}

bool IsRollOver(FoldStep step)
{
    return step == FoldStep::KjelmarRollOver || step == FoldStep::DinAfnorRollOver;
}

FoldStep ChooseStep(FoldConvention convention, bool portrait, SheetSize paper, bool overlong)
{
    using enum FoldStep;
    if (convention == FoldConvention::Afnor) {
        const auto [shorter, longer] = std::minmax(paper.across, paper.along);
        if (shorter >= SmallestA0.across && longer >= SmallestA0.along)
            return AfnorA0;
        return overlong ? DinAfnorRollOver : DinAfnorAuto;
    }
    const bool din = convention == FoldConvention::Din;
    if (portrait)
        return din ? DinAfnorAuto : KjelmarPortrait;
    if (IsSmallSheet(paper))
        return din ? DinA4 : KjelmarA4;
    if (overlong)
        return din ? DinAfnorRollOver : KjelmarRollOver;
    return din ? DinAfnorAuto : KjelmarAuto;
}

} // namespace

std::optional<FoldOrientation> OrientForFolding(records::Image& drawing, SheetSize& size,
                                                const records::FoldSettings& fold,
                                                WidestRolls widest)
{
    using enum FoldConvention;
    const auto convention = static_cast<FoldConvention>(fold.FoldMethod);
    if (convention != Din && convention != Kjelmar && convention != Afnor)
        return std::nullopt;
    const bool afnor = convention == Afnor;
    const bool portrait = fold.FoldOrientation != 0;
    const SheetSize paper{drawing.PaperWidth, drawing.PaperHeight};
    const FoldStep step = ChooseStep(convention, portrait, paper, widest.orEmpty < size.along);

    const FoldSituation situation{
        .convention = convention,
        .rollOver = afnor ? widest.loaded < size.along : IsRollOver(step),
        .a0 = step == FoldStep::AfnorA0,
        .automatic = step == FoldStep::KjelmarAuto || (afnor && step == FoldStep::DinAfnorAuto),
        .at270 = convention == Din && !portrait && step == FoldStep::DinAfnorAuto,
    };
    FoldOrientation result{step, situation, convention,
                           situation.a0 || (!afnor && IsRollOver(step)) ? 1 : 2};
    if (IsRollOver(step))
        result.folderConvention = Afnor;
    else if (afnor && situation.automatic && paper.across > SmallestRollOver.across)
        result.folderConvention = Din;
    ApplyFoldStep(step, drawing, size, widest.orEmpty, result.situation);
    return result;
}

void ApplyFoldStep(FoldStep step, records::Image& drawing, SheetSize& size, int widestRoll,
                   FoldSituation& situation)
{
    const Turns turns = TurnsOf(step);
    ApplyTurn(turns, drawing, situation);
    for (const auto& member : drawing.Members())
        ApplyTurn(turns, *member, situation);

    if (!IsRollOver(step)) {
        if (step != FoldStep::AfnorA0)
            size = size.Turned();
    } else if (widestRoll >= SmallestRollOver.across) {
        if (drawing.PaperWidth < SmallestRollOver.across)
            size.across = drawing.PaperWidth = SmallestRollOver.across;
        if (drawing.PaperHeight < SmallestRollOver.along)
            size.along = drawing.PaperHeight = SmallestRollOver.along;
    }
}

bool IsShortSheet(SheetSize size)
{
    // Each roll's width, and the shortest sheet from it that is not short.
    constexpr SheetSize Limits[] = {
        {6624, 5608}, {9376, 7948}, {12000, 11228}, {13248, 11228}, {14400, 11520}};
    return std::ranges::any_of(Limits, [&](SheetSize limit) {
        return size.across == limit.across && size.along < limit.along;
    });
}

bool IsSmallSheet(SheetSize size)
{
    return size.across <= SmallSide && size.along <= SmallSide;
}

} // namespace graphics
