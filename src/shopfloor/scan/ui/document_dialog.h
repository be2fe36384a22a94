// Asks for the document that the next scan is of: its name, which names its folder, its
// description, a third text and two flags.
#pragma once

#include "shopfloor/scan/document_mode.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace shopfloor::scan {

class CDocumentDialog final : public QDialog {
    Q_OBJECT
public:
    /// `lastThird` is what the third text was the last time.
    CDocumentDialog(const std::string& scanFolder, const std::string& lastThird,
                    QWidget* parent = nullptr);

    /// The document and its folder, which has been made, or none when the operator cancelled.
    std::optional<std::pair<DocumentInfo, std::string>> Run();

    void accept() override;

private:
    [[nodiscard]] DocumentInfo Info() const;

    std::string scanFolder_;
    std::string folder_;
    QLineEdit* dateTime_;
    QLineEdit* description_;
    QLineEdit* name_;
    QComboBox* third_;
    QCheckBox* first_;
    QCheckBox* second_;
};

} // namespace shopfloor::scan
