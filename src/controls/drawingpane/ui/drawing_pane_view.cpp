#include "controls/drawingpane/ui/drawing_pane_view.h"

#include "controls/drawingpane/pane_palette.h"
#include "graphics/drawing/grey_raster.h"
#include "graphics/drawing/placement.h"
#include "graphics/ruler/ui/drag_overlay.h"
#include "platform/error.h"
#include "plotengine/drawing_exports.h"
#include "plotengine/print/printer.h"
#include "records/image.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>

#include <cmath>
#include <cstring>

namespace controls::drawingpane {
namespace {

using graphics::MouseMode;
using records::FileFormat;
using records::Image;

constexpr int ShadowWidth = 4;
constexpr std::uint8_t PaperCode = graphics::GreyCode::Paper;
/// The raster display switch that ResetView gives a drawing.
constexpr bool DefaultRasterDisplay = true;

/// What a 4 x 4 block of the engine's rendering comes to, one code a pixel.
struct Codes {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};

/// Reduces a rendering through the engine's own reduction, which works in place.
Codes Reduce(const records::BitmapHead& bitmap, std::uint8_t base)
{
    constexpr int MarkBytes = 4;
    const int groups = bitmap.height / graphics::GreyOversampling;
    std::vector<std::uint8_t> bits(bitmap.Bytes().begin(), bitmap.Bytes().end());
    bits.resize(
        std::max<std::size_t>(bits.size(), std::size_t(2 * bitmap.rowBytes) * groups + MarkBytes));
    plotengine::Convert4x4to8(bits.data(), bitmap.rowBytes, groups, base);
    const int columns = 2 * bitmap.rowBytes;
    bits.resize(std::size_t(columns) * groups);
    return {columns, groups, std::move(bits)};
}

bool ShowsExtents(FileFormat format)
{
    return records::IsTiffOrCals(format);
}

} // namespace

graphics::ViewportOptions DrawingPaneView::Layout()
{
    return {.margin = 10,
            .centreSmallSheet = false,
            .fitShare = 0.9,
            .fitInset = 10,
            .countDownwards = true};
}

DrawingPaneView::DrawingPaneView(plotengine::CPrinter& printer, QWidget* parent)
    : SheetView(Layout(), parent), printer_(printer)
{
    setObjectName("drawingPaneView");
    // Scroll bars take room only when the sheet passes the window, so that a fit has the
    // control's whole width less the rulers.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SetMode(MouseMode::Zoom);
}

void DrawingPaneView::Show(Image* drawing, Image* current, bool fit)
{
    drawing_ = drawing;
    current_ = current ? current : drawing;
    if (fit)
        ZoomToFit(graphics::Viewport::Fit::Page);
    Relayout();
}

void DrawingPaneView::Relayout()
{
    if (drawing_) {
        records::StoredImage sheet = drawing_->Stored();
        const double scale = plotengine::GetDrawingScale(drawing_);
        const auto scaled = [&](int extent, int size, int paperDpi, int drawingDpi) {
            return int(scale * (extent + size) * std::max(paperDpi, 1) / std::max(drawingDpi, 1));
        };
        const QSize content(scaled(drawing_->ExtentLeft, drawing_->Width, drawing_->PaperHorzDPI,
                                   drawing_->HorzDPI),
                            scaled(drawing_->ExtentTop, drawing_->Height, drawing_->PaperVertDPI,
                                   drawing_->VertDPI));
        MutableViewport().SetSheet(sheet, content);
    }
    ViewportChanged();
}

void DrawingPaneView::ResetView()
{
    if (drawing_) {
        drawing_->Rasterise = DefaultRasterDisplay;
        drawing_->RenderState.reset();
    }
    ZoomToFit(graphics::Viewport::Fit::PaperAlone);
    Relayout();
}

Image DrawingPaneView::Placed(const Image& drawing, int oversampling) const
{
    Image placed = drawing.CopyAlone();
    placed.RenderScale = GetViewport().Zoom() * oversampling;
    return placed;
}

void DrawingPaneView::Compose()
{
    const QSize size = viewport()->size();
    const graphics::View view = GetViewport().View();
    const int k = graphics::GreyOversampling;
    const graphics::View oversampled{
        view.width * k, view.height * k, {view.paperOrigin.x * k, view.paperOrigin.y * k}};
    const auto render = [&](const Image& drawing) {
        Image placed = Placed(drawing, k);
        const std::uint8_t base = drawing.OverlayType == 1 || drawing.OverlayType == 2
                                      ? graphics::GreyCode::OverlayClass
                                      : 0;
        return Reduce(printer_.GenerateImage(placed, oversampled), base);
    };

    const bool negative = drawing_->Negative;
    const bool vectorDisplay = !drawing_->Rasterise &&
                               drawing_->FileFormat == FileFormat::VectorCode &&
                               drawing_->Members().empty();
    composed_ = QImage(size, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (const PaletteColour colour : Palette(negative))
        colours << (0xFF000000u | colour);
    composed_.setColorTable(colours);
    composed_.fill(PaperCode);

    if (!vectorDisplay) {
        Codes codes = render(*drawing_);
        // Each overlay is laid over the drawing by the merge rule: dark over light, and coinciding
        // darks in the colour that tells the drawings apart. One that is not printed is not shown.
        const auto& merge = graphics::OverlayMergeTable();
        for (const auto& member : drawing_->Members()) {
            if (!member->Visible)
                continue;
            Image overlay = member->CopyAlone();
            overlay.PaperWidth = drawing_->PaperWidth;
            overlay.PaperHeight = drawing_->PaperHeight;
            overlay.PaperHorzDPI = drawing_->PaperHorzDPI;
            overlay.PaperVertDPI = drawing_->PaperVertDPI;
            const Codes over = render(overlay);
            for (int y = 0; y < std::min(codes.height, over.height); ++y)
                for (int x = 0; x < std::min(codes.width, over.width); ++x) {
                    std::uint8_t& code = codes.bytes[std::size_t(y) * codes.width + x];
                    code =
                        merge[(code % 64) * 64 + over.bytes[std::size_t(y) * over.width + x] % 64];
                }
        }
        for (int y = 0; y < std::min(codes.height, size.height()); ++y)
            std::memcpy(composed_.scanLine(y), codes.bytes.data() + std::size_t(y) * codes.width,
                        std::min(codes.width, size.width()));
    }

    // The desk round the paper shows what passes its edges faintly, and the paper's shadow.
    const QRect paper = GetViewport().Paper();
    const QRegion desk = QRegion(composed_.rect()) - QRegion(paper);
    for (const QRect& part : desk)
        for (int y = part.top(); y <= part.bottom(); ++y) {
            std::uint8_t* row = composed_.scanLine(y);
            for (int x = part.left(); x <= part.right(); ++x)
                row[x] = Unhighlighted(row[x]);
        }
    const std::uint8_t shadow = ShadowCode(negative);
    const QRect right(paper.right() + 1, paper.top() + ShadowWidth, ShadowWidth, paper.height());
    const QRect below(paper.left() + ShadowWidth, paper.bottom() + 1, paper.width(), ShadowWidth);
    for (const QRect& strip : {right, below})
        for (int y = std::max(strip.top(), 0); y <= std::min(strip.bottom(), size.height() - 1);
             ++y)
            for (int x = std::max(strip.left(), 0); x <= std::min(strip.right(), size.width() - 1);
                 ++x)
                composed_.scanLine(y)[x] = shadow;

    if (vectorDisplay) {
        // Vector code in its pens' colours, drawn by the engine straight onto the paper.
        QImage picture = composed_.convertToFormat(QImage::Format_RGB32);
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(negative ? Qt::black : Qt::white);
        Image placed = Placed(*drawing_, 1);
        printer_.StartJUVking(drawn, placed, view);
        QPainter onPaper(&picture);
        onPaper.setClipRect(paper);
        onPaper.drawImage(0, 0, drawn);
        composed_ = std::move(picture);
    }
}

void DrawingPaneView::Render(QImage& picture)
{
    if (!drawing_ || drawing_->Busy) {
        picture.fill(Qt::white);
        return;
    }
    Compose();
    QPainter painter(&picture);
    painter.drawImage(0, 0, composed_);
    PaintMarks(painter);
}

void DrawingPaneView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    if (!drawing_)
        return painter.fillRect(viewport()->rect(), Qt::white);
    if (drawing_->Busy || painting_)
        return;
    const QScopedValueRollback guard(painting_, true);
    try {
        // A turned paper is laid out again before it is painted.
        if (drawing_->AutoRotate != records::Orientation::Fixed &&
            graphics::AutoRotateImage(*drawing_))
            Relayout();
        Compose();
    } catch (...) {
        // What cannot be rendered leaves the window as it was.
        platform::LogCurrentFailure();
        return;
    }
    painter.drawImage(0, 0, composed_);
    platform::Guarded([&] { PaintMarks(painter); });
    const std::optional<Drag>& drag = CurrentDrag();
    PaintDrag(
        painter,
        drag
            ? QRect(drag->start, drag->end).normalized().translated(GetViewport().Paper().topLeft())
            : QRect());
}

void DrawingPaneView::PaintMarks(QPainter& painter) const
{
    const graphics::View view = GetViewport().View();
    const QRect paper = GetViewport().Paper();
    if (drawing_->PaperMarginFlag) {
        const int x = paper.left() + int(drawing_->PaperMargin * GetViewport().Zoom());
        graphics::PaintCutLine(painter, x, viewport()->height(), palette());
    }
    const Image placed = Placed(*current_, 1);
    const auto inWindow = [&](int left, int top, int right, int bottom) {
        const graphics::Point a =
            plotengine::EngineRenderer::ConvertCoords({left, top}, placed, view);
        const graphics::Point b =
            plotengine::EngineRenderer::ConvertCoords({right, bottom}, placed, view);
        return QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)).normalized();
    };
    if (current_->WindowFlag || current_->WhiteOutFlag) {
        painter.save();
        if (current_->WindowFlag)
            painter.setPen(QPen(Qt::yellow, 1, Qt::DotLine)), painter.drawRect(paper);
        painter.setPen(QPen(QColor(0xFF, 0xFF, 0), 1, Qt::DotLine));
        painter.setBrush(QBrush(QColor(255, 255, 0, 60), Qt::Dense5Pattern));
        painter.drawRect(inWindow(current_->WindowLeft, current_->WindowTop, current_->WindowRight,
                                  current_->WindowBottom));
        painter.restore();
    }
    if (ShowsExtents(current_->FileFormat)) {
        QRect extents = inWindow(current_->ExtentLeft, current_->ExtentTop, current_->ExtentRight,
                                 current_->ExtentBottom);
        painter.save();
        painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        for (int ring = 0; ring < 3; ++ring, extents.adjust(1, 1, -1, -1))
            painter.drawRect(extents);
        painter.restore();
    }
}

