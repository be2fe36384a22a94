// Walks down the shop's list of document field values, one level at a time, and gives the text
// chosen at each level.
#pragma once

#include "shopfloor/jobs/ui/doc_fields/doc_field_list.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace shopfloor::jobs {

class CDocFieldPickerDlg final : public QDialog {
    Q_OBJECT
public:
    /// A list that cannot be read is said so, and the picker is empty.
    explicit CDocFieldPickerDlg(const std::string& listFile, QWidget* owner = nullptr);

    /// After OK: what was chosen at each level; empty below the last level chosen.
    [[nodiscard]] const DocFieldTexts& Results() const { return results_; }
    [[nodiscard]] int Level() const { return level_; }

    /// As a double click on the entry at `row` of the level shown.
    void Choose(int row);
    /// Back to the level above.
    void Back();

private:
    void LoadListFile(const std::string& path);
    void ShowLevel(const std::vector<DocFieldNode>* entries);

    std::vector<DocFieldNode> root_;
    std::array<const std::vector<DocFieldNode>*, DocFieldLevels> shown_{};
    int level_ = 0;
    DocFieldTexts results_;
    QListWidget* list_;
    QPushButton* back_;
};

} // namespace shopfloor::jobs
