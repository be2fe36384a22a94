#include "graphics/output/painter/print_sheet.h"

#include "graphics/drawing/painter/picture.h"
#include "graphics/output/sheet.h"
#include "graphics/raster/line.h"
#include "platform/progress.h"

#include <QPainter>

namespace graphics {
namespace {

/// Printers lack the raster operations of the pens, so the page is painted in memory. Each strip
/// of this many pixels decodes the drawing again.
constexpr int StripPixels = 16 << 20;

/// The rows painted above and below a strip: a wide line shows in it even when its centre passes
/// outside. Whole patterns, so that they go on from strip to strip.
constexpr int OverlapRows = 5 * Mask::Size;
static_assert(OverlapRows > MaxLineWidth * 3 / 4, "the corner of a square end");

void PrintInColour(QPainter& painter, const Sheet& sheet)
{
    const View& page = sheet.GetView();
    const auto height = static_cast<std::uint64_t>(page.height);
    const int rows = std::max(StripPixels / page.width / Mask::Size, 1) * Mask::Size;
    for (int top = 0; top < page.height; top += rows) {
        const int bottom = std::min(top + rows, page.height);
        const int first = std::max(top - OverlapRows, 0);
        const View strip{page.width,
                         std::min(bottom + OverlapRows, page.height) - first,
                         {page.paperOrigin.x, page.paperOrigin.y - first}};
        painter.drawImage(0, top, RenderPicture(sheet.Drawing(), strip, sheet.Options().page), 0,
                          top - first, page.width, bottom - top);
        const auto done = static_cast<std::uint64_t>(bottom);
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
