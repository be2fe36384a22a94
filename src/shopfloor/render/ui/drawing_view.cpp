#include "shopfloor/render/ui/drawing_view.h"

#include "graphics/ruler/ui/ruler.h"
#include "platform/error.h"
#include "platform/ui/label.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/render/view_edits.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace shopfloor::render {
namespace {

using graphics::CRuler;
using jobs::SheetOf;
using records::Image;
using namespace std::chrono_literals;

constexpr int ShadowWidth = 4;

} // namespace

CViewView::CViewView(QWidget* parent)
    : QAbstractScrollArea(parent),
      horizontalRuler_(new CRuler(Qt::Horizontal, this)),
      verticalRuler_(new CRuler(Qt::Vertical, this))
{
    setObjectName("view");
    setFrameShape(QFrame::NoFrame);
    // Scroll bars that come and go would change the size that a fit is made for.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setMouseTracking(true);
    ShowRulers(true);
    SetMode(MouseMode::Zoom);

    for (QTimer* rest : {&scrollRest_, &cursorRest_}) {
        rest->setSingleShot(true);
        rest->setInterval(150ms);
    }
    scrollRest_.callOnTimeout(this, [this] { viewport()->update(); });
    cursorRest_.callOnTimeout(this, &CViewView::TellPen);
    flashStep_.callOnTimeout(this, [this] {
        if (--flashesLeft_ <= 0)
            flashStep_.stop();
        viewport()->update();
    });
}

void CViewView::SetOptions(DisplayOptions options)
{
    options_ = std::move(options);
    RedrawImage();
}

void CViewView::RedrawImage()
{
    if (const Image* drawing = Drawing ? Drawing() : nullptr) {
        QRect extents;
        platform::Guarded([&] { extents = ExtentsOnPaper(*drawing); });
        records::StoredImage sheet = SheetOf(*drawing);
        sheet.Units = drawing->Units;
        viewport_.SetSheet(sheet, {extents.right(), extents.bottom()});
    }
    ViewportChanged();
}

void CViewView::SetZoom(double zoom)
{
    fit_.reset();
    viewport_.SetZoom(zoom);
    ViewportChanged();
}

void CViewView::ZoomBy(double factor)
{
    fit_.reset();
    viewport_.ZoomBy(factor);
    ViewportChanged();
}

void CViewView::ZoomToFit(Viewport::Fit fit)
{
    fit_ = fit;
    ViewportChanged();
}

void CViewView::ShowRulers(bool shown)
{
    rulers_ = shown;
    horizontalRuler_->setVisible(shown);
    verticalRuler_->setVisible(shown);
    const int thickness = shown ? CRuler::Thickness : 0;
    setViewportMargins(thickness, 0, 0, thickness);
}

void CViewView::Flash(const QRect& dots)
{
    flashed_ = dots;
    flashesLeft_ = 3;
    flashStep_.start(200ms);
    viewport()->update();
}

