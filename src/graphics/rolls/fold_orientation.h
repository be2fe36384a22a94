// Turns a drawing so that the folder receives it the way round that its convention expects.
#pragma once

#include "graphics/rolls/sheet_size.h"

#include <optional>

namespace records {
class Image;
struct FoldSettings;
} // namespace records

namespace graphics {

/// The values of `FoldSettings::FoldMethod`.
enum class FoldConvention { Din = 0, Kjelmar = 1, Afnor = 2 };

enum class FoldStep {
    KjelmarRollOver, ///< "Roll-over": the sheet is longer than the widest roll is wide.
    KjelmarAuto,
    KjelmarPortrait,
    AfnorA0,
    DinAfnorAuto,
    DinAfnorRollOver,
    DinA4,
    KjelmarA4,
};

/// How a drawing came to be turned for the folder. The offset corrections go by it.
struct FoldSituation {
    FoldConvention convention = FoldConvention::Din;
    bool rollOver = false;
    bool a0 = false;
    bool automatic = false;
    bool shortSheet = false; ///< The caller's to set, by `IsShortSheet`, once the roll is chosen.
    // Rotations that the step has left the drawing or one of its members in.
    bool at90 = false;
    bool at180 = false;
    bool at270 = false;
};

struct FoldOrientation {
    FoldStep step;
    FoldSituation situation;
    FoldConvention
        folderConvention; ///< What the folder must be told; not always the one asked for.
    int delivery;         ///< The delivery choice of a seven-drawer job: 1 or 2.
};

/// The widest rolls that the drawing could be printed from; -1 for none.
struct WidestRolls {
    int orEmpty = -1; ///< Counting drawers that are empty.
    int loaded = -1;
};

/// Chooses the step for the drawing and applies it. None, and no change, for an unknown convention.
std::optional<FoldOrientation> OrientForFolding(records::Image& drawing, SheetSize& size,
                                                const records::FoldSettings& fold,
                                                WidestRolls widest);

/// Turns the drawing and its members, and turns or widens `size`. Notes the rotations reached.
void ApplyFoldStep(FoldStep step, records::Image& drawing, SheetSize& size, int widestRoll,
                   FoldSituation& situation);

/// Whether a sheet that fills its roll is too short for the folder's other conventions than AFNOR.
[[nodiscard]] bool IsShortSheet(SheetSize size);

/// Neither side is above 12 inches.
[[nodiscard]] bool IsSmallSheet(SheetSize size);

} // namespace graphics
