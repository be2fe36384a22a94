// The paper sizes that a scanned sheet is taken for, as the scanner measures it.
#pragma once

#include <span>

namespace plotengine {

/// In 1/400 inch.
struct PaperSides {
    int shorter = 0;
    int longer = 0;
};

/// The sizes that are tried when the shop's own list has none that fits: the inch sizes from
/// 400 x 4000 (a strip) to 48 x 36 inches, or ISO A0 to A4.
[[nodiscard]] std::span<const PaperSides> StandardScanSizes(bool inches);

/// The paper width that a sheet found `width` dots wide is taken to have. A metric scanner with
/// `wideMetricRoll` has the roll of 707 mm between A1 and A0, not 700.
[[nodiscard]] int SnapScannedWidth(int width, bool inches, bool wideMetricRoll);

} // namespace plotengine
