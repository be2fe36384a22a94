// The file of one sheet, written while the sheet moves through the scanner.
#pragma once

#include "graphics/output/forms/raster_headers.h"
#include "graphics/output/forms/scan_file_writer.h"
#include "plotengine/device/scan_format.h"

namespace plotengine {

struct ScanOutput {
    std::string path; ///< Empty when the sheet is only looked at.
    ScanFormat format = ScanFormat::TiffGroup4;
    bool tiled = false;
    int resolution = 400;          ///< Of the file.
    int deliveredResolution = 400; ///< The same, or twice that.
    /// The main program's files carry a description block; the engine's do not.
    graphics::RasterLayout layout = graphics::RasterLayout::Engine;
    std::string description;
};

/// Widths and lines are those that the scanner delivers. A failure throws, and leaves no file.
class ScanFile {
public:
    ScanFile(const ScanOutput& output, int width);

    void Write(const records::BitmapHead& rows);
    /// White rows are added up to `lines`. The header gives `declaredLength` rows and, above 0,
    /// `declaredWidth` pixels of a tiled image's rows; both in the scanner's pixels.
    void Finish(int lines, int declaredLength, int declaredWidth = 0);

    [[nodiscard]] std::uint64_t Size() const { return writer_.Size(); }

private:
    int width_;
    int divisor_;
    int lines_ = 0;
    graphics::ScanFileWriter writer_;
};

} // namespace plotengine
