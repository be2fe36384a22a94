// The pages of the image files that the composer takes, as the PDF image streams that show them.
// Fax-coded rasters (TIFF Group 3 and 4, CALS) keep their coded bytes; other rasters are decoded
// and deflated.
#pragma once

#include <qpdf/Buffer.hh>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pdfcomponents {

/// Dots per inch of a raster whose file names none.
inline constexpr double DefaultDensity = 400;

/// How the bytes of a band are coded.
enum class Coding { Fax, Deflate };

/// A run of rows of the page, coded on its own: one strip of a TIFF file, or all of a CALS file.
struct Band {
    std::uint32_t rows = 0;
    std::shared_ptr<Buffer> bytes;
};

struct PageImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double xDensity = DefaultDensity;
    double yDensity = DefaultDensity;
    Coding coding = Coding::Fax;
    /// 1 for bilevel rasters, else 8.
    int bitsPerComponent = 1;
    /// 1 for grey and bilevel, 3 for colour.
    int colours = 1;
    /// Fax coding: -1 for Group 4, 0 for one-dimensional Group 3, 1 for two-dimensional.
    int faxK = -1;
    /// Fax coding: each row begins on a byte.
    bool byteAligned = false;
    /// The decoded samples show black for 1 (fax: where coded white shows black).
    bool inverted = false;
    /// Clockwise degrees in which the page is shown.
    int rotation = 0;
    std::vector<Band> bands;
};

/// Every page of a TIFF file, or the one page of a CALS file. platform::Error, naming the file,
/// when it is neither or cannot be read.
std::vector<PageImage> ReadPageImages(const std::string& path);

} // namespace pdfcomponents
