// What dragging with the left button does in a view of a sheet, and the rules that both viewers
// share for telling a click from a drag.
#pragma once

#include <QPoint>
#include <QRect>

#include <algorithm>

namespace graphics {

/// The numbers are the ones that hosts of the viewer control set.
enum class MouseMode {
    None = 0,
    ClipWindow = 1,
    BlankWindow = 2,
    MoveDrawing = 3,
    Pan = 4,
    Margin = 5,
    Zoom = 6,
    ScaleToArea = 7,
    Point = 8, ///< points without acting; a click ends it
};
inline constexpr int MouseModeCount = 9;

/// The pointer's shape in each mode.
[[nodiscard]] inline Qt::CursorShape CursorOf(MouseMode mode)
{
    switch (mode) {
    case MouseMode::None: return Qt::ArrowCursor;
    case MouseMode::Pan: return Qt::OpenHandCursor;
    case MouseMode::MoveDrawing: return Qt::SizeAllCursor;
    case MouseMode::Margin: return Qt::SplitHCursor;
    case MouseMode::Point: return Qt::PointingHandCursor;
    default: return Qt::CrossCursor;
    }
}

/// A drag that moved under five pixels one way and under ten the other, or not at all.
[[nodiscard]] inline bool IsClick(QSize drag)
{
    return std::min(drag.width(), drag.height()) < 5 && std::max(drag.width(), drag.height()) < 10;
}

/// A drag that spans no area: either side is 0, so nothing can be fitted into it.
[[nodiscard]] inline bool IsFlat(QSize drag)
{
    return drag.width() <= 0 || drag.height() <= 0;
}

/// How far `point` lies outside `area`.
[[nodiscard]] inline QPoint Overshoot(QPoint point, const QRect& area)
{
    return point - QPoint(std::clamp(point.x(), area.left(), area.right()),
                          std::clamp(point.y(), area.top(), area.bottom()));
}

} // namespace graphics
