#include "graphics/output/painter/print_sheet.h"

#include "graphics/drawing/painter/picture.h"
#include "graphics/output/sheet.h"
#include "platform/progress.h"

#include <QPainter>

namespace graphics {
namespace {

/// Printers lack the raster operations of the pens, so the page is painted in memory. Each strip
/// of this many pixels decodes the drawing again.
constexpr int StripPixels = 16 << 20;

void PrintInColour(QPainter& painter, const Sheet& sheet)
{
    const View& page = sheet.GetView();
    const auto height = static_cast<std::uint64_t>(page.height);
    const int rows = std::max(StripPixels / page.width, 1);
    for (int top = 0; top < page.height; top += rows) {
        const View strip{page.width,
                         std::min(rows, page.height - top),
                         {page.paperOrigin.x, page.paperOrigin.y - top}};
        painter.drawImage(0, top, RenderPicture(sheet.Drawing(), strip, sheet.Options().page));
        const auto done = static_cast<std::uint64_t>(top + strip.height);
        platform::ReportOrThrow(sheet.Options().bands.progress, {{}, done, height, done, height});
    }
}

} // namespace

void PrintImageToPrinterDC(QPainter& painter, Sheet& sheet, bool asRaster)
{
    // A picture would show a negative drawing on black paper.
    const records::Image& drawing = sheet.Drawing();
    if (!asRaster && drawing.FileFormat == records::FileFormat::VectorCode && !drawing.Negative)
        return PrintInColour(painter, sheet);
    sheet.Render([&](const records::BitmapHead& band, int firstRow) {
        BlitBandBitmap(painter, {0, firstRow, band.width, band.height}, band);
    });
}

} // namespace graphics
