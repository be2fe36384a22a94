// The label editor: makes and changes ".LBL" files.
#pragma once

#include "platform/ui/form_dialog.h"
#include "shopfloor/labels/ui/label_pages.h"

namespace shopfloor::shell {
class Station;
}

namespace shopfloor::labels {

/// Starts on the label `name`, if one is given. Gives the file that OK has saved.
std::optional<std::string> EditLabel(QWidget* owner, shell::Station& station,
                                     const std::string& name = {});

class CLabelPrintDlg final : public platform::ui::Sheet {
    Q_OBJECT
public:
    CLabelPrintDlg(shell::Station& station, const std::string& name, QWidget* owner);

    [[nodiscard]] std::string FileName() const;

    void accept() override;
    void reject() override;

private:
    void AddNameRow();
    void LoadLabelFile(const std::string& path);
    void SaveLabelFile(const std::string& path);
    bool SaveLabel();
    bool AskSaveChanges();
    void OnOpenLabel();
    [[nodiscard]] std::string PathOf(const std::string& name) const;

    shell::Station& station_;
    records::LABEL_INFO label_;
    CLabelPage labelPage_;
    CConfigPropertyPageISO9000 stampPage_;
    QLineEdit* name_ = nullptr;
    bool changed_ = false;
};

} // namespace shopfloor::labels
