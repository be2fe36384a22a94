#include "shopfloor/shell/ui/system_info_dialog.h"

#include "platform/messenger.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/label.h"
#include "uistrings/shell.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

namespace shopfloor::shell {
namespace {

namespace ui = platform::ui;

QTreeWidget* AddList(ui::Form& form, const char* name, const ui::Label& label,
                     const QStringList& headings)
{
    auto* list = new QTreeWidget;
    list->setRootIsDecorated(false);
    list->setColumnCount(static_cast<int>(headings.size()));
    list->setHeaderLabels(headings);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    form.AddRow(name, label, list);
    return list;
}

void AddFileLines(QTreeWidget& list, const std::vector<FileFact>& files)
{
    for (const FileFact& file : files) {
        list.addTopLevelItem(new QTreeWidgetItem({ui::ToQt(file.name), QString::number(file.size),
                                                  ui::ToQt(FileDateText(file.modified))}));
    }
}

} // namespace

CSystemInfoDlg::CSystemInfoDlg(const std::string& jobFolder, QWidget* owner)
    : FormDialog(msg::ReportTitle().text, owner), facts_(CollectSystemFacts(jobFolder))
{
    setObjectName("systemInformation");
    // Nothing here to cancel.
    delete buttons_->button(QDialogButtonBox::Cancel);
    ui::Form& form = Fields();
    const QStringList fileHeadings = {ui::ToQt(msg::NameHeading().text),
                                      ui::ToQt(msg::SizeHeading().text),
                                      ui::ToQt(msg::DateHeading().text)};

    QTreeWidget* folder = AddList(form, "folderList", "&Job folder:", fileHeadings);
    AddFileLines(*folder, facts_.jobFolder);
    if (facts_.commonFolder) {
        for (const char* line : {"--------------", "Common Dir", "--------------"})
            folder->addTopLevelItem(new QTreeWidgetItem({line}));
        AddFileLines(*folder, *facts_.commonFolder);
    }

    QTreeWidget* driver = AddList(form, "driverList", "Wuq Dri&ver Information:", fileHeadings);
    if (facts_.driver)
        AddFileLines(*driver, {*facts_.driver});
    driver->setMaximumHeight(driver->sizeHint().height() / 3);

    QTreeWidget* drives = AddList(form, "driveList", "&Drives:", {"Drive", "Type", "Size"});
    for (const DriveFact& fact : facts_.drives) {
        const bool fixed = fact.drive.kind == DriveKind::Fixed;
        drives->addTopLevelItem(new QTreeWidgetItem(
            {ui::ToQt(fact.drive.root), ui::ToQt(DriveKindText(fact.drive.kind)),
             fixed ? ui::ToQt(DriveFiguresText(fact)) : QString()}));
    }

    auto* system = new QPlainTextEdit(ui::ToQt(SystemText(facts_)));
    system->setReadOnly(true);
    system->setMaximumHeight(system->fontMetrics().lineSpacing() * 5);
    form.AddRow("systemText", "S&ystem Information:", system);

    AddButton("save", "&Save Report...", [this] { Save(); });
    resize(720, 560);
}

void CSystemInfoDlg::Save()
{
    const ui::FilePrompt prompt{.title = "Save the Report",
                                .filter = msg::ReportFilter().text,
                                .start = "*.HTM",
                                .defaultExtension = "HTM"};
    if (const auto path = ui::PromptSaveFile(this, prompt))
        SaveTo(*path);
}

bool CSystemInfoDlg::SaveTo(const std::string& path)
{
    if (!WriteDiagnosticsReport(path, BuildDiagnosticsPage(facts_))) {
        platform::Tell(msg::ReportNotWritten(path));
        return false;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(ui::ToQt(path)));
    return true;
}

} // namespace shopfloor::shell