void DrawingPaneView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Taken without action, so that they do not reach the host's page.
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Insert:
    case Qt::Key_Delete: return;
    default: return SheetView::keyPressEvent(event);
    }
}

void DrawingPaneView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (Mode() == MouseMode::Zoom)
            ZoomBy(0.5);
        return;
    }
    lastMove_ = event->pos();
    SheetView::mousePressEvent(event);
}

void DrawingPaneView::DragChanged()
{
    const std::optional<Drag>& drag = CurrentDrag();
    if (drag && Mode() == MouseMode::MoveDrawing && current_) {
        const QPoint now = drag->end + GetViewport().Paper().topLeft();
        MoveBy(now - lastMove_);
        lastMove_ = now;
    }
    viewport()->update();
}

QPoint DrawingPaneView::ToDrawing(QPoint window) const
{
    const Image placed = Placed(*current_, 1);
    const graphics::Point dot = plotengine::EngineRenderer::UnconvertCoords(
        {window.x(), window.y()}, placed, GetViewport().View());
    return {dot.x, dot.y};
}

void DrawingPaneView::MoveBy(QPoint pixels)
{
    if (pixels.isNull())
        return;
    Image& drawing = *current_;
    const double xRatio = double(std::max(drawing.HorzDPI, 1)) / std::max(drawing.PaperHorzDPI, 1) /
                          plotengine::GetDrawingScale(&drawing);
    const double yRatio = double(std::max(drawing.VertDPI, 1)) / std::max(drawing.PaperVertDPI, 1) /
                          plotengine::GetDrawingScale(&drawing);
    if (drawing.Alignment != records::Alignment::None) {
        int x = 0, y = 0;
        (drawing.Rotate90 ? plotengine::AlignDrawingRotated
                          : plotengine::AlignDrawing)(&drawing, xRatio, yRatio, &x, &y);
        drawing.XOffset = x;
        drawing.YOffset = y;
        drawing.Alignment = records::Alignment::None;
    }
    const double zoom = GetViewport().Zoom();
    drawing.XOffset += int(std::trunc(pixels.x() / zoom * xRatio));
    drawing.YOffset += int(std::trunc(pixels.y() / zoom * yRatio));
    drawing.RenderState.reset();
    if (Modified)
        Modified();
}

