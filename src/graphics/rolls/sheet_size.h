// A sheet as the plotter sees it.
#pragma once

namespace graphics {

/// In dots of 1/400 inch.
struct SheetSize {
    int across = 0; ///< Across the roll.
    int along = 0;

    [[nodiscard]] SheetSize Turned() const { return {along, across}; }
    bool operator==(const SheetSize&) const = default;
};

} // namespace graphics
