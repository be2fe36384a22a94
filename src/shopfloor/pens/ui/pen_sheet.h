// The sheet that edits one pen of a pen window, and the values of the whole set.
#pragma once

#include "platform/ui/form_dialog.h"
#include "records/fill_pattern.h"
#include "records/pen_set.h"

#include <vector>

namespace shopfloor::pens {

class CPenView;
class CPenSampleWnd;

/// The values of the whole set that the sheet edits.
struct PenSetValues {
    int HighestPen = 255;
    std::uint16_t ScalePens = 0;
    int MinWidth = 1; ///< Dots.
    int MaxWidth = 40;
    std::uint16_t MappingFlags = 0;
};

class CPenSheet final : public platform::ui::Sheet {
    Q_OBJECT
public:
    enum Page {
        PatternPage,
        WidthPage,
        ShapePage,
        TransparencyPage,
        AllPensPage,
        EditorPage,
        MappingPage
    };

    /// Edits a copy of pen `row`; Apply and OK put it into the set.
    CPenSheet(CPenView& view, int row, Page first);

    /// The page that the sheet opens on for a column of the pen table.
    static Page FirstPageFor(int column);

    /// The pen shown now: the scroll bar beside the pages steps to others.
    int Row() const { return row_; }
    const records::PenRecord& Before() const { return before_; }
    const records::PenRecord& Working() const { return working_; }

private:
    void ApplyToSet();
    void Refresh();
    /// Applies what the pages hold, then shows pen `row`.
    void StepTo(int row);

    CPenView& view_;
    int row_;
    records::PenRecord before_;
    records::PenRecord working_;
    PenSetValues set_;
    int setWidthUnit_ = 3; ///< The all-pens page starts in dots.
    std::vector<CPenSampleWnd*> samples_;
};

/// Opens the sheet on the current pen of a pen window, on the page of the current column; OK
/// leaves one undo entry for the pen.
void ShowPenSheet(CPenView& view);
void ShowPenSheet(CPenView& view, CPenSheet::Page first);

} // namespace shopfloor::pens
