#include "plotengine/device/scan_file.h"

#include "plotengine/device/scan_lines.h"

namespace plotengine {
namespace {

using records::BitmapHead;

graphics::RasterFileSpec SpecOf(const ScanOutput& output, int width)
{
    const bool tiled = output.tiled && output.format != ScanFormat::Cals;
    const bool wholeWords =
        tiled || output.format == ScanFormat::TiffPlain || output.format == ScanFormat::TiffGroup3;
    graphics::RasterFileSpec spec{.compression = CompressionOf(output.format),
                                  .width = wholeWords ? BitmapHead::RowBytesFor(width) * 8 : width,
                                  .resolution = output.resolution,
                                  .layout = output.layout,
                                  .tiled = tiled,
                                  .imageWidth = tiled ? width : 0};
    if (!output.description.empty())
        spec.description = output.description;
    return spec;
}

} // namespace

ScanFile::ScanFile(const ScanOutput& output, int width)
    : width_(width),
      divisor_(output.deliveredResolution / output.resolution),
      writer_(output.path, SpecOf(output, width / divisor_))
{}

void ScanFile::Write(const BitmapHead& rows)
{
    lines_ += rows.height;
    if (divisor_ == 1)
        writer_.Write(rows);
    else
        writer_.Write(Halved(rows).Head());
}

void ScanFile::Finish(int lines, int declaredLength, int declaredWidth)
{
    constexpr int BlankRows = 256;
    const records::BandBitmap blank(width_, BlankRows);
    while (lines_ < lines)
        Write(blank.Head().Rows(0, std::min(BlankRows, lines - lines_)));
    writer_.Finish(declaredLength / divisor_, declaredWidth / divisor_);
}

} // namespace plotengine
