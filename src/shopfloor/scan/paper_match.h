// The paper that a scanned sheet is taken for: one of the shop's paper table, or else a standard
// size of the scanner's units.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace shopfloor::scan {

/// A paper of the shop's table, in 1/400 inch as it is stored: width, then height.
struct TablePaper {
    int width = 0;
    int height = 0;
};

/// In 1/400 inch: `across` the scanner, and `along` the sheet's way through it.
struct DetectedPaper {
    int across = 0;
    int along = 0;

    bool operator==(const DetectedPaper&) const = default;
};

/// The shop's own paper sizes from "size.ini".
[[nodiscard]] std::vector<TablePaper> ReadPaperSizeTable();

/// For a sheet `width` dots wide with `rows` rows: the first paper of the table whose sides are
/// near, else the nearest standard size, else none. A side may be up to 32 dots short.
[[nodiscard]] std::optional<DetectedPaper>
MatchPaper(int width, int rows, std::span<const TablePaper> table, bool inches);

} // namespace shopfloor::scan
