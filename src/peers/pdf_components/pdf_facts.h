// What a PDF file says about itself: its pages, its author and subject, and the size of its
// first page in inches and in pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pdfcomponents {

struct PdfFacts {
    std::int32_t pageCount = 0;
    std::optional<std::string> author;
    /// The subject, else the title.
    std::optional<std::string> subject;
    /// The first page's picture: the widest, and the rows of all pictures of that width (a page
    /// may show its raster in bands).
    std::int32_t pixelWidth = 0;
    std::int32_t pixelHeight = 0;
    double pageWidth = 0;
    double pageHeight = 0;
};

/// platform::Error, naming the file, when it cannot be read as a PDF.
PdfFacts ReadPdfFacts(const std::string& path);

} // namespace pdfcomponents
