#include "shopfloor/render/ui/drawing_view.h"

#include "platform/error.h"
#include "platform/ui/label.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/render/view_edits.h"

#include <QPainter>

namespace shopfloor::render {
namespace {

using jobs::SheetOf;
using records::Image;
using namespace std::chrono_literals;

constexpr int ShadowWidth = 4;

} // namespace

CViewView::CViewView(QWidget* parent) : SheetView({}, parent)
{
    setObjectName("view");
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
        MutableViewport().SetSheet(sheet, {extents.right(), extents.bottom()});
    }
    ViewportChanged();
}

void CViewView::Flash(const QRect& dots)
{
    flashed_ = dots;
    flashesLeft_ = 3;
    flashStep_.start(200ms);
    viewport()->update();
}

void CViewView::Scrolled()
{
    if (quickDraw_)
        scrollRest_.start();
}

void CViewView::Render(const Image& drawing)
{
    const Viewport& sheet = GetViewport();
    failure_.clear();
    interrupted_ = false;
    pictureScroll_ = sheet.Scroll();
    // Nothing is delivered while the drawing renders, so a press is asked for at each batch of
    // lines; it stays in the queue and is handled when the rendering has stopped.
    DisplayOptions options = options_;
    std::optional<platform::ui::PressWatch> press;
    if (!Interruptible || Interruptible()) {
        press.emplace(HeldButtons);
        options.page.render.cancelRequested = [&press] { return press->Pressed(); };
    }
    try {
        graphics::PartialPicture rendered = RenderView(drawing, sheet, options);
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
    const Viewport& sheet = GetViewport();
    const bool scrolled = pictureScroll_ != sheet.Scroll() && !scrollRest_.isActive();
    if ((picture_.isNull() || scrolled) && !drawing->Busy)
        Render(*drawing);

    PaintSheet(painter, picture_, pictureScroll_ - sheet.Scroll(), drawing->Negative);
    if (!failure_.isEmpty()) {
        painter.setPen(Qt::darkRed);
        return painter.drawText(sheet.Paper() & viewport()->rect(),
                                Qt::AlignCenter | Qt::TextWordWrap, failure_);
    }
    platform::Guarded([&] {
        PaintFrames(painter, *drawing);
        const std::optional<Drag>& drag = CurrentDrag();
        PaintDrag(painter, drag ? InWindow(ExtentsOnPaper(*drawing).translated(
                                      (drag->end - drag->start) / sheet.Zoom()))
                                : QRect());
    });
}

void CViewView::PaintSheet(QPainter& painter, const QImage& picture, QPoint at, bool negative) const
{
    const Viewport& sheet = GetViewport();
    const QRect window = viewport()->rect();
    const QRect paper = sheet.Paper();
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
    const Viewport& sheet = GetViewport();
    const double zoom = sheet.Zoom();
    const QRectF pixels(QPointF(dots.topLeft()) * zoom + sheet.Paper().topLeft(),
                        QSizeF(dots.size()) * zoom);
    return (pixels & QRectF(viewport()->rect().adjusted(-8, -8, 8, 8))).toRect();
}

void CViewView::PaintFrames(QPainter& painter, const Image& drawing) const
{
    const QRect paper = GetViewport().Paper() & viewport()->rect();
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

QImage CViewView::Picture() const
{
    DisplayOptions plain = options_;
    plain.frame = false;
    QImage picture(viewport()->size(), QImage::Format_RGB32);
    QPainter painter(&picture);
    PaintSheet(painter, RenderView(*Drawing(), GetViewport(), plain).picture, {},
               Drawing()->Negative);
    return picture;
}

} // namespace shopfloor::render
