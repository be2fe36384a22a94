// Dragging a drawing within its grid or into another job's: the left button moves, the right
// copies.
#pragma once

#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class QMouseEvent;

namespace records {
class Image;
}

namespace shopfloor::jobs {

class CGrid;

class RowDrag {
public:
    explicit RowDrag(CGrid& source);

    void Press(const QModelIndex& row, const QMouseEvent& event);
    void Move(const QMouseEvent& event);
    /// True when that ended a drag, false when it was only a click.
    bool Release(const QMouseEvent& event);
    void Cancel();

private:
    void Track();
    void ScrollAtEdge();
    int HeightInTarget() const;

    CGrid& source_;
    QPersistentModelIndex row_;
    QPointer<QWidget> target_;
    Qt::MouseButton button_ = Qt::NoButton;
    QPoint pressedAt_;
    QPoint pointer_;
    bool dragging_ = false;
    QTimer scrolling_;
};

} // namespace shopfloor::jobs
