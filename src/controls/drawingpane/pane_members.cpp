#include "controls/drawingpane/pane_members.h"

#include <algorithm>
#include <array>

namespace controls::drawingpane {
namespace {

/// The bits of the values 2 to 11 of `Alignment`, in that order.
constexpr std::array<std::uint8_t, 10> AlignmentBits = {1, 2, 4, 8, 16, 32, 20, 36, 24, 40};
constexpr int FirstAligned = 2;

} // namespace

const DispatchTable& Members()
{
    using enum ArgumentKind;
    constexpr MemberKind P = MemberKind::Property;
    constexpr MemberKind M = MemberKind::Method;
    static const DispatchTable table{
        {1, "Mirror", P, Bool, {}},
        {2, "NegativePaper", P, Bool, {}},
        {3, "Raster", P, Bool, {}},
        {4, "Alignment", P, Long, {}},
        {5, "BorderRemoval", P, Bool, {}},
        {6, "BorderSize", P, Long, {}},
        {7, "Rotation", P, Long, {}},
        {8, "RulerUnits", P, Long, {}},
        {9, "ViewFile", M, Long, {Text, Long}},
        {10, "FitPage", M, None, {}},
        {11, "SetCursorMode", M, None, {Long}},
        {12, "AddOverlay", M, Long, {Text}},
        {13, "ViewPImage", M, Long, {Long, Long}},
        {14, "Close", M, Long, {}},
        {15, "GetImage", M, Variant, {}},
        {16, "GetPaperSize", M, Long, {LongOut, LongOut}},
        {17, "SetPaperSize", M, Long, {Long, Long}},
        {18, "ResetView", M, None, {}},
        {19, "GetDrawingOffset", M, Long, {LongOut, LongOut}},
        {20, "SetDrawingOffset", M, Long, {Long, Long}},
        {21, "GetDrawingSize", M, Long, {LongOut, LongOut}},
        {22, "GetDrawingResolution", M, Long, {LongOut, LongOut}},
        {23, "GetPaperResolution", M, Long, {LongOut, LongOut}},
        {24, "FitWidth", M, None, {}},
    };
    return table;
}

records::Alignment AlignmentOfValue(int value)
{
    return value < FirstAligned || value >= AlignmentValues
               ? records::Alignment::None
               : static_cast<records::Alignment>(AlignmentBits[value - FirstAligned]);
}

int ValueOfAlignment(records::Alignment alignment, bool offsetIsZero)
{
    if (alignment == records::Alignment::None)
        return offsetIsZero ? 1 : 0;
    const auto found = std::ranges::find(AlignmentBits, static_cast<std::uint8_t>(alignment));
    return found == AlignmentBits.end() ? 0 : int(found - AlignmentBits.begin()) + FirstAligned;
}

int RotationValue(bool quarterTurn, bool halfTurn)
{
    return (quarterTurn ? 1 : 0) | (halfTurn ? 2 : 0);
}

} // namespace controls::drawingpane
