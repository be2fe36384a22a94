#include "graphics/drawing/painter/picture.h"

#include "graphics/drawing/band_loop.h"
#include "graphics/vector/painter/painter_sink.h"
#include "platform/error.h"

#include <QPainter>

namespace graphics {
namespace {

using records::Image;

constexpr QRgb NoPaint = 0;

QRgb PaperColour(bool negative)
{
    return ToRgb(negative ? Black : White);
}

QRgb InkColour(bool negative)
{
    return PaperColour(!negative);
}

void Paint(QImage& picture, const Image& drawing, const LabelSubject& subject, const View& view,
           const PageOptions& options)
{
    const bool negative = drawing.Negative;
    Page page(view, options);
    page.SetLabelSubject(subject);
    if (drawing.Rasterise) {
        page.Add(drawing);
    } else {
        PainterSink sink(picture);
        page.Add(drawing, &sink);
    }

    QPainter painter(&picture);
    if (page.NeedsBands()) {
        RenderBands(page, [&](const records::BitmapHead& band, int firstRow) {
            BlitBandBitmap(painter, {0, firstRow, band.width, band.height}, band, {},
                           BlitMode::InkOnly, negative);
        });
    }
    for (const Rect& area : page.BlankedAreas())
        painter.fillRect(area.left, area.top, area.Width(), area.Height(),
                         QColor(PaperColour(negative)));
}

} // namespace

QImage ToQImage(const records::BitmapHead& bitmap, bool negative)
{
    QImage picture =
        QImage(bitmap.bits, bitmap.width, bitmap.height, bitmap.rowBytes, QImage::Format_Mono)
            .copy();
    picture.setColorTable({InkColour(negative), PaperColour(negative)});
    return picture;
}

QImage ToQImage(const GreyRaster& raster, bool negative)
{
    QList<QRgb> colours;
    for (int code = 0; code <= UINT8_MAX; ++code)
        colours.append(ToRgb(GreyCodeColour(static_cast<std::uint8_t>(code), negative)));
    QImage picture = QImage(raster.codes.data(), raster.width, raster.height, raster.width,
                            QImage::Format_Indexed8)
                         .copy();
    picture.setColorTable(colours);
    return picture;
}

void BlitBandBitmap(QPainter& painter, const QRect& target, const records::BitmapHead& bitmap,
                    QPoint source, BlitMode mode, bool negative)
{
    QImage picture = ToQImage(bitmap, negative);
    if (mode == BlitMode::InkOnly)
        picture.setColorTable({InkColour(negative), NoPaint});
    painter.drawImage(target.topLeft(), picture, QRect(source, target.size()));
}

void BlitBandBitmap(QPainter& painter, const QRect& target, const GreyRaster& raster, QPoint source,
                    bool negative)
{
    painter.drawImage(target.topLeft(), ToQImage(raster, negative), QRect(source, target.size()));
}

void PaintDrawing(QImage& picture, const Image& drawing, const View& view,
                  const PageOptions& options)
{
    Paint(picture, drawing, SubjectOfLabel(drawing), view, options);
}

QImage RenderPicture(const Image& drawing, const View& view, const PageOptions& options)
{
    PartialPicture result = RenderPictureUnlessStopped(drawing, view, options);
    if (result.interrupted)
        throw platform::Cancelled();
    return std::move(result.picture);
}

PartialPicture RenderPictureUnlessStopped(const Image& drawing, const View& view,
                                          const PageOptions& options)
{
    PartialPicture result{QImage(view.width, view.height, QImage::Format_RGB32)};
    QImage& picture = result.picture;
    if (picture.isNull())
        throw platform::Error("A picture of that size cannot be made.");
    picture.fill(PaperColour(drawing.Negative));

    // Only a stop that the caller asked for keeps the part; any other cancel goes on up.
    PageOptions watched = options;
    if (const auto& ask = options.render.cancelRequested)
        watched.render.cancelRequested = [&] { return result.interrupted = ask(); };
    try {
        PaintDrawing(picture, drawing, view, watched);
        for (const auto& member : drawing.Members()) {
            if (!member->Visible)
                continue;
            Image placed = MemberOnPaperOf(*member, drawing);
            placed.Negative = drawing.Negative;
            Paint(picture, placed, SubjectOfLabel(*member), view, watched);
        }
    } catch (const platform::Cancelled&) {
        if (!result.interrupted)
            throw;
    }
    return result;
}

} // namespace graphics
