#include "shopfloor/jobs/ui/row_drag.h"

#include "platform/ui/boxes.h"
#include "shopfloor/jobs/arranging.h"
#include "shopfloor/jobs/ui/job_grid.h"
#include "shopfloor/jobs/ui/job_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace shopfloor::jobs {
namespace {

constexpr std::chrono::milliseconds ScrollPeriod(50);
constexpr int ScrollMargin = 22;

CGrid* AsGrid(QWidget* widget)
{
    return qobject_cast<CGrid*>(widget);
}

CGrid* GridAt(const QWidget& frame, QPoint screenPosition)
{
    QWidget* widget = frame.childAt(frame.mapFromGlobal(screenPosition));
    CGrid* grid = widget ? AsGrid(widget->parentWidget()) : nullptr;
    return grid && grid->viewport() == widget && grid->Window().CanChange() ? grid : nullptr;
}

} // namespace

RowDrag::RowDrag(CGrid& source) : source_(source)
{
    scrolling_.callOnTimeout([this] { ScrollAtEdge(); });
}

void RowDrag::Press(const QModelIndex& row, const QMouseEvent& event)
{
    Cancel();
    row_ = row;
    button_ = event.button();
    pressedAt_ = event.globalPosition().toPoint();
}

void RowDrag::Move(const QMouseEvent& event)
{
    if (!row_.isValid())
        return;
    pointer_ = event.globalPosition().toPoint();
    if (!dragging_ &&
        (pointer_ - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
        dragging_ = true;
        scrolling_.start(ScrollPeriod);
    }
    if (dragging_)
        Track();
}

int RowDrag::HeightInTarget() const
{
    return AsGrid(target_)->viewport()->mapFromGlobal(pointer_).y();
}

void RowDrag::Track()
{
    if (target_)
        AsGrid(target_)->ShowDropPlace(std::nullopt);
    CGrid* grid = GridAt(*source_.window(), pointer_);
    target_ = grid;
    if (grid)
        grid->ShowDropPlace(grid->DrawingAt(HeightInTarget()));

    const auto allowed = button_ == Qt::RightButton ? Qt::DragCopyCursor : Qt::DragMoveCursor;
    source_.viewport()->setCursor(grid ? allowed : Qt::ForbiddenCursor);
}

void RowDrag::ScrollAtEdge()
{
    CGrid* grid = AsGrid(target_);
    if (!grid)
        return;
    if (HeightInTarget() < ScrollMargin)
        grid->verticalScrollBar()->triggerAction(QScrollBar::SliderSingleStepSub);
    else if (HeightInTarget() > grid->viewport()->height() - ScrollMargin)
        grid->verticalScrollBar()->triggerAction(QScrollBar::SliderSingleStepAdd);
    Track();
}

bool RowDrag::Release(const QMouseEvent& event)
{
    Move(event);
    const bool wasDragging = dragging_;
    records::Image* dragged = DrawingModel::DrawingAt(row_);
    CGrid* grid = AsGrid(target_);
    records::Image* target = grid ? grid->DrawingAt(HeightInTarget()) : nullptr;
    Cancel();

    if (dragged && grid && event.button() == button_) {
        const DropMode mode = button_ == Qt::RightButton ? DropMode::Copy : DropMode::Move;
        platform::ui::ReportingFailure(
            [&] { DropDrawing(*dragged, grid->Window().GetJob(), target, mode); });
    }
    return wasDragging;
}

void RowDrag::Cancel()
{
    if (target_)
        AsGrid(target_)->ShowDropPlace(std::nullopt);
    target_ = nullptr;
    row_ = QModelIndex();
    dragging_ = false;
    scrolling_.stop();
    source_.viewport()->unsetCursor();
}

} // namespace shopfloor::jobs
