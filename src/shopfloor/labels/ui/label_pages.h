// The pages of the label editor. Both edit one label, which must outlive them, and write every
// change into it at once.
#pragma once

#include "shopfloor/labels/label_fields.h"

#include "platform/ui/form.h"
#include "records/fill_pattern.h"
#include "records/label_info.h"

class QListWidget;
class QListWidgetItem;

namespace shopfloor::labels {

/// The text, its fields and its look.
class CLabelPage final : public platform::ui::Form {
    Q_OBJECT
public:
    CLabelPage(records::LABEL_INFO& label, const records::FillPatternTable& patterns,
               const LabelFieldChoice& choice = {});

private:
    void AddTextRows();
    void AddLookRows(const records::FillPatternTable& patterns);
    void FillFieldList();
    void ShowLabel();
    void ToggleField(const QListWidgetItem& item);
    void ChooseFont();
    void RestoreDefaults();

    records::LABEL_INFO& label_;
    /// The field and the name of each row of the list.
    std::vector<std::pair<std::size_t, std::string>> listed_;
    QPlainTextEdit* text_ = nullptr;
    QListWidget* fields_ = nullptr;
    QLabel* font_ = nullptr;
    QWidget* preview_ = nullptr;
};

/// The label's place on the sheet.
class CConfigPropertyPageISO9000 final : public platform::ui::Form {
    Q_OBJECT
public:
    CConfigPropertyPageISO9000(records::LABEL_INFO& label, platform::ui::LengthUnit unit);
};

} // namespace shopfloor::labels
