// Corrects the offsets that an operator gave a vector drawing, once it has been turned for the
// folder. The rules were tuned sheet size by sheet size on the folders themselves.
#pragma once

#include "graphics/rolls/fold_orientation.h"

namespace records {
struct StoredImage;
}

namespace graphics {

struct FoldedSheet {
    FoldSituation situation;
    SheetSize size;         ///< The drawing's width and length.
    int rollWidth = 0;      ///< Of the chosen drawer.
    int rotationBefore = 0; ///< The drawing's, in degrees, before the fold step.
};

// For sheets that are not small. The caller has exchanged the drawing's width and length, and its
// two offsets.

/// The Kjelmar convention.
void RotateOffsets180(records::StoredImage& drawing);
/// The DIN convention.
void RotateOffsetsForRoll(records::StoredImage& drawing, const FoldedSheet& sheet);
/// The AFNOR convention, and short sheets of any convention.
void CorrectFoldRotation(records::StoredImage& drawing, const FoldedSheet& sheet);

/// For small sheets, which keep their width, length and offsets until this call.
void CorrectSmallSheetOffsets(records::StoredImage& drawing, const FoldedSheet& sheet);

} // namespace graphics
