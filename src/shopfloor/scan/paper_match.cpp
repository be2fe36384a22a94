#include "shopfloor/scan/paper_match.h"

#include "plotengine/device/scan_paper.h"
#include "shopfloor/settings/paper_sizes.h"

#include <limits>

namespace shopfloor::scan {
namespace {

constexpr int FarthestMatch = 2000;

int Cost(int difference)
{
    constexpr int Tolerance = -32;
    return difference >= Tolerance ? difference : 100 - difference;
}

} // namespace

std::vector<TablePaper> ReadPaperSizeTable()
{
    PaperSizes sizes;
    sizes.LoadPaperSizes();
    std::vector<TablePaper> table;
    for (const PaperSizeEntry& entry : sizes.UserSizes) {
        const DeviceSize dots = entry.Device();
        table.push_back({dots.Width, dots.Height});
    }
    return table;
}

std::optional<DetectedPaper> MatchPaper(int width, int rows, std::span<const TablePaper> table,
                                        bool inches)
{
    const bool landscape = width >= rows;
    for (const TablePaper& paper : table) {
        const DetectedPaper sides = landscape ? DetectedPaper{paper.width, paper.height}
                                              : DetectedPaper{paper.height, paper.width};
        if (Cost(sides.across - width) + Cost(sides.along - rows) < FarthestMatch)
            return sides;
    }

    std::optional<DetectedPaper> nearest;
    int nearestCost = std::numeric_limits<int>::max();
    for (const plotengine::PaperSides size : plotengine::StandardScanSizes(inches)) {
        const DetectedPaper sides = landscape ? DetectedPaper{size.longer, size.shorter}
                                              : DetectedPaper{size.shorter, size.longer};
        const int cost = Cost(sides.across - width) + Cost(sides.along - rows);
        if (cost < FarthestMatch && cost < nearestCost) {
            nearest = sides;
            nearestCost = cost;
        }
    }
    return nearest;
}

} // namespace shopfloor::scan
