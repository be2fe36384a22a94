#include "shopfloor/scan/ui/document_dialog.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/boxes.h"
#include "platform/ui/label.h"
#include "uistrings/scanning.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace shopfloor::scan {
namespace {

namespace ui = platform::ui;

constexpr int LongestDescription = 50;
constexpr int LongestName = 20;
constexpr int LongestThird = 30;

std::string Field(const QString& text)
{
    return std::string(platform::Trim(ui::FromQt(text)));
}

/// A name that stays one folder beside the others.
bool IsFolderName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string_view::npos;
}

} // namespace

CDocumentDialog::CDocumentDialog(const std::string& scanFolder, const std::string& lastThird,
                                 QWidget* parent)
    : QDialog(parent), scanFolder_(scanFolder)
{
    setObjectName("documentDialog");
    setWindowTitle("Document");
    dateTime_ = new QLineEdit(ui::ToQt(DocumentDateTime(platform::LocalNow())));
    dateTime_->setObjectName("documentDateTime");
    description_ = new QLineEdit;
    description_->setObjectName("documentDescription");
    description_->setMaxLength(LongestDescription);
    name_ = new QLineEdit;
    name_->setObjectName("documentName");
    name_->setMaxLength(LongestName);
    third_ = new QComboBox;
    third_->setObjectName("documentThird");
    third_->setEditable(true);
    third_->lineEdit()->setMaxLength(LongestThird);
    if (!lastThird.empty())
        third_->addItem(ui::ToQt(lastThird));
    third_->setCurrentText(ui::ToQt(lastThird));
    first_ = new QCheckBox("&Red mark");
    first_->setObjectName("documentFirstFlag");
    second_ = new QCheckBox("&Green mark");
    second_->setObjectName("documentSecondFlag");

    auto* form = new QFormLayout;
    form->addRow("&Date and time:", dateTime_);
    form->addRow("D&escription:", description_);
    form->addRow("Document &name:", name_);
    form->addRow("&Reference:", third_);
    form->addRow(first_);
    form->addRow(second_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDocumentDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

DocumentInfo CDocumentDialog::Info() const
{
    return {.name = Field(name_->text()),
            .description = Field(description_->text()),
            .third = Field(third_->currentText()),
            .firstFlag = first_->isChecked(),
            .secondFlag = second_->isChecked()};
}

void CDocumentDialog::accept()
{
    const DocumentInfo info = Info();
    if (!IsFolderName(info.name))
        return ui::Complain(this, msg::DocumentNameMissing);
    const std::string folder = DocumentFolder(scanFolder_, info.name);
    if (platform::FolderExists(platform::ResolvePath(folder))) {
        name_->setFocus();
        name_->selectAll();
        return ui::Complain(this, msg::ScanFolderExists);
    }
    try {
        platform::CreateFolders(platform::ResolvePath(folder));
    } catch (const platform::Error&) {
        return ui::Complain(this, msg::ScanFolderNotMade(folder));
    }
    folder_ = folder;
    QDialog::accept();
}

std::optional<std::pair<DocumentInfo, std::string>> CDocumentDialog::Run()
{
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return std::pair{Info(), folder_};
}

} // namespace shopfloor::scan
