#include "graphics/rolls/fold_offsets.h"

#include "records/stored_image.h"

namespace graphics {
namespace {

// Sides of sheets, in dots.
constexpr int Mm297 = 4677;
constexpr int Mm420 = 6614;
constexpr int Mm594 = 9354;
constexpr int Mm840 = 13228;
constexpr int Mm841 = 13244;
constexpr int Mm891 = 14032;
constexpr int Mm1189 = 18724;
constexpr int Mm1260 = 19840;
constexpr int Mm1783 = 28080;
// The same sides as some paper tables round them.
constexpr int Mm297Low = 4676;
constexpr int Mm420Low = 6612;
constexpr int Mm594Low = 9352;
// Widths of rolls.
constexpr int A2Roll = 6624;
constexpr int A1Roll = 9376;
constexpr int Inch36 = 14400;
// Lengths that only longer sheets than A4, A0 and twice A0 exceed.
constexpr int AboveA4 = 4700;
constexpr int AboveA0 = 19000;
constexpr int AboveLongA0 = 28000;

struct Offset {
    int x;
    int y;

    Offset Exchanged() const { return {y, x}; }
};

void Store(Offset offset, records::StoredImage& drawing)
{
    drawing.XOffset = offset.x;
    drawing.YOffset = offset.y;
}

/// The terms in which the rules are written, and the rules.
class OffsetRules {
public:
    OffsetRules(const records::StoredImage& drawing, const FoldedSheet& sheet)
        : fold(sheet.situation),
          x(drawing.XOffset),
          y(drawing.YOffset),
          p(drawing.ExtentTop - x),
          q(y + 2 * drawing.ExtentLeft),
          width(sheet.size.across),
          length(sheet.size.along),
          paperLength(drawing.PaperHeight),
          roll(sheet.rollWidth),
          now(drawing.Rotation()),
          before(sheet.rotationBefore)
    {}

    Offset ForRoll() const
    {
        const bool afnor = fold.convention == FoldConvention::Afnor;
        if (now == 270)
            return afnor ? ForRollAfnorAt270() : Offset{-x, y};

        Offset result{p, -q};
        if (afnor && fold.rollOver && length != Mm1260)
            result = length == Mm891 ? Offset{p, roll + q - length} : Offset{q, roll - p - length};
        if (now == 180)
            result = result.Exchanged();
        if (now == 90 || (now == 0 && Is(Mm420, Mm594)))
            return {result.x, -result.y};
        return now == 180 && Is(Mm420, Mm594) ? Offset{result.y, -result.x} : result;
    }

    Offset ByConvention() const
    {
        switch (fold.convention) {
        case FoldConvention::Afnor: return fold.automatic ? AfnorAutomatic() : AfnorFixed();
        case FoldConvention::Kjelmar: return Kjelmar();
        case FoldConvention::Din: return Din();
        }
        return {p, -q};
    }

private:
    static bool HasQuarterTurn(int rotation) { return rotation % 180 != 0; }
    bool Is(int a, int b) const { return width == a && length == b; }

    Offset ForRollAfnorAt270() const
    {
        if (length > AboveA0)
            return width == Mm594Low || width == Mm297Low ? Offset{-x, y} : Offset{y, x};
        if (length == Mm891)
            return fold.rollOver ? Offset{y, roll - length + x} : Offset{-x, y};
        if (length == Mm841)
            return {-x, y};
        return {-x, fold.rollOver ? roll - y - length : -y};
    }

    Offset AfnorFixed() const
    {
        if (!fold.at90 && !fold.at180 && !HasQuarterTurn(before)) {
            if (before == 180 || (width == Mm1189 && paperLength == Inch36))
                return {-q, p};
            return {-p, q};
        }
        if (now == 90 && before == 270)
            return fold.a0 || fold.rollOver || Is(Mm840, Mm1260) ? Offset{-q, p} : Offset{-p, q};
        if (fold.a0 && !Is(Mm841, Mm1189))
            return {-q, p};
        if (!fold.a0 && length != Mm1260)
            return {p, -q};
        return now == 270 && before == 90 ? Offset{-q, p} : Offset{p, q};
    }

    Offset AfnorAutomatic() const
    {
        const bool fillsA1Roll = roll == A1Roll && length == Mm594;
        if (fold.at90) {
            if (fold.shortSheet)
                return {q, p};
            return Is(Mm420, Mm297) || Is(Mm297, Mm420) ? Offset{p, q} : Offset{q, -p};
        }
        if (fold.at180)
            return fillsA1Roll ? Offset{p, q} : AfnorAutomaticAt180();
        if (fold.at270)
            return !fold.shortSheet || length == Mm420 ? Offset{p, q} : Offset{q, -p};
        if (fillsA1Roll)
            return {-p, q};
        if (width == Mm891)
            return {fold.rollOver ? roll - p - width : p, -q};
        if (fold.shortSheet)
            return {p, -q};
        return width == Mm420 ? Offset{p, q} : Offset{-q, p};
    }

