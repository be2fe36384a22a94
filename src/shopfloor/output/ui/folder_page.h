// The last page of the output layout sheet: how the drawing is folded, by hand or from one of the
// program's presets.
#pragma once

#include "plugins/sheets/fold_page.h"
#include "records/image.h"

namespace shopfloor::output {

class CFolderPage final : public plugins::FoldPage {
    Q_OBJECT
public:
    /// `copy` is the sheet's working copy. The page shows millimetres with `metric`, and gives the
    /// record the folder's own measure: inches with `folderInches`.
    CFolderPage(records::Image& copy, bool metric, bool folderInches);

    /// After a step to another drawing: shows its record, and the preset that it names.
    void Refresh();
    /// Puts the page's values into the copy, with the number of the preset that they equal.
    void TakeValues();

private:
    void showEvent(QShowEvent* event) override;

    records::Image& copy_;
    int folderUnits_;
    bool opened_ = false;
};

} // namespace shopfloor::output
