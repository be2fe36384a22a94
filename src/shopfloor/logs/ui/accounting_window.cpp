#include "shopfloor/logs/ui/accounting_window.h"

#include "ledgerdb/reports/report_writer.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/ui/file_prompts.h"
#include "shopfloor/logs/ui/accounting_pages.h"
#include "shopfloor/logs/ui/browser.h"
#include "shopfloor/logs/ui/log_command_ids.h"
#include "shopfloor/logs/ui/text_export_commands.h"
#include "shopfloor/shell/station.h"
#include "uistrings/accounting_reports.h"
#include "uistrings/platform_ui.h"

#include "platform/messenger.h"
#include "platform/ui/modal.h"

#include <QPrintDialog>
#include <QPrinter>

namespace shopfloor::logs {

namespace reports = ledgerdb::reports;

AccountingWindow::AccountingWindow(shell::Workspace& workspace, std::string databasePath)
    : BrowserWindow(workspace, shell::DocumentType::Accounting),
      databasePath_(std::move(databasePath))
{
    const ledgerdb::QueryResult rows = ReadRows();
    if (rows.rows.empty())
        throw platform::Error(msg::AccountingEmpty(databasePath_));

    const std::string templatePath = ProgramFile("AccountingGrid.txt");
    if (!platform::CanReadFile(templatePath))
        throw platform::Error(msg::AccountingTemplateMissing(templatePath));
    const reports::PaperNames papers = PaperNamesOf(GetStation());
    const std::string pageId(Kind() == reports::ViewKind::JobsWithOutputs
                                 ? msg::JoinJobsWithOutputs.wording
                                 : msg::JoinSetsWithJobs.wording);
    const std::string page = reports::FillGridPage(platform::ReadTextFile(templatePath), rows,
                                                   {reports::Captions(), papers, pageId});
    pageFile_ = NewPageFile("stdAct");
    platform::ReplaceFile(pageFile_, page);

    Browser().ShowFile(pageFile_);

    platform::ui::CommandTable& commands = Commands();
    commands.Add({.id = command::ExportXml, .text = "Export as &XML...", .run = [this] {
                      AskExport(std::nullopt);
                  }});
    AddTextExportCommands(commands, [this](char separator) { AskExport(separator); });
    commands.Add({.id = command::PrintRecords,
                  .text = "&Print Records...",
                  .icon = "print",
                  .shortcut = QKeySequence::Print,
                  .run = [this] { AskPrint(); }});
    commands.Add({.id = cmd::Print, .text = "&Print...", .run = [this] { AskPrint(); }});
    commands.Add(
        {.id = cmd::PrintDirect, .text = "Print &Directly", .run = [this] { AskPrint(); }});
    Bars().menus.push_back({"&File",
                            {command::ExportXml, command::ExportComma, command::ExportTab,
                             platform::ui::Separator, command::PrintRecords}});
    Bars().toolBar = {command::PrintRecords};
}

AccountingWindow::~AccountingWindow()
{
    if (!pageFile_.empty())
        platform::RemoveFile(pageFile_);
}

reports::ViewKind AccountingWindow::Kind() const
{
    return GetStation().Values().Log.WuqLogging ? reports::ViewKind::JobsWithOutputs
                                                : reports::ViewKind::SetsWithJobs;
}

ledgerdb::QueryResult AccountingWindow::ReadRows() const
{
    ledgerdb::Database database = reports::OpenForReading(databasePath_);
    return reports::AccountingRows(database, Kind());
}

void AccountingWindow::Export(const std::string& path, std::optional<char> separator) const
{
    try {
        const ledgerdb::QueryResult rows = ReadRows();
        const reports::PaperNames papers = PaperNamesOf(GetStation());
        platform::ReplaceFile(path, separator ? reports::DelimitedText(rows, *separator, papers)
                                              : reports::AccountingXml(rows, Kind(), papers));
    } catch (const platform::Error& error) {
        throw platform::Error(msg::CannotExportAccounting(path, error.what()));
    }
}

void AccountingWindow::AskExport(std::optional<char> separator)
{
    const platform::ui::FilePrompt prompt{
        .title = msg::ExportTitle,
        .filter = separator
                      ? TextExportFilter()
                      : platform::ui::ToQt(fmt::format("{}|*.xml|{}|*.*||", msg::XmlFiles.wording,
                                                       msg::AllFiles.wording)),
        .start = platform::FolderOf(databasePath_),
        .defaultExtension = separator ? "txt" : "xml"};
    if (const auto path = platform::ui::PromptSaveFile(this, prompt))
        Export(*path, separator);
}

void AccountingWindow::PrintRecords(QPagedPaintDevice& pages, RecordForm form) const
{
    const ledgerdb::QueryResult rows = ReadRows();
    PrintAccountingRecords(rows, Kind(), form, PaperNamesOf(GetStation()), pages);
}

void AccountingWindow::AskPrint()
{
    // The rows are read before anything is asked, so that a file that cannot be read is told.
    ledgerdb::QueryResult rows;
    try {
        rows = ReadRows();
    } catch (const platform::Error& error) {
        throw platform::Error(msg::CannotPrintAccounting(error.what()));
    }
    const platform::Answer answer =
        platform::Show({.message = msg::PrintFormQuestion,
                        .buttons = platform::Buttons::YesNo,
                        .icon = platform::Icon::Information,
                        .caption = std::string(msg::PrintFormTitle.wording)});
    const RecordForm form =
        answer == platform::Answer::Yes ? RecordForm::Detailed : RecordForm::Compact;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(platform::ui::ToQt(platform::FileNameOf(databasePath_)));
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (platform::ui::RunModal(dialog) != QDialog::Accepted)
        return;
    PrintAccountingRecords(rows, Kind(), form, PaperNamesOf(GetStation()), printer);
}

} // namespace shopfloor::logs