    Offset AfnorAutomaticAt180() const
    {
        if (Is(Mm420, Mm297) && before == 270)
            return {q, p};
        if (width == Mm420 && length <= AboveA4)
            return {-p, -q};
        if (width == Mm891)
            return {-q, -p};
        return width == Mm841 ? Offset{-q, p} : Offset{p, -q};
    }

    Offset Kjelmar() const
    {
        if (Is(Mm420, Mm297) && now == 0)
            return before == 270 ? Offset{p, -q} : Offset{-q, p};
        if (Is(Mm594, Mm420) && !HasQuarterTurn(now))
            return now == 0 ? Offset{p, -q} : Offset{-p, q};
        if ((Is(Mm840, Mm1260) && before == 270 && paperLength != Inch36) ||
            (Is(Mm841, Mm1189) && now == 90) || (Is(Mm841, Mm594) && !HasQuarterTurn(now)))
            return {q, -p};
        if (Is(Mm841, Mm1783) && roll == Inch36)
            return {p, q};
        if (Is(Mm891, Mm420Low))
            return {q, before == 270 ? p : -p};
        return Is(Mm1783, Mm841) ? Offset{-q, -p} : Offset{-p, -q};
    }

    Offset Din() const
    {
        Offset first{y, x};
        if (before == 270)
            first = width == Mm840 && length > AboveA0 ? Offset{-q, p} : Offset{p, q};
        else if (width == Mm841 && length > AboveLongA0)
            first = {p, q};

        if (fold.shortSheet) {
            if (!HasQuarterTurn(before))
                return {first.y, -first.x};
            if (Is(Mm841, Mm594))
                return {y, -x};
            return Is(Mm420, Mm297) ? first : Offset{-y, -x};
        }
        if (fold.rollOver)
            return before == 270 && length == Mm1260 ? first : Offset{-q, p};
        return paperLength == Inch36 ? first.Exchanged() : first;
    }

    const FoldSituation& fold;
    const int x, y; ///< The offsets as given.
    const int p, q; ///< The same, counted from the drawing's extents.
    const int width, length, paperLength, roll;
    const int now, before; ///< Rotations.
};

Offset SmallSheetOffset(const records::StoredImage& drawing)
{
    const int x = drawing.XOffset;
    const int y = drawing.YOffset;
    const bool kjelmar =
        static_cast<FoldConvention>(drawing.Fold.FoldMethod) == FoldConvention::Kjelmar;
    switch (drawing.Rotation()) {
    case 270: return {kjelmar ? -x : x, -y};
    case 90: return kjelmar ? Offset{y, -x} : Offset{x, y};
    default: return kjelmar ? Offset{x, -y} : Offset{-x, y};
    }
}

Offset ForShortSheet(Offset offset, int rotation, const FoldedSheet& sheet)
{
    const FoldSituation& fold = sheet.situation;
    if (sheet.rotationBefore == 270)
        return offset;
    if (rotation != 270 || sheet.rotationBefore != 0)
        offset = {-offset.y, -offset.x};
    else
        offset = fold.convention == FoldConvention::Afnor ? offset.Exchanged()
                                                          : Offset{-offset.x, -offset.y};

    if (fold.convention != FoldConvention::Din)
        return offset;
    switch (sheet.rotationBefore) {
    case 90: return {-offset.y, -offset.x};
    case 180: return {-offset.y, offset.x};
    default: return fold.at270 ? offset.Exchanged() : offset;
    }
}

} // namespace

void RotateOffsets180(records::StoredImage& drawing)
{
    const int p = drawing.ExtentTop - drawing.XOffset;
    const int q = drawing.YOffset + 2 * drawing.ExtentLeft;
    Store(drawing.PaperWidth == Mm420 && drawing.PaperHeight == A2Roll ? Offset{q, p}
                                                                       : Offset{-p, -q},
          drawing);
}

void RotateOffsetsForRoll(records::StoredImage& drawing, const FoldedSheet& sheet)
{
    Store(OffsetRules(drawing, sheet).ForRoll(), drawing);
}

void CorrectFoldRotation(records::StoredImage& drawing, const FoldedSheet& sheet)
{
    Store(OffsetRules(drawing, sheet).ByConvention(), drawing);
}

void CorrectSmallSheetOffsets(records::StoredImage& drawing, const FoldedSheet& sheet)
{
    const Offset offset = SmallSheetOffset(drawing);
    Store(sheet.situation.shortSheet ? ForShortSheet(offset, drawing.Rotation(), sheet) : offset,
          drawing);
}

} // namespace graphics
