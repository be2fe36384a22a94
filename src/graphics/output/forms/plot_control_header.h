// The plot-control (JDH) headers that tell a plotter or print server what to do with plot data.
#pragma once

#include <string>

namespace records {
struct PrinterOptions;
struct StoredImage;
} // namespace records

namespace graphics {

/// Goes before a set: copies, collation, stamp, paper, folding and delivery.
[[nodiscard]] std::string JdhSetHeader(const records::PrinterOptions& options);

/// Goes before the data of each drawing.
[[nodiscard]] std::string JdhImageHeader(const records::PrinterOptions& options,
                                         const records::StoredImage& drawing);

/// Goes behind a set.
[[nodiscard]] std::string JdhClosingHeader();

} // namespace graphics
