// The defaults that every new job starts with. The configuration sheet shows them as its third
// page, and the new-queue wizard derives its options page from the same base.
#pragma once

#include "platform/ui/form.h"
#include "shopfloor/settings/config_fields.h"
#include "shopfloor/settings/paper_sizes.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;

namespace shopfloor {

/// Pen set, copies, paper and the five lists: media, border removal, scale, alignment and
/// orientation. Every control is bound to `fields`, which change only when the page is stored.
class CJobDefaultsPageBase : public platform::ui::Form {
    Q_OBJECT
public:
    /// The sizes that the paper list offers, asked again each time the page is shown.
    using PaperSource = std::function<std::vector<PaperSizeEntry>()>;
    /// The units in which a size that no entry has is shown, also asked on each showing.
    using UnitsSource = std::function<records::Units()>;

    /// `borderUnits` chooses the texts of the border-removal list, once.
    CJobDefaultsPageBase(JobDefaultFields& fields, records::Units borderUnits, PaperSource papers,
                         UnitsSource units);

    /// Fills the paper list again and selects the fields' size: the first entry within two
    /// dots of it either way round, else an entry of its own at the end.
    void RefreshPaperList();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnPaperSelChange(int index);

    JobDefaultFields& fields_;
    PaperSource papers_;
    UnitsSource units_;
    std::vector<PaperSizeEntry> shown_;
    QComboBox* paper_ = nullptr;
    QCheckBox* auto_ = nullptr;
    double paperWidth_ = 0; ///< Inches, until the page is stored.
    double paperHeight_ = 0;
    bool filling_ = false;
};

/// The configuration sheet's page, on the sheet's fields.
class CConfigPropertyJobDefault final : public CJobDefaultsPageBase {
    Q_OBJECT
public:
    using CJobDefaultsPageBase::CJobDefaultsPageBase;
};

} // namespace shopfloor
