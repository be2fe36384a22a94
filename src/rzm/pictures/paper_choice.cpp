#include "rzm/pictures/paper_choice.h"

#include "graphics/drawing/placement.h"
#include "imaging/vectorcode/juv_header.h"
#include "rzm/pictures/module_defaults.h"

#include <array>
#include <cstdint>

namespace rzm {
namespace {

struct Sheet {
    int shortSide;
    int longSide;
};

constexpr int Inch = BaseResolution;
constexpr int SmallestSide = 8 * Inch;
/// The cost at which no sheet is taken.
constexpr std::int64_t CostLimit = 2000;

constexpr Sheet InchSheet(double shortSide, double longSide)
{
    return {static_cast<int>(shortSide * Inch), static_cast<int>(longSide * Inch)};
}

// Tried in this order, which decides ties.
constexpr std::array InchSheets = {
    InchSheet(8.5, 11), InchSheet(11, 17), InchSheet(17, 22), InchSheet(22, 34), InchSheet(34, 44),
    InchSheet(9, 12),   InchSheet(12, 18), InchSheet(18, 24), InchSheet(24, 36), InchSheet(36, 48),
    InchSheet(30, 42),  InchSheet(26, 38), InchSheet(27, 39),
};
constexpr std::array<Sheet, 9> MetricSheets = {{
    {13244, 18724}, // A0
    {9354, 13244},  // A1
    {6614, 9354},   // A2
    {4677, 6614},   // A3
    {3307, 4677},   // A4
    {11133, 15748}, // B1
    {7874, 11133},  // B2
    {5559, 7874},   // B3
    {3937, 5559},   // B4
}};

/// What one side costs: the room left over, or, for a sheet more than 10 units too small,
/// 800 more than the shortfall.
std::int64_t SideCost(std::int64_t room)
{
    return room >= -10 ? room : 800 - room;
}

struct Size {
    std::int64_t width;
    std::int64_t height;
};

/// The size that the drawing needs, in 1/400 inch, before any scale.
Size NeededSize(records::Image& drawing)
{
    const Size measured{std::int64_t(drawing.Width) * Inch / std::max(drawing.HorzDPI, 1),
                        std::int64_t(drawing.Height) * Inch / std::max(drawing.VertDPI, 1)};
    const auto* head = drawing.DecoderState.Get<imaging::JuvHeader>();
    if (drawing.FileFormat != records::FileFormat::VectorCode || !head)
        return measured;

    Size size{head->maxX, head->maxY};
    // A bottom margin of up to an inch is given to the top and the right as well.
    if (head->minY > 0 && head->minY <= Inch)
        size = {head->maxX + head->minY, head->maxY + head->minY};
    const auto farOff = [](std::int32_t least) { return least < -Inch || least > SmallestSide; };
    if (farOff(head->minX)) {
        drawing.Alignment = records::Alignment::Centre;
        size.width = std::int64_t(head->maxX) - head->minX;
    }
    if (farOff(head->minY)) {
        drawing.Alignment = records::Alignment::Centre;
        size.height = std::int64_t(head->maxY) - head->minY;
    }
    return size.width < 0 || size.height < 0 ? measured : size;
}

} // namespace

void ChooseStandardPaperSize(records::Image& drawing, bool metric)
{
    if (drawing.Parent())
        return;

    Size needed = NeededSize(drawing);
    if (drawing.HasFixedScale())
        needed = {static_cast<std::int64_t>(needed.width * drawing.Scale),
                  static_cast<std::int64_t>(needed.height * drawing.Scale)};
    needed = {std::max<std::int64_t>(needed.width, SmallestSide),
              std::max<std::int64_t>(needed.height, SmallestSide)};
    drawing.PaperWidth = static_cast<int>(needed.width);
    drawing.PaperHeight = static_cast<int>(needed.height);

    const bool landscape = needed.width >= needed.height;
    std::int64_t best = CostLimit;
    const auto offer = [&](const Sheet& sheet) {
        const std::int64_t cost = landscape ? SideCost(sheet.shortSide - needed.height) +
                                                  SideCost(sheet.longSide - needed.width)
                                            : SideCost(sheet.shortSide - needed.width) +
                                                  SideCost(sheet.longSide - needed.height);
        if (cost >= best)
            return;
        best = cost;
        drawing.PaperWidth = landscape ? sheet.longSide : sheet.shortSide;
        drawing.PaperHeight = landscape ? sheet.shortSide : sheet.longSide;
    };
    if (metric)
        std::ranges::for_each(MetricSheets, offer);
    else
        std::ranges::for_each(InchSheets, offer);

    // Drawings longer than 50 inches on about 36 inches take the whole 36-inch roll.
    const auto nearWideRoll = [](int side) { return side > 34 * Inch && side < 38 * Inch; };
    if (drawing.PaperWidth > 50 * Inch && nearWideRoll(drawing.PaperHeight))
        drawing.PaperHeight = 36 * Inch;
    if (drawing.PaperHeight > 50 * Inch && nearWideRoll(drawing.PaperWidth))
        drawing.PaperWidth = 36 * Inch;

    if (drawing.Width < drawing.Height && drawing.PaperWidth > drawing.PaperHeight)
        std::swap(drawing.PaperWidth, drawing.PaperHeight);
    graphics::FixExtents(drawing, false);
}

} // namespace rzm
