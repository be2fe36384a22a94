#include "shopfloor/shell/ui/window_layout.h"

namespace shopfloor::shell {
namespace {

constexpr int Gap = 6;
constexpr int MostRows = 3;
constexpr int MostViewersAbreast = 3;
/// A list window's title bar, captions and a handful of rows.
constexpr int UsefulListHeight = 220;

int PartsNeeded(int count, int each)
{
    return (count + each - 1) / each;
}

/// Row by row; the last row's windows share its whole width.
void AddGrid(std::vector<QRect>& places, const QRect& area, int count, int columns)
{
    const int rows = count > 0 ? PartsNeeded(count, columns) : 0;
    for (int row = 0; row < rows; ++row) {
        const int abreast = std::min(columns, count - row * columns);
        const auto x = [&](int edge) { return area.left() + area.width() * edge / abreast; };
        const auto y = [&](int edge) { return area.top() + area.height() * edge / rows; };
        for (int column = 0; column < abreast; ++column) {
            places.emplace_back(x(column), y(row), x(column + 1) - x(column) - Gap,
                                y(row + 1) - y(row) - Gap);
        }
    }
}

} // namespace

std::vector<QRect> ShareArea(QSize area, int lists, int viewers)
{
    const QRect whole(Gap, Gap, area.width() - Gap, area.height() - Gap);
    int listHeight = whole.height();
    if (viewers > 0) {
        // A quarter of the height for each row of lists, but on a small screen no less than
        // lets a list show some rows, as long as the viewers keep a third.
        const int listRows = std::min(lists, MostRows - 1);
        listHeight = std::min(std::max(whole.height() * listRows / 4, listRows * UsefulListHeight),
                              whole.height() * 2 / 3);
    }

    std::vector<QRect> places;
    AddGrid(places, {whole.topLeft(), QSize(whole.width(), listHeight)}, lists,
            PartsNeeded(lists, viewers > 0 ? MostRows - 1 : MostRows));
    AddGrid(places, whole.adjusted(0, listHeight, 0, 0), viewers, MostViewersAbreast);
    return places;
}

} // namespace shopfloor::shell
