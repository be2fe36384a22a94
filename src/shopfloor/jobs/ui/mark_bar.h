// The strip beside the grid in which each drawing's mark for printing is shown and toggled, and
// above it the button that switches between the full and the simple set of columns.
#pragma once

#include <QWidget>

class QToolButton;

namespace records {
class Image;
}

namespace shopfloor::jobs {

class CGrid;

class CJobMarkBar final : public QWidget {
public:
    explicit CJobMarkBar(CGrid& grid);

private:
    void ToggleColumnSet();
    void ShowColumnSet();
    void ToggleMark(records::Image& drawing);
    void ShowMenu(QPoint position);
    /// The height in the bar at which the grid's rows begin.
    int Top() const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    CGrid& grid_;
    QToolButton* columnSetToggle_;
    bool simpleColumns_;
};

} // namespace shopfloor::jobs
