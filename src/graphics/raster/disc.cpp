#include "graphics/raster/disc.h"

namespace graphics {
namespace {

DiscShape BuildShape(int radius)
{
    DiscShape shape{{}, {{0, 0}}, std::vector<std::uint8_t>(std::size_t(radius) + 1)};
    if (radius == 0) {
        shape.steps = {0};
        return shape;
    }

    const auto widen = [&](int row, int halfWidth) {
        shape.halfWidths[row] = std::max(shape.halfWidths[row], std::uint8_t(halfWidth));
    };
    for (int x = 0, y = radius; x <= y; ++x) {
        // Each point of the octant bounds two rows: its own and its mirror image's.
        widen(x, y);
        widen(y, x);
        const int next = x + 1;
        const bool movesIn = radius * radius - next * next <= y * (y - 1);
        shape.steps.push_back(movesIn ? 1 : 0);
        shape.outline.push_back({std::uint8_t(radius - y), std::uint8_t(next)});
        if (movesIn) {
            --y;
            shape.outline.push_back({std::uint8_t(radius - y), std::uint8_t(next)});
        }
    }
    return shape;
}

std::vector<DiscShape> BuildCircleTable()
{
    std::vector<DiscShape> table;
    for (int radius = 0; radius <= MaxDiscRadius; ++radius)
        table.push_back(BuildShape(radius));
    return table;
}

} // namespace

const DiscShape& DiscOfRadius(int radius)
{
    static const std::vector<DiscShape> table = BuildCircleTable();
    return table.at(std::size_t(radius));
}

void DrawCircle(const Canvas& canvas, Point centre, int width, const Ink& ink)
{
    const int radius = (width - 1) / 2;
    const int extra = 1 - width % 2;
    const int top = std::max(centre.y - radius, canvas.Clip().top);
    const int bottom = std::min(centre.y + radius + extra + 1, canvas.Clip().bottom);
    if (top >= bottom)
        return;

    const std::uint8_t* halfWidths = DiscOfRadius(radius).halfWidths.data();
    for (int y = top; y < bottom; ++y) {
        const int half = halfWidths[y <= centre.y ? centre.y - y : y - centre.y - extra];
        canvas.FillSpan(y, centre.x - half, centre.x + half + extra + 1, ink);
    }
}

} // namespace graphics