void CViewView::ViewportChanged()
{
    viewport_.SetWindowSize(viewport()->size());
    if (fit_)
        viewport_.ZoomToFit(*fit_);
    picture_ = {};

    const QScopedValueRollback guard(layingOut_, true);
    const auto setUp = [](QScrollBar* bar, int limit, int window,
                          const graphics::RulerScale& scale) {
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

void CViewView::ScrollTo(QPoint position)
{
    const QScopedValueRollback guard(layingOut_, true);
    viewport_.ScrollTo(position);
    horizontalScrollBar()->setValue(viewport_.Scroll().x());
    verticalScrollBar()->setValue(viewport_.Scroll().y());
    const QRect paper = viewport_.Paper();
    horizontalRuler_->Layout(viewport_.ScaleAcross(), paper.left());
    verticalRuler_->Layout(viewport_.ScaleDown(), paper.top() + paper.height());
    if (quickDraw_)
        scrollRest_.start();
    viewport()->update();
}

void CViewView::scrollContentsBy(int, int)
{
    if (!layingOut_)
        ScrollTo({horizontalScrollBar()->value(), verticalScrollBar()->value()});
}

void CViewView::resizeEvent(QResizeEvent*)
{
    const QRect area = viewport()->geometry();
    horizontalRuler_->setGeometry(area.left(), area.bottom() + 1, area.width(), CRuler::Thickness);
    verticalRuler_->setGeometry(area.left() - CRuler::Thickness, area.top(), CRuler::Thickness,
                                area.height());
    ViewportChanged();
}

void CViewView::keyPressEvent(QKeyEvent* event)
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

void CViewView::wheelEvent(QWheelEvent* event)
{
    constexpr double WheelTurnForDoubling = 240;
    if (!(event->modifiers() & Qt::ControlModifier))
        return QAbstractScrollArea::wheelEvent(event);
    fit_.reset();
    viewport_.ZoomBy(std::exp2(event->angleDelta().y() / WheelTurnForDoubling),
                     event->position().toPoint());
    ViewportChanged();
}

void CViewView::Render(const Image& drawing)
{
    failure_.clear();
    interrupted_ = false;
    pictureScroll_ = viewport_.Scroll();
    // Nothing is delivered while the drawing renders, so a press is asked for at each batch of
    // lines; it stays in the queue and is handled when the rendering has stopped.
    DisplayOptions options = options_;
    std::optional<platform::ui::PressWatch> press;
    if (!Interruptible || Interruptible()) {
        press.emplace(HeldButtons);
        options.page.render.cancelRequested = [&press] { return press->Pressed(); };
    }
    try {
        graphics::PartialPicture rendered = RenderView(drawing, viewport_, options);
        picture_ = std::move(rendered.picture);
        interrupted_ = rendered.interrupted;
    } catch (...) {
        failure_ = platform::ui::Label(platform::CurrentFailure());
        picture_ = QImage(1, 1, QImage::Format_RGB32);
        picture_.fill(Qt::white);
    }
}

void CViewView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const Image* drawing = Drawing ? Drawing() : nullptr;
    if (!drawing)
        return painter.fillRect(viewport()->rect(), palette().mid());
    const bool scrolled = pictureScroll_ != viewport_.Scroll() && !scrollRest_.isActive();
    if ((picture_.isNull() || scrolled) && !drawing->Busy)
        Render(*drawing);

    PaintSheet(painter, picture_, pictureScroll_ - viewport_.Scroll(), drawing->Negative);
    if (!failure_.isEmpty()) {
        painter.setPen(Qt::darkRed);
        return painter.drawText(viewport_.Paper() & viewport()->rect(),
                                Qt::AlignCenter | Qt::TextWordWrap, failure_);
    }
    platform::Guarded([&] {
        PaintFrames(painter, *drawing);
        PaintDrag(painter, *drawing);
    });
}

void CViewView::PaintSheet(QPainter& painter, const QImage& picture, QPoint at, bool negative) const
{
    const QRect window = viewport()->rect();
    const QRect paper = viewport_.Paper();
    painter.fillRect(window, palette().mid());
    painter.fillRect(paper.translated(ShadowWidth, ShadowWidth) & window, QColor(0, 0, 0, 70));
    painter.fillRect(paper.adjusted(-1, -1, 1, 1) & window, palette().shadow());
    painter.fillRect(paper & window, negative ? Qt::black : Qt::white);

    // What passes the paper's edge will not print, and shows only faintly.
    painter.save();
    painter.setOpacity(0.2);
    painter.setCompositionMode(negative ? QPainter::CompositionMode_Lighten
                                        : QPainter::CompositionMode_Multiply);
    painter.setClipRegion(QRegion(window) - QRegion(paper & window));
    painter.drawImage(at, picture);
    painter.restore();
    const QRect shown = paper & picture.rect().translated(at);
    if (!shown.isEmpty())
        painter.drawImage(shown.topLeft(), picture, shown.translated(-at));
}

QRect CViewView::InWindow(const QRect& dots) const
{
    const double zoom = viewport_.Zoom();
    const QRectF pixels(QPointF(dots.topLeft()) * zoom + viewport_.Paper().topLeft(),
                        QSizeF(dots.size()) * zoom);
    return (pixels & QRectF(viewport()->rect().adjusted(-8, -8, 8, 8))).toRect();
}

void CViewView::PaintFrames(QPainter& painter, const Image& drawing) const
{
    const QRect paper = viewport_.Paper() & viewport()->rect();
    if (drawing.PaperMarginFlag)
        painter.fillRect(InWindow({0, 0, drawing.PaperMargin, SheetOf(drawing).PaperHeight}),
                         QBrush(Qt::red, Qt::BDiagPattern));

    if (drawing.WindowFlag || drawing.WhiteOutFlag) {
        const QRect window = InWindow(WindowOnPaper(drawing));
        for (const QRect& part :
             drawing.WindowFlag ? QRegion(paper) - window : QRegion(window & paper))
            painter.fillRect(part, QColor(128, 128, 128, 110));
    }
    if (graphics::IsRasterImageFormat(drawing.FileFormat)) {
        painter.setPen(QPen(Qt::gray, 0, Qt::DotLine));
        painter.drawRect(InWindow(ExtentsOnPaper(drawing)));
    }
    if (flashesLeft_ % 2 == 1) {
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.fillRect(InWindow(flashed_), Qt::white);
        painter.restore();
    }
}

void CViewView::PaintDrag(QPainter& painter, const Image& drawing) const
{
    if (!drag_ || mode_ == MouseMode::Pan)
        return;
    const QPoint corner = viewport_.Paper().topLeft();
    QColor colour = palette().color(QPalette::Highlight);
    painter.setPen(colour);
    colour.setAlpha(40);
    painter.setBrush(colour);
    if (mode_ == MouseMode::Margin)
        painter.drawLine(corner.x() + drag_->end.x(), 0, corner.x() + drag_->end.x(),
                         viewport()->height());
    else if (mode_ == MouseMode::MoveDrawing)
        painter.drawRect(InWindow(
            ExtentsOnPaper(drawing).translated((drag_->end - drag_->start) / viewport_.Zoom())));
    else
        painter.drawRect(drag_->Area().translated(corner));
}

QImage CViewView::Picture() const
{
    DisplayOptions plain = options_;
    plain.frame = false;
    QImage picture(viewport()->size(), QImage::Format_RGB32);
    QPainter painter(&picture);
    PaintSheet(painter, RenderView(*Drawing(), viewport_, plain).picture, {}, Drawing()->Negative);
    return picture;
}

} // namespace shopfloor::render
