#include "shopfloor/logs/ui/query_report_dlg.h"

#include "ledgerdb/reports/report_writer.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/modal.h"
#include "shopfloor/logs/ui/accounting_pages.h"
#include "shopfloor/logs/ui/html_report_dlg.h"
#include "shopfloor/logs/ui/query_wizard.h"
#include "shopfloor/settings/working_values.h"
#include "uistrings/accounting_reports.h"
#include "uistrings/platform_ui.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace shopfloor::logs {
namespace {

namespace reports = ledgerdb::reports;
namespace ui = platform::ui;

QString FilterText()
{
    return ui::ToQt(
        fmt::format("{}|*.pqr|{}|*.*||", msg::QueryFiles.wording, msg::AllFiles.wording));
}

} // namespace

std::string QueryFolderPath()
{
    return ProgramFile(msg::QueryFolderName.wording);
}

std::string QueryPagePath()
{
    return ProgramFile("QueryReport.html");
}

CQueryReportDlg::CQueryReportDlg(const LogValues& log, reports::PaperNames papers, QWidget* parent)
    : QDialog(parent),
      log_(log),
      papers_(std::move(papers)),
      folder_(std::make_unique<reports::QueryFolder>(QueryFolderPath())),
      list_(new QListWidget(this)),
      fields_(new QLabel(this)),
      criterion_(new QLabel(this)),
      database_(new QLabel(this))
{
    setObjectName("queryReports");
    setWindowTitle("Custom Queries");
    list_->setObjectName("queries");
    for (QLabel* label : {fields_, criterion_, database_}) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    fields_->setObjectName("fields");
    criterion_->setObjectName("criterion");
    database_->setObjectName("database");

    const auto button = [this](const char* text, const char* name, auto action) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, action] { Report(action); });
        return button;
    };
    QPushButton* run = button("R&un", "run", [this] { RunSelected(); });
    QPushButton* edit = button("&Edit...", "edit", [this] { EditSelected(); });
    QPushButton* exportButton = button("E&xport...", "export", [this] {
        if (Selected() < 0)
            return;
        const std::string name =
            folder_->Entries()[static_cast<std::size_t>(Selected())].query.name;
        const auto path = ui::PromptSaveFile(
            this, {.title = msg::ExportQueryTitle,
                   .filter = FilterText(),
                   .start = platform::JoinPath(platform::ProgramFolder(), name + ".pqr"),
                   .defaultExtension = "pqr"});
        if (path)
            ExportSelected(*path);
    });
    QPushButton* remove = button("&Delete", "delete", [this] { DeleteSelected(); });
    QPushButton* create = button("&New...", "new", [this] { NewQuery(); });
    QPushButton* import = button("&Import...", "import", [this] {
        const auto path = ui::PromptOpenFile(this, {.title = msg::ImportQueryTitle,
                                                    .filter = FilterText(),
                                                    .start = platform::ProgramFolder(),
                                                    .defaultExtension = "pqr"});
        if (path)
            ImportQuery(*path);
    });
    run->setDefault(true);
    needEntries_ = {run, edit, exportButton, remove};

    auto* details = new QFormLayout;
    details->addRow("Columns:", fields_);
    details->addRow(ui::ToQt(fmt::format("{}:", msg::QueryCriterionLabel.wording)), criterion_);
    details->addRow(ui::ToQt(fmt::format("{}:", msg::QueryDatabaseLabel.wording)), database_);
    auto* queriesLabel = new QLabel("&Queries:", this);
    queriesLabel->setBuddy(list_);
    auto* left = new QVBoxLayout;
    left->addWidget(queriesLabel);
    left->addWidget(list_, 1);
    left->addLayout(details);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* each : {run, create, edit, import, exportButton, remove})
        buttons->addWidget(each);
    buttons->addStretch();
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(list_, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this] { Report([this] { RunSelected(); }); });
    show_ = [this](const std::string& title, const std::string& page) {
        CHtmlReportDlg dialog(this);
        dialog.title = title;
        dialog.url = page;
        ui::RunModal(dialog);
    };
    Fill(0);
}

CQueryReportDlg::~CQueryReportDlg() = default;