bool DrawingPaneView::FitIntoArea(const QRect& pixels)
{
    Image& drawing = *current_;
    const QPoint a = ToDrawing(pixels.topLeft());
    const QPoint b = ToDrawing(pixels.bottomRight() + QPoint(1, 1));
    const int left = std::min(a.x(), b.x());
    const int top = std::min(a.y(), b.y());
    const double w = std::abs(b.x() - a.x());
    const double h = std::abs(b.y() - a.y());
    // Zoomed in far, an area of many pixels can span no whole drawing unit.
    if (w == 0 || h == 0)
        return false;
    const double k = double(std::max(drawing.HorzDPI, 1)) / std::max(drawing.PaperHorzDPI, 1);
    const double across = k * drawing.PaperWidth / w;
    const double down = k * drawing.PaperHeight / h;
    const bool vector = drawing.FileFormat == FileFormat::VectorCode;
    drawing.XOffset = -left;
    drawing.YOffset = vector ? top : -top;
    if (across > down) {
        drawing.Scale = down;
        drawing.XOffset += int(std::trunc(w * (across - down) / down / 2));
    } else {
        // The same centring as across, with the sides exchanged.
        drawing.Scale = across;
        const int shift = int(std::trunc(h * (down - across) / across / 2));
        drawing.YOffset += vector ? -shift : shift;
    }
    drawing.Alignment = records::Alignment::None;
    drawing.RenderState.reset();
    return true;
}

