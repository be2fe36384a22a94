// The paper sizes on offer: which groups of standard sizes, and the shop's own sizes, edited in a
// table that shows the newest first.
#pragma once

#include "platform/ui/form.h"
#include "shopfloor/settings/paper_sizes.h"

#include <array>
#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace platform::ui {
class CEditListCtrl;
}

namespace shopfloor {

class CCustPaperSizeConfig final : public platform::ui::Form {
    Q_OBJECT
public:
    /// `newUnits` gives the units of a new size: those that the sheet shows at that moment.
    /// Storing the page writes "size.ini".
    CCustPaperSizeConfig(PaperSizes& papers, std::function<records::Units()> newUnits);

    /// The sizes as the page shows them, applied or not: what the other pages offer meanwhile.
    [[nodiscard]] std::vector<PaperSizeEntry> BuildPendingPaperList() const;

private:
    enum Column { NameColumn, WidthColumn, HeightColumn, UnitsColumn };

    void AddSizeRow(const PaperSizeEntry& size, int row);
    [[nodiscard]] PaperSizeEntry RowSize(int row) const;
    void FillStandardList();
    void OnNew();
    void OnDelete();
    void OnUnitsChanged(int row, int column, const QString& before, const QString& after);
    void UpdateNewButton();
    void Store();

    PaperSizes& papers_;
    std::function<records::Units()> newUnits_;
    std::array<QCheckBox*, 4> groups_{};
    QListWidget* standard_ = nullptr;
    platform::ui::CEditListCtrl* list_ = nullptr;
    QPushButton* new_ = nullptr;
};

} // namespace shopfloor
