#include "shopfloor/render/ui/drawing_view.h"

#include "graphics/pens/pen_table.h"
#include "graphics/ruler/ui/ruler.h"
#include "platform/error.h"
#include "platform/ui/boxes.h"
#include "shopfloor/render/readouts.h"
#include "shopfloor/render/view_edits.h"
#include "uistrings/viewer.h"

#include <QMouseEvent>

namespace shopfloor::render {
namespace {

using platform::ui::Label;
using records::Image;

Qt::CursorShape CursorOf(MouseMode mode)
{
    switch (mode) {
    case MouseMode::None: return Qt::ArrowCursor;
    case MouseMode::Pan: return Qt::OpenHandCursor;
    case MouseMode::MoveDrawing: return Qt::SizeAllCursor;
    case MouseMode::Margin: return Qt::SplitHCursor;
    default: return Qt::CrossCursor;
    }
}

Label PromptOf(MouseMode mode)
{
    switch (mode) {
    case MouseMode::Pan: return msg::PanPrompt;
    case MouseMode::MoveDrawing: return msg::MoveDrawingPrompt;
    case MouseMode::Margin: return msg::PlaceMarginPrompt;
    default: return msg::SelectAreaPrompt;
    }
}

bool IsClick(QSize drag)
{
    return std::min(drag.width(), drag.height()) < 5 && std::max(drag.width(), drag.height()) < 10;
}

/// How far `point` lies outside `area`.
QPoint Overshoot(QPoint point, const QRect& area)
{
    return point - QPoint(std::clamp(point.x(), area.left(), area.right()),
                          std::clamp(point.y(), area.top(), area.bottom()));
}

} // namespace

void CViewView::SetMode(MouseMode mode)
{
    mode_ = mode;
    drag_.reset();
    selectionText_.clear();
    viewport()->setCursor(CursorOf(mode));
    viewport()->update();
}

void CViewView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || mode_ == MouseMode::None || !Drawing())
        return;
    const QPoint point = event->pos() - viewport_.Paper().topLeft();
    drag_ = Drag{point, point};
    emit Prompted(PromptOf(mode_));
    viewport()->update();
}

void CViewView::mouseMoveEvent(QMouseEvent* event)
{
    const Image* drawing = Drawing();
    if (!drawing)
        return;
    if (drag_ && mode_ == MouseMode::Pan) {
        ScrollTo(viewport_.Scroll() + drag_->start + viewport_.Paper().topLeft() - event->pos());
    } else if (drag_) {
        if (mode_ != MouseMode::MoveDrawing)
            ScrollTo(viewport_.Scroll() + Overshoot(event->pos(), viewport()->rect()));
        drag_->end = event->pos() - viewport_.Paper().topLeft();
        selectionText_ = mode_ == MouseMode::Margin
                             ? LengthText(viewport_.OnPaper(event->pos()).x(), *drawing)
                             : PairText(drag_->Area().size() / viewport_.Zoom(), *drawing);
        viewport()->update();
    } else {
        cursorRest_.start();
    }
    TrackCursor(event->pos());
}

void CViewView::TrackCursor(QPoint point)
{
    cursor_ = point;
    horizontalRuler_->SetMark(point.x());
    verticalRuler_->SetMark(point.y());
    const QPoint dots = viewport_.OnPaper(point);
    const int paperHeight = viewport_.OnPaper(viewport_.Paper().bottomLeft() + QPoint(0, 1)).y();
    positionText_ = PairText({dots.x(), paperHeight - dots.y()}, *Drawing());
}

void CViewView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !drag_)
        return;
    Drag drag = *drag_;
    drag.end = event->pos() - viewport_.Paper().topLeft();
    SetMode(mode_);
    emit Prompted({});
    if (Drawing())
        platform::ui::ReportingFailure([&] { FinishDrag(drag); });
}

void CViewView::FinishDrag(const Drag& drag)
{
    const MouseMode mode = mode_;
    const double zoom = viewport_.Zoom();
    const QRect pixels = drag.Area();
    const QRect dots(pixels.topLeft() / zoom, (pixels.size() / zoom).expandedTo({1, 1}));
    const bool click = IsClick(pixels.size());
    if (mode != MouseMode::Pan && mode != MouseMode::MoveDrawing &&
        (mode != MouseMode::Zoom || click))
        SetMode(MouseMode::None);

    if (mode == MouseMode::MoveDrawing && drag.end != drag.start) {
        Edit(MoveOnPaper((drag.end - drag.start) / zoom));
    } else if (mode == MouseMode::Margin) {
        const bool onPaper = QRect({}, viewport_.Paper().size()).contains(drag.end);
        Edit(ChangeFields([&](Image& drawing) {
            drawing.PaperMarginFlag = onPaper;
            drawing.PaperMargin = onPaper ? qRound(drag.end.x() / zoom) : drawing.PaperMargin;
        }));
    } else if (click && mode == MouseMode::ScaleToArea) {
        Edit(ChangeFields([](Image& drawing) {
            drawing.Scale = 1;
            drawing.XOffset = drawing.YOffset = 0;
        }));
    } else if (click) {
        return;
    } else if (mode == MouseMode::Zoom) {
        fit_.reset();
        viewport_.ZoomTo(pixels.translated(viewport_.Paper().topLeft()));
        ViewportChanged();
    } else if (mode == MouseMode::ClipWindow) {
        Edit(SetClipWindow(dots));
    } else if (mode == MouseMode::BlankWindow) {
        Edit(SetBlankWindow(dots));
    } else if (mode == MouseMode::ScaleToArea) {
        Edit(ScaleToArea(dots));
    }
}

void CViewView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (mode_ == MouseMode::None && event->button() == Qt::LeftButton)
        emit DoubleClicked();
    else
        mousePressEvent(event);
}

void CViewView::contextMenuEvent(QContextMenuEvent* event)
{
    if (mode_ == MouseMode::Zoom && event->reason() == QContextMenuEvent::Mouse)
        ZoomBy(0.5);
    else
        emit MenuWanted(event->globalPos());
}

bool CViewView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave) {
        cursorRest_.stop();
        horizontalRuler_->SetMark({});
        verticalRuler_->SetMark({});
        positionText_.clear();
        emit Prompted({});
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CViewView::TellPen()
{
    const Image* drawing = Drawing();
    if (!drawing || drag_ || drawing->Busy ||
        drawing->FileFormat != records::FileFormat::VectorCode || options_.rasterise ||
        !failure_.isEmpty())
        return;
    platform::Guarded([&] {
        const auto number = PenNear(*drawing, viewport_, cursor_, options_);
        if (!number)
            return emit Prompted(Label(msg::NoPenUnderCursor));
        Image copy = drawing->CopyAlone();
        const graphics::Pen pen = graphics::MapPenImage(copy).pens.at(*number);
        emit Prompted(Label(msg::PenUnderCursor(
            *number, pen.width, pen.width * records::MillimetresPerInch / records::BaseDpi,
            pen.pattern)));
    });
}

} // namespace shopfloor::render
