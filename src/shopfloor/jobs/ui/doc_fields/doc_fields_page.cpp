#include "shopfloor/jobs/ui/doc_fields/doc_fields_page.h"

#include "platform/paths.h"
#include "platform/station.h"
#include "shopfloor/jobs/ui/doc_fields/doc_field_picker.h"
#include "shopfloor/logs/ui/html_report_dlg.h"
#include "uistrings/jobs.h"

#include <QLineEdit>

namespace shopfloor::jobs {

namespace ui = platform::ui;

DocFieldsPage::DocFieldsPage(DocFields& fields, QWidget* parent) : Form("Document Fields", parent)
{
    for (int level = 0; level < DocFieldLevels; ++level) {
        const std::string name = fmt::format("docField{}", level + 1);
        const std::string label = fmt::format("Level &{}:", level + 1);
        texts_[level] = AddText(name.c_str(), label, fields.texts[level]);
    }
    listFile_ = AddPath("listFile", "&List of values:", fields.listFile, ui::PathKind::ExistingFile,
                        {.title = "The List of Document Field Values",
                         .filter = "Text files|*.txt|All files|*.*|"});
    AddButton("pick", "&Choose from the List...", [this] { Pick(); });
    AddButton("information", "&About Layered Documents...", [this] { ShowInformation(); });
}

void DocFieldsPage::Pick()
{
    CDocFieldPickerDlg picker(listFile_->Path(), this);
    if (picker.exec() != QDialog::Accepted)
        return;
    for (int level = 0; level < DocFieldLevels; ++level)
        texts_[level]->setText(ui::ToQt(picker.Results()[level]));
}

void DocFieldsPage::ShowInformation()
{
    logs::CHtmlReportDlg page(this);
    page.title = msg::LayeredKind().text;
    page.url = platform::JoinPath(platform::ProgramFolder(), "rzm_info.html");
    page.exec();
}

} // namespace shopfloor::jobs
