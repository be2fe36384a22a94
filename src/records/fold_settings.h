// How a sheet is folded. Drawings, printer options and the fold presets each hold one.
#pragma once

#include "records/codec.h"

namespace records {

struct FoldSettings {
    static constexpr std::size_t StoredSize = 28;

    int FolderOptions = 0; ///< 0: not folded; 2 needs a binding margin.
    int FoldMethod = 0;
    int FoldOrientation = 0;
    int FoldBinding = 0; ///< Binding margin in 1/400 inch; 0 for none.
    int FoldWidth = 0;   ///< Packet width in 1/400 inch.
    int FoldHeight = 0;  ///< Packet length in 1/400 inch.
    int FoldUnits = 0;   ///< The folder's own measure: 0 inches, 1 millimetres.

    void Describe(Layout& layout);
    bool operator==(const FoldSettings&) const = default;
};

} // namespace records
