// How long the file of a scanned sheet becomes: padded to a paper size or a fixed length, and cut.
#pragma once

#include "plotengine/device/scan_paper.h"
#include "plotengine/scan/scan_settings.h"
#include "records/scan.h"

#include <vector>

namespace plotengine {

/// The shop's own paper sizes, from "size.ini".
[[nodiscard]] std::vector<PaperSides> ReadCustomPaperSizes();

/// In the pixels that the scanner delivers.
struct ScannedSheet {
    int width = 0;
    int lines = 0;
    int resolution = 400;
    int leadingLines = 0; ///< Were skipped, and are not among `lines`.
    int trailingLines = 0;
};

struct SheetCompletion {
    int lines = 0;          ///< White ones are to be added up to here.
    int declaredLength = 0; ///< For the file's header.
};

/// The panel's fixed length, in lines of `resolution`.
[[nodiscard]] int FixedLengthLines(const records::SCAN_DEVICE_STATUS& panel, bool inches,
                                   int resolution);

[[nodiscard]] SheetCompletion CompleteSheetSize(const ScannedSheet& sheet,
                                                const records::SCAN_DEVICE_STATUS& panel,
                                                const SCANNER_CONTEXT& context,
                                                std::span<const PaperSides> customSizes);

} // namespace plotengine