int CQueryReportDlg::Selected() const
{
    const int row = list_->currentRow();
    return row >= 0 && row < static_cast<int>(folder_->Entries().size()) ? row : -1;
}

void CQueryReportDlg::Fill(int select)
{
    const QSignalBlocker block(list_);
    list_->clear();
    for (const reports::QueryFolder::Entry& entry : folder_->Entries())
        list_->addItem(ui::ToQt(entry.query.name));
    const bool any = list_->count() > 0;
    for (QPushButton* button : needEntries_)
        button->setEnabled(any);
    if (any)
        list_->setCurrentRow(std::clamp(select, 0, list_->count() - 1));
    ShowSelected();
}

void CQueryReportDlg::ShowSelected()
{
    const int row = Selected();
    if (row < 0) {
        for (QLabel* label : {fields_, criterion_, database_})
            label->clear();
        return;
    }
    const reports::CustomQuery& query = folder_->Entries()[static_cast<std::size_t>(row)].query;
    std::string fields;
    for (const std::string& field : query.selectedFields)
        fields += (fields.empty() ? "" : ", ") + field;
    fields_->setText(ui::ToQt(fields));
    std::string criterion = query.compareField;
    if (!criterion.empty())
        criterion += " " + query.compareOperator + " " + query.compareValue;
    criterion_->setText(ui::ToQt(criterion));
    database_->setText(ui::ToQt(query.fixedDatabase ? query.databasePath
                                                    : std::string(msg::QueryCurrentMonth.wording)));
}

void CQueryReportDlg::Report(const std::function<void()>& action)
{
    try {
        action();
    } catch (const platform::Error& error) {
        platform::Tell(error.GetMessage(), platform::Icon::Error);
    }
}

void CQueryReportDlg::RunSelected()
{
    const int row = Selected();
    if (row < 0)
        return;
    const reports::CustomQuery& query = folder_->Entries()[static_cast<std::size_t>(row)].query;
    std::string page;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        try {
            ledgerdb::Database database = reports::OpenForReading(
                query.fixedDatabase ? query.databasePath : reports::CurrentMonthDatabase());
            page = reports::QueryPage(query, reports::RunQuery(query, database, papers_));
        } catch (const platform::Error& error) {
            throw platform::Error(msg::CannotRunQuery(query.name, error.what()));
        }
        try {
            platform::ReplaceFile(QueryPagePath(), page);
        } catch (const platform::Error& error) {
            throw platform::Error(msg::CannotWriteReport(QueryPagePath(), error.what()));
        }
    }
    show_(query.name, QueryPagePath());
}

void CQueryReportDlg::NewQuery()
{
    reports::CustomQuery query;
    QueryWizard wizard(query, log_, papers_, this);
    if (ui::RunModal(wizard) != QDialog::Accepted)
        return;
    const std::size_t index = folder_->Add(std::move(query));
    Fill(static_cast<int>(index));
    if (wizard.RunNow())
        RunSelected();
}

void CQueryReportDlg::EditSelected()
{
    const int row = Selected();
    if (row < 0)
        return;
    const auto index = static_cast<std::size_t>(row);
    reports::CustomQuery query = folder_->Entries()[index].query;
    QueryWizard wizard(query, log_, papers_, this);
    if (ui::RunModal(wizard) != QDialog::Accepted)
        return;
    folder_->Update(index, std::move(query));
    Fill(row);
    if (wizard.RunNow())
        RunSelected();
}

void CQueryReportDlg::ImportQuery(const std::string& path)
{
    const std::size_t index = folder_->Import(path);
    Fill(static_cast<int>(index));
}

void CQueryReportDlg::ExportSelected(const std::string& path)
{
    if (Selected() >= 0)
        folder_->Export(static_cast<std::size_t>(Selected()), path);
}

void CQueryReportDlg::DeleteSelected()
{
    const int row = Selected();
    if (row < 0)
        return;
    const std::string& name = folder_->Entries()[static_cast<std::size_t>(row)].query.name;
    if (platform::Ask(msg::AskDeleteQuery(name), platform::Buttons::YesNo,
                      platform::Icon::Question) != platform::Answer::Yes)
        return;
    folder_->Remove(static_cast<std::size_t>(row));
    Fill(0);
}

} // namespace shopfloor::logs
