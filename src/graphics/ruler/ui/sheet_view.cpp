#include "graphics/ruler/ui/sheet_view.h"

#include "graphics/ruler/ui/drag_overlay.h"
#include "graphics/ruler/ui/ruler.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <cmath>

namespace graphics {

SheetView::SheetView(ViewportOptions options, QWidget* parent)
    : QAbstractScrollArea(parent),
      viewport_(options),
      horizontalRuler_(new CRuler(Qt::Horizontal, this)),
      verticalRuler_(new CRuler(Qt::Vertical, this))
{
    setFrameShape(QFrame::NoFrame);
    // Scroll bars that come and go would change the size that a fit is made for.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setMouseTracking(true);
    verticalRuler_->CountDownwards(options.countDownwards);
    ShowRulers(true);
}

SheetView::~SheetView() = default;

void SheetView::SetZoom(double zoom)
{
    fit_.reset();
    viewport_.SetZoom(zoom);
    ViewportChanged();
}

void SheetView::ZoomBy(double factor)
{
    fit_.reset();
    viewport_.ZoomBy(factor);
    ViewportChanged();
}

void SheetView::ZoomToFit(Viewport::Fit fit)
{
    fit_ = fit;
    ViewportChanged();
}

void SheetView::ZoomToArea(const QRect& window)
{
    fit_.reset();
    viewport_.ZoomTo(window);
    ViewportChanged();
}

void SheetView::ShowRulers(bool shown)
{
    rulers_ = shown;
    horizontalRuler_->setVisible(shown);
    verticalRuler_->setVisible(shown);
    const int thickness = shown ? CRuler::Thickness : 0;
    setViewportMargins(thickness, 0, 0, thickness);
}

void SheetView::SetMode(MouseMode mode)
{
    mode_ = mode;
    drag_.reset();
    viewport()->setCursor(CursorOf(mode));
    DragChanged();
}

void SheetView::ViewportChanged()
{
    LayoutChanging();
    viewport_.SetWindowSize(viewport()->size());
    if (fit_)
        viewport_.ZoomToFit(*fit_);

    const QScopedValueRollback guard(layingOut_, true);
    const auto setUp = [](QScrollBar* bar, int limit, int window, const RulerScale& scale) {
        bar->setRange(0, limit);
        bar->setPageStep(2 * window / 3);
        bar->setSingleStep(scale.tickSpacing * scale.ticksPerLabel);
    };
    setUp(horizontalScrollBar(), viewport_.ScrollLimit().x(), viewport()->width(),
          viewport_.ScaleAcross());
    setUp(verticalScrollBar(), viewport_.ScrollLimit().y(), viewport()->height(),
          viewport_.ScaleDown());
    ScrollTo(viewport_.Scroll());
}

void SheetView::ScrollTo(QPoint position)
{
    const QScopedValueRollback guard(layingOut_, true);
    viewport_.ScrollTo(position);
    horizontalScrollBar()->setValue(viewport_.Scroll().x());
    verticalScrollBar()->setValue(viewport_.Scroll().y());
    const QRect paper = viewport_.Paper();
    horizontalRuler_->Layout(viewport_.ScaleAcross(), paper.left());
    verticalRuler_->Layout(viewport_.ScaleDown(), viewport_.Options().countDownwards
                                                      ? paper.top()
                                                      : paper.top() + paper.height());
    Scrolled();
    viewport()->update();
}

void SheetView::scrollContentsBy(int, int)
{
    if (!layingOut_)
        ScrollTo({horizontalScrollBar()->value(), verticalScrollBar()->value()});
}

void SheetView::resizeEvent(QResizeEvent*)
{
    const QRect area = viewport()->geometry();
    horizontalRuler_->setGeometry(area.left(), area.bottom() + 1, area.width(), CRuler::Thickness);
    verticalRuler_->setGeometry(area.left() - CRuler::Thickness, area.top(), CRuler::Thickness,
                                area.height());
    ViewportChanged();
}

void SheetView::keyPressEvent(QKeyEvent* event)
{
    constexpr double ZoomOfDigit[] = {0.025, 0.05, 0.1, 0.25, 0.5, 1, 2, 4, 10};
    const int key = event->key();
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return SetZoom(ZoomOfDigit[key - Qt::Key_1]);
    switch (key) {
    case Qt::Key_0: return ZoomToFit(Viewport::Fit::Page);
    case Qt::Key_PageUp: return ZoomBy(2);
    case Qt::Key_PageDown: return ZoomBy(0.5);
    case Qt::Key_Home: return ScrollTo({});
    case Qt::Key_Left: return horizontalScrollBar()->triggerAction(QScrollBar::SliderPageStepSub);
    case Qt::Key_Right: return horizontalScrollBar()->triggerAction(QScrollBar::SliderPageStepAdd);
    case Qt::Key_Up: return verticalScrollBar()->triggerAction(QScrollBar::SliderPageStepSub);
    case Qt::Key_Down: return verticalScrollBar()->triggerAction(QScrollBar::SliderPageStepAdd);
    case Qt::Key_Escape: return SetMode(drag_ ? mode_ : MouseMode::None);
    default: return event->ignore();
    }
}

void SheetView::wheelEvent(QWheelEvent* event)
{
    constexpr double WheelTurnForDoubling = 240;
    if (!(event->modifiers() & Qt::ControlModifier))
        return QAbstractScrollArea::wheelEvent(event);
    fit_.reset();
    viewport_.ZoomBy(std::exp2(event->angleDelta().y() / WheelTurnForDoubling),
                     event->position().toPoint());
    ViewportChanged();
}

void SheetView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || mode_ == MouseMode::None || !HasSheet())
        return;
    const QPoint point = event->pos() - viewport_.Paper().topLeft();
    drag_ = Drag{point, point};
    DragChanged();
}

void SheetView::mouseMoveEvent(QMouseEvent* event)
{
    if (!HasSheet())
        return;
    if (drag_ && mode_ == MouseMode::Pan) {
        ScrollTo(viewport_.Scroll() + drag_->start + viewport_.Paper().topLeft() - event->pos());
    } else if (drag_) {
        // Dragging past the window's edge scrolls, except where the drag moves the view itself.
        if (mode_ != MouseMode::MoveDrawing)
            ScrollTo(viewport_.Scroll() + Overshoot(event->pos(), viewport()->rect()));
        drag_->end = event->pos() - viewport_.Paper().topLeft();
        DragChanged();
    }
    horizontalRuler_->SetMark(event->pos().x());
    verticalRuler_->SetMark(event->pos().y());
    PointerMoved(event->pos());
}

void SheetView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !drag_)
        return;
    Drag drag = *drag_;
    drag.end = event->pos() - viewport_.Paper().topLeft();
    const MouseMode mode = mode_;
    drag_.reset();
    DragChanged();
    if (HasSheet())
        FinishDrag(mode, drag);
}

void SheetView::ClearRulerMarks()
{
    horizontalRuler_->SetMark({});
    verticalRuler_->SetMark({});
}

void SheetView::PaintDrag(QPainter& painter, const QRect& movedExtents) const
{
    if (!drag_ || mode_ == MouseMode::Pan)
        return;
    const QPoint corner = viewport_.Paper().topLeft();
    if (mode_ == MouseMode::Margin)
        PaintCutLine(painter, corner.x() + drag_->end.x(), viewport()->height(), palette());
    else if (mode_ == MouseMode::MoveDrawing)
        PaintRubberBand(painter, movedExtents, palette());
    else
        PaintRubberBand(painter, drag_->Area().translated(corner), palette());
}

} // namespace graphics