void DrawingPaneView::FinishDrag(MouseMode mode, const Drag& drag)
{
    const QRect pixels = drag.Area();
    const QPoint corner = GetViewport().Paper().topLeft();
    // A drag without area cannot be fitted to: it is a click, whatever its length.
    const bool click = graphics::IsClick(pixels.size()) ||
                       (mode == MouseMode::ScaleToArea && graphics::IsFlat(pixels.size()));
    const auto done = [&] {
        SetMode(MouseMode::None);
        if (Modified)
            Modified();
        Relayout();
    };
    switch (mode) {
    case MouseMode::ClipWindow:
    case MouseMode::BlankWindow: {
        if (click)
            return SetMode(MouseMode::None);
        const QPoint a = ToDrawing(pixels.topLeft() + corner);
        const QPoint b = ToDrawing(pixels.bottomRight() + corner);
        current_->WindowLeft = std::min(a.x(), b.x());
        current_->WindowTop = std::min(a.y(), b.y());
        current_->WindowRight = std::max(a.x(), b.x());
        current_->WindowBottom = std::max(a.y(), b.y());
        current_->WindowFlag = mode == MouseMode::ClipWindow;
        current_->WhiteOutFlag = mode == MouseMode::BlankWindow;
        plotengine::FixExtents(current_, 0);
        current_->RenderState.reset();
        return done();
    }
    case MouseMode::Margin: {
        const bool onPaper = QRect({}, GetViewport().Paper().size()).contains(drag.end);
        current_->PaperMarginFlag = onPaper;
        if (onPaper)
            current_->PaperMargin = int(drag.end.x() / GetViewport().Zoom());
        current_->RenderState.reset();
        return done();
    }
    case MouseMode::ScaleToArea:
        if (click || !FitIntoArea(pixels.translated(corner))) {
            current_->Scale = 1;
            current_->XOffset = current_->YOffset = 0;
            current_->RenderState.reset();
        }
        return done();
    case MouseMode::Point:
        if (click)
            SetMode(MouseMode::None);
        return;
    case MouseMode::Zoom: return ZoomToArea(pixels.translated(corner));
    default: return;
    }
}

} // namespace controls::drawingpane
