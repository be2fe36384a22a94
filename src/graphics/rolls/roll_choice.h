// Chooses the drawer that a drawing is printed from, and whether it is turned to fit.
#pragma once

#include "graphics/rolls/device_rolls.h"
#include "graphics/rolls/sheet_size.h"
#include "platform/messenger.h"
#include "records/media.h"

#include <functional>

namespace records {
class Image;
struct StoredImage;
} // namespace records

namespace graphics {

struct RollChoiceOptions {
    int forcedDrawer = -1;        ///< `DrawerMode`: a number that is no drawer means automatic.
    bool preferUnflagged = false; ///< `UseDropDown`.
    bool autoRotate = true;
    bool turnFolded = false; ///< Drawings that are folded may be turned too.
    bool unattended = false; ///< The station's four-roll choice gives up in place of asking.
    int maxWidth = 14400;
    std::function<platform::Answer(const platform::Box&)> ask = platform::Show;
};

/// The numbers are those that the print routines pass on.
enum class RollOutcome { Chosen = 0, Cancelled = 1, NoRoll = 2, MediaRefused = 3 };

struct RollChoice {
    RollOutcome outcome = RollOutcome::NoRoll;
    bool deviceStopped = false; ///< Why it is `Cancelled`; the device's job has been cleared.
    bool declined = false;      ///< Why it is `NoRoll`: nothing fits, and the widest is not wanted.
    bool emptyDrawer = false;   ///< Why it is `NoRoll`: the roll asked for holds no paper.

    int drawer = 0;
    /// What the chosen roll holds, which the sheet is printed and accounted on: the drawing's
    /// own medium only where the operator agreed to another.
    records::Media media = records::Media::None;
    bool manualFeed = false; ///< Such a job has one copy.
    int bytesPerLine = 0;
    SheetSize size;       ///< As given, or turned.
    int statusNumber = 0; ///< For the status block: from 1; 0 manual feed; 255 no roll at all.
};

[[nodiscard]] bool CanRotate(const records::StoredImage& drawing, const RollChoiceOptions& options);

/// Lives as long as an answer to "print on another medium?" is to hold: a print run, or the engine.
class RollChooser {
public:
    explicit RollChooser(DeviceRolls& rolls) : rolls_(rolls) {}

    /// Refreshes the rolls, and may ask the operator (messages 60058, 60059 and 60068).
    [[nodiscard]] RollChoice WhichDrawer(const records::Image& drawing, SheetSize size,
                                         const RollChoiceOptions& options);

private:
    DeviceRolls& rolls_;
    bool mediaQuestionAsked_ = false;
};

} // namespace graphics
