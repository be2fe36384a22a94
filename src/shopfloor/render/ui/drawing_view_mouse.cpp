#include "shopfloor/render/ui/drawing_view.h"

#include "graphics/pens/pen_table.h"
#include "platform/error.h"
#include "platform/text.h"
#include "platform/ui/boxes.h"
#include "shopfloor/render/readouts.h"
#include "shopfloor/render/view_edits.h"
#include "uistrings/viewer.h"

#include <QMouseEvent>

namespace shopfloor::render {
namespace {

using graphics::IsClick;
using graphics::Overshoot;
using platform::ui::Label;
using records::Image;

Label PromptOf(MouseMode mode)
{
    switch (mode) {
    case MouseMode::Pan: return msg::PanPrompt;
    case MouseMode::MoveDrawing: return msg::MoveDrawingPrompt;
    case MouseMode::Margin: return msg::PlaceMarginPrompt;
    default: return msg::SelectAreaPrompt;
    }
}

} // namespace

void CViewView::SetMode(MouseMode mode)
{
    SheetView::SetMode(mode);
    selectionText_.clear();
}

void CViewView::mousePressEvent(QMouseEvent* event)
{
    SheetView::mousePressEvent(event);
    if (CurrentDrag())
        emit Prompted(PromptOf(Mode()));
}

void CViewView::DragChanged()
{
    const Image* drawing = Drawing ? Drawing() : nullptr;
    const std::optional<Drag>& drag = CurrentDrag();
    if (drag && drawing) {
        const Viewport& view = GetViewport();
        selectionText_ =
            Mode() == MouseMode::Margin
                ? LengthText(view.OnPaper(drag->end + view.Paper().topLeft()).x(), *drawing)
                : PairText(drag->Area().size() / view.Zoom(), *drawing);
    }
    viewport()->update();
}

void CViewView::PointerMoved(QPoint point)
{
    if (!CurrentDrag())
        cursorRest_.start();
    cursor_ = point;
    const Viewport& view = GetViewport();
    const QPoint dots = view.OnPaper(point);
    const int paperHeight = view.OnPaper(view.Paper().bottomLeft() + QPoint(0, 1)).y();
    positionText_ = PairText({dots.x(), paperHeight - dots.y()}, *Drawing());
}

void CViewView::FinishDrag(MouseMode mode, const Drag& drag)
{
    SetMode(mode);
    emit Prompted({});
    platform::ui::ReportingFailure([&] { Act(mode, drag); });
}

void CViewView::Act(MouseMode mode, const Drag& drag)
{
    const double zoom = GetViewport().Zoom();
    const QRect pixels = drag.Area();
    const QRect dots(pixels.topLeft() / zoom, (pixels.size() / zoom).expandedTo({1, 1}));
    const bool click = IsClick(pixels.size());
    if (mode != MouseMode::Pan && mode != MouseMode::MoveDrawing &&
        (mode != MouseMode::Zoom || click))
        SetMode(MouseMode::None);

    if (mode == MouseMode::MoveDrawing && drag.end != drag.start) {
        Edit(MoveOnPaper((drag.end - drag.start) / zoom));
    } else if (mode == MouseMode::Margin) {
        const bool onPaper = QRect({}, GetViewport().Paper().size()).contains(drag.end);
        Edit(ChangeFields([&](Image& drawing) {
            drawing.PaperMarginFlag = onPaper;
            drawing.PaperMargin = onPaper ? qRound(drag.end.x() / zoom) : drawing.PaperMargin;
        }));
    } else if (click && mode == MouseMode::ScaleToArea) {
        Edit(ChangeFields([](Image& drawing) {
            drawing.Scale = 1;
            drawing.XOffset = drawing.YOffset = 0;
        }));
    } else if (mode == MouseMode::Point) {
        if (click)
            PickPen(drag.end + GetViewport().Paper().topLeft());
    } else if (click) {
        return;
    } else if (mode == MouseMode::Zoom) {
        ZoomToArea(pixels.translated(GetViewport().Paper().topLeft()));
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
    if (Mode() == MouseMode::None && event->button() == Qt::LeftButton)
        emit DoubleClicked();
    else
        mousePressEvent(event);
}

void CViewView::contextMenuEvent(QContextMenuEvent* event)
{
    if (Mode() == MouseMode::Zoom && event->reason() == QContextMenuEvent::Mouse)
        ZoomBy(0.5);
    else
        emit MenuWanted(event->globalPos());
}

bool CViewView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave) {
        cursorRest_.stop();
        ClearRulerMarks();
        positionText_.clear();
        emit Prompted({});
    }
    return SheetView::viewportEvent(event);
}

std::optional<int> CViewView::PenAt(QPoint point) const
{
    // The pens are found in the code, so a rasterised picture has them too.
    const Image* drawing = Drawing();
    if (!drawing || drawing->Busy || drawing->FileFormat != records::FileFormat::VectorCode ||
        !failure_.isEmpty())
        return std::nullopt;
    return PenNear(*drawing, GetViewport(), point, options_);
}

void CViewView::TellPen()
{
    const Image* drawing = Drawing();
    if (!drawing || CurrentDrag() || drawing->Busy ||
        drawing->FileFormat != records::FileFormat::VectorCode || options_.rasterise ||
        !failure_.isEmpty())
        return;
    platform::Guarded([&] {
        const auto number = PenAt(cursor_);
        if (!number)
            return emit Prompted(Label(msg::NoPenUnderCursor));
        Image copy = drawing->CopyAlone();
        const graphics::Pen pen = graphics::MapPenImage(copy).pens.at(*number);
        emit Prompted(Label(platform::LocalizeDecimalPoint(
            msg::PenUnderCursor(*number, pen.width,
                                pen.width * records::MillimetresPerInch / records::BaseDpi,
                                pen.pattern)
                .text)));
    });
}

void CViewView::PickPen(QPoint point)
{
    if (const std::optional<int> number = PenAt(point))
        emit PenPicked(*number);
    else
        emit Prompted(Label(msg::NoPenUnderCursor));
}

} // namespace shopfloor::render
