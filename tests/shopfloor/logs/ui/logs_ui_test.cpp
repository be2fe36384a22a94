#include "../../../ledgerdb/reports/ledger_fixture.h"
#include "ledgerdb/client/period.h"
#include "ledgerdb/reports/accounting_view.h"
#include "ledgerdb/reports/column_captions.h"
#include "ledgerdb/reports/report_writer.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "platform/ui/boxes.h"
#include "platform/ui/modal.h"
#include "shopfloor/jobs/job_file.h"
#include "shopfloor/logs/ui/accounting_feature.h"
#include "shopfloor/logs/ui/accounting_pages.h"
#include "shopfloor/logs/ui/accounting_record_dlg.h"
#include "shopfloor/logs/ui/accounting_window.h"
#include "shopfloor/logs/ui/browser.h"
#include "shopfloor/logs/ui/html_report_dlg.h"
#include "shopfloor/logs/ui/log_command_ids.h"
#include "shopfloor/logs/ui/log_window.h"
#include "shopfloor/logs/ui/query_report_dlg.h"
#include "shopfloor/logs/ui/query_wizard.h"
#include "shopfloor/logs/ui/report_window.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/main_frame.h"
#include "support/recording_sink.h"
#include "support/sqlite.h"
#include "support/ui/windows.h"
#include "uistrings/accounting_reports.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace shopfloor::logs {
namespace {

namespace reports = ledgerdb::reports;

/// Waits for the page to load, then answers what the script gives.
QVariant Evaluate(BrowserView& browser, const QString& script)
{
    QVariant answer;
    bool done = false;
    browser.page()->runJavaScript(script, [&](const QVariant& value) {
        answer = value;
        done = true;
    });
    for (int i = 0; i < 300 && !done; ++i)
        QTest::qWait(20);
    return answer;
}

/// The script's answer once it is no longer empty or zero, for pages that read files.
QVariant Eventually(BrowserView& browser, const QString& script)
{
    QVariant answer;
    for (int i = 0; i < 100; ++i) {
        answer = Evaluate(browser, script);
        if (answer.isValid() && answer.toString() != "0" && !answer.toString().isEmpty())
            break;
        QTest::qWait(50);
    }
    return answer;
}

/// While it lives, the operator is present and every file dialog that opens is answered with
/// `path`.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(const std::string& path)
    {
        platform::ui::SetOperatorPresent(true);
        QObject::connect(&timer_, &QTimer::timeout, [path] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dialog->findChild<QLineEdit*>("fileNameEdit")
                    ->setText(QString::fromStdString(path));
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        timer_.start(100);
    }
    FileDialogAnswer(const FileDialogAnswer&) = delete;
    FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;
    ~FileDialogAnswer()
    {
        timer_.stop();
        platform::ui::SetOperatorPresent(false);
    }

private:
    QTimer timer_;
};

class AccountingWindows : public testing::Test {
protected:
    AccountingWindows()
    {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        station.Values().Log = {.Logging = true, .OdbcLogging = true};
        InstallAccounting(workspace);
        frame.resize(1200, 800);
        frame.show();
    }

    std::string Count(std::string_view table) const
    {
        return test::Sql(database, fmt::format("select count(*) from {}", table));
    }

    test::RecordingSink boxes;
    shell::Station station;
    shell::MainFrame frame{station};
    shell::Workspace& workspace = frame.GetWorkspace();
    std::string database = test::MakeAccountingMonth(ledgerdb::CurrentPeriodFile(), 2005, 4, 67);
};

TEST_F(AccountingWindows, GridShowsEveryRowAsTextAndClosesByItsLink)
{
    const std::string before = test::Shell("sha256sum '" + database + "'");
    auto* window = dynamic_cast<AccountingWindow*>(workspace.Open(database));
    ASSERT_NE(window, nullptr);
    BrowserView& browser = window->Browser();
    EXPECT_EQ(Eventually(browser, "document.querySelectorAll('#grid tbody tr').length").toString(),
              QString::fromStdString(Count("SetAccounting")));
    EXPECT_EQ(Evaluate(browser, "Array.from(document.querySelectorAll('#grid td')).some("
                                "c => c.textContent === '</script><script>alert(1)</script>')")
                  .toBool(),
              true);
    EXPECT_EQ(Evaluate(browser, "document.scripts.length").toInt(), 1);
    QTest::qWait(700);
    test::Snapshot(frame, "accounting-grid");

    // Two views, two pages.
    const std::string page = window->PageFile();
    EXPECT_TRUE(platform::FileExists(page));
    Evaluate(browser, "document.getElementById('close').click()");
    for (int i = 0; i < 100 && !workspace.Documents().empty(); ++i)
        QTest::qWait(20);
    EXPECT_TRUE(workspace.Documents().empty());
    EXPECT_EQ(test::Shell("sha256sum '" + database + "'"), before);
}

TEST_F(AccountingWindows, ReportsShowTheDatabaseOrNothing)
{
    ASSERT_TRUE(workspace.Commands().Run(cmd::CompanyReport));
    auto* window = dynamic_cast<ReportWindow*>(workspace.Current(shell::DocumentType::Report));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(
        Eventually(window->Browser(), "document.querySelectorAll('tbody tr').length").toString(),
        QString::fromStdString(Count("SetAccounting")));
    EXPECT_EQ(Evaluate(window->Browser(),
                       "Array.from(document.querySelectorAll('h2')).some("
                       "h => h.textContent === '</script><script>alert(1)</script>')")
                  .toBool(),
              true);
    // The page's frame and script come from the program folder that the installation seeded.
    EXPECT_EQ(window->Browser().url(),
              QUrl::fromLocalFile(QString::fromStdString(ProgramFile("Company.html"))));
    EXPECT_EQ(Evaluate(window->Browser(), "document.querySelector('h1').textContent").toString(),
              "Report by company");
    QTest::qWait(700);
    test::Snapshot(frame, "company-report");

    // The account report reuses the window's database; a report that fails shows nothing new.
    ASSERT_TRUE(workspace.Commands().Run(cmd::AccountReport));
    EXPECT_EQ(window->DatabasePath(), database);
    test::Sql(database, "delete from AccountingInformation");
    const QUrl shown = window->Browser().url();
    EXPECT_THROW(window->ShowReport(reports::ReportKind::Weekly, database), platform::Error);
    EXPECT_EQ(window->Browser().url(), shown);
}

TEST_F(AccountingWindows, WeeklyReportPageShowsItsWeeks)
{
    ASSERT_TRUE(workspace.Commands().Run(cmd::WeeklyReport));
    auto* window = dynamic_cast<ReportWindow*>(workspace.Current(shell::DocumentType::Report));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Eventually(window->Browser(), "document.querySelectorAll('section').length").toInt(),
              5);
    EXPECT_EQ(Evaluate(window->Browser(), "document.querySelector('h1').textContent").toString(),
              "Weekly report");
    QTest::qWait(700);
    test::Snapshot(frame, "weekly-report");

    // A click on a heading orders the week's rows by their dates or numbers, not by their text.
    const QString sortsBy = R"(
        (function (name, key) {
          var table = document.querySelectorAll('section')[1].querySelector('table');
          var column = Array.from(table.tHead.rows[0].cells).findIndex(c => c.textContent === name);
          table.tHead.rows[0].cells[column].click();
          var values = Array.from(table.tBodies[0].rows, r => key(r.cells[column].textContent));
          return values.length > 2 && values.every((v, i) => i === 0 || values[i - 1] <= v);
        }))";
    EXPECT_TRUE(Evaluate(window->Browser(),
                         sortsBy + "('SetAccounting.DateTime', function (t) {"
                                   "  var p = t.split(/[- :]+/).map(Number);"
                                   "  return Date.UTC(p[2], p[0] - 1, p[1], p[3], p[4], p[5]); })")
                    .toBool());
    EXPECT_TRUE(Evaluate(window->Browser(), sortsBy + "('LinearFeetBond', Number)").toBool());

    // The frame's close link closes the report window.
    Evaluate(window->Browser(), "document.getElementById('close').click()");
    for (int i = 0; i < 100 && !workspace.Documents().empty(); ++i)
        QTest::qWait(20);
    EXPECT_TRUE(workspace.Documents().empty());
}

TEST_F(AccountingWindows, ReportDialogMakesInformationPagesSmall)
{
    const std::string page = ProgramFile("rzm_info.html");
    platform::ReplaceFile(page, "<p>Layered document</p><a href='yzoclosewindow.html'>x</a>");
    CHtmlReportDlg dialog(&frame);
    dialog.title = "Information";
    dialog.url = "file:" + page;
    QTimer::singleShot(300, &dialog, [&] {
        EXPECT_EQ(dialog.size(), QSize(500, 470));
        EXPECT_FALSE(dialog.PrintButton().isEnabled());
        Evaluate(dialog.Browser(), "document.querySelector('a').click()");
    });
    QTimer::singleShot(10000, &dialog, &QDialog::accept);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.windowTitle(), "Information");
}

TEST_F(AccountingWindows, RecordDialogReturnsTheKeysOfOneSet)
{
    test::Sql(database, "update SetAccounting set UserName = NULL where Key = 1");
    const ledgerdb::QueryResult rows =
        reports::OpenForReading(database).Select("SELECT * FROM SetAccounting ORDER BY Key");
    CAccountingRecordDlg dialog(rows, &frame);
    QTreeWidget& list = dialog.List();
    ASSERT_EQ(list.topLevelItemCount(), 67);
    EXPECT_TRUE(list.isColumnHidden(0) && list.isColumnHidden(46) && !list.isColumnHidden(1));
    EXPECT_EQ(RecordText(ledgerdb::Value(ledgerdb::Value::Null{})), "");

    // Rows 0 and 1 are one set, row 2 another.
    list.topLevelItem(0)->setSelected(true);
    list.topLevelItem(2)->setSelected(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(boxes.Boxes().back().message.number, msg::SetsDiffer.number);
    list.topLevelItem(2)->setSelected(false);
    list.topLevelItem(1)->setSelected(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_THAT(dialog.Keys(), testing::ElementsAre("1", "2"));
}

LogJobHeader LoggedJob(const std::string& project, double squareFeet)
{
    LogJobHeader job;
    job.Project = project;
    job.Company = "Acme & Sons";
    job.SquareFeet = squareFeet;
    job.JobTime = 0;
    job.Drawings.emplace_back().FilePath = "a.plt";
    return job;
}

TEST_F(AccountingWindows, JobLogKeepsWhatWasLoggedWhileItWasOpen)
{
    station.Values().Log = {.Logging = true};
    const std::string path = test::Scratch("1-2006.MDB").string();
    for (const auto& [project, area] : {std::pair{"A", 2.5}, {"B", 10.25}, {"C", 100.0}})
        LogFile::AddJob(path, LoggedJob(project, area));
    auto* window = dynamic_cast<LogWindow*>(workspace.Open(path));
    ASSERT_NE(window, nullptr);
    LogFile::AddJob(path, LoggedJob("D", 1));

    // Areas sort by their numbers, the largest first.
    window->List().header()->sectionClicked(6);
    EXPECT_EQ(window->List().topLevelItem(0)->text(0), "C");
    EXPECT_EQ(window->List().topLevelItem(2)->text(0), "A");
    QTest::qWait(200);
    test::Snapshot(frame, "job-log");

    window->List().topLevelItem(1)->setSelected(true);
    window->DeleteSelected();
    EXPECT_TRUE(window->IsModified());
    ASSERT_TRUE(window->Commands().Run(cmd::FileSave));
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(test::Shell("python3 '" +
                          test::SourcePath("tests/shopfloor/logs/list_job_log.py").string() +
                          "' 1-2006.MDB | grep -v '^a.plt' | cut -d'|' -f1 | tr -d '\\n'"),
              "ACD");
    EXPECT_EQ(window->List().topLevelItemCount(), 3);
}

/// The records of a delimited text file as Python's csv reads them: how many, then each number of
/// fields that they have.
std::string CsvShape(const std::string& path, char separator)
{
    return test::Shell(fmt::format(
        "python3 -c \"import csv, sys; r = list(csv.reader(open(sys.argv[1], newline=''), "
        "delimiter=sys.argv[2])); print(len(r), *sorted({{len(x) for x in r}}))\" '{}' '{}'",
        path, separator));
}

TEST_F(AccountingWindows, JobLogAndAccountingExportCommaAndTabSeparatedText)
{
    const std::string log = test::Scratch("2-2006.MDB").string();
    for (const char* project : {"A, \"quoted\"", "B\tC"})
        LogFile::AddJob(log, LoggedJob(project, 1));
    std::vector<shell::DocumentWindow*> windows;
    station.Values().Log = {.Logging = true};
    windows.push_back(workspace.Open(log));
    station.Values().Log = {.Logging = true, .OdbcLogging = true};
    windows.push_back(workspace.Open(database));
    // A line of the log has 56 fields, a line of the accounting one for each column of the view,
    // and each ends in the separator; the accounting export begins with the column names.
    ledgerdb::Database opened = reports::OpenForReading(database);
    const std::string accounting = fmt::format(
        "{} {}\n", std::stoi(Count("SetAccounting")) + 1,
        reports::AccountingRows(opened, reports::ViewKind::SetsWithJobs).columns.size() + 1);
    for (auto [window, shape] :
         {std::pair{windows[0], std::string("2 57\n")}, {windows[1], accounting}}) {
        ASSERT_NE(window, nullptr);
        for (auto [id, separator] :
             {std::pair{command::ExportComma, ','}, {command::ExportTab, '\t'}}) {
            const std::string path = test::Scratch(fmt::format("export-{}.txt", id)).string();
            platform::RemoveFile(path);
            {
                const FileDialogAnswer answer(path);
                ASSERT_TRUE(window->Commands().Run(id));
            }
            EXPECT_EQ(CsvShape(path, separator), shape) << path;
        }
    }
}

/// The job files of a log, as an independent reader of it sees them.
std::string PathsOnFile(const std::string& log)
{
    return test::Shell("python3 '" +
                       test::SourcePath("tests/shopfloor/logs/list_job_log.py").string() + "' '" +
                       log + "' --paths");
}

TEST_F(AccountingWindows, JobLogRowsMoveWithTheirJobsAndRenamedFilesStayFound)
{
    station.Values().Log = {.Logging = true};
    const std::string first = test::Scratch("1-2006.MDB").string();
    const std::string second = test::Scratch("2-2006.MDB").string();
    for (const char* project : {"A", "B"})
        LogFile::AddJob(first, LoggedJob(project, 1));
    LogFile::AddJob(second, LoggedJob("C", 1));
    auto* source = dynamic_cast<LogWindow*>(workspace.Open(first));
    auto* target = dynamic_cast<LogWindow*>(workspace.Open(second));
    ASSERT_TRUE(source && target);

    // A job file as the program writes it for a container job.
    jobs::JobBlocks blocks;
    blocks.IsContainerJob = true;
    std::vector<jobs::DrawingRecord> drawings(1);
    drawings[0].Drawing.FileName = "a.plt";
    const std::string jobFile =
        test::WriteScratch("jobs/Deck.JOB", platform::AsText(jobs::WriteJobBody(blocks, drawings)))
            .string();
    ASSERT_EQ(test::Shell("od -An -tu4 -j4 -N4 jobs/Deck.JOB | tr -d ' '"), "998\n");
    source->AddJobFile(jobFile, 0);
    ASSERT_EQ(source->List().topLevelItemCount(), 3);
    source->RenameJobFile(*source->List().topLevelItem(0), "Moved");
    const std::string moved = test::Scratch("jobs/Moved.JOB").string();
    EXPECT_TRUE(platform::FileExists(moved) && !platform::FileExists(jobFile));
    // A double click opens the file under its new name.
    std::string opened;
    workspace.Register({.type = shell::DocumentType::Job,
                        .name = "Job",
                        .extension = ".job",
                        .open = [&](const std::string& job) {
                            opened = job;
                            return std::unique_ptr<shell::DocumentWindow>();
                        }});
    source->List().itemDoubleClicked(source->List().topLevelItem(0), 0);
    EXPECT_EQ(opened, moved);

    // The new job and A move; B stays.
    source->List().topLevelItem(0)->setSelected(true);
    source->List().topLevelItem(1)->setSelected(true);
    source->TransferSelected(*target, false, 0);
    EXPECT_TRUE(source->IsModified() && target->IsModified());
    EXPECT_EQ(target->List().topLevelItemCount(), 3);
    ASSERT_TRUE(source->Commands().Run(cmd::FileSave));
    workspace.Discard(*source);
    ASSERT_TRUE(target->Commands().Run(cmd::FileSave));
    EXPECT_EQ(PathsOnFile(first), "\n");
    EXPECT_EQ(PathsOnFile(second), "\n" + moved + "\n\n");
    EXPECT_EQ(test::Shell("python3 '" +
                          test::SourcePath("tests/shopfloor/logs/list_job_log.py").string() +
                          "' 2-2006.MDB | grep -v '^a.plt' | grep -v 'a.plt|' | cut -d'|' -f1"),
              "C\nDeck.JOB\nA\n");

    // A copy leaves the source as it was.
    target->List().clearSelection();
    target->List().topLevelItem(0)->setSelected(true);
    target->TransferSelected(*target, true, std::nullopt);
    EXPECT_EQ(target->List().topLevelItemCount(), 4);
    EXPECT_EQ(target->Document().log.jobs.size(), 4u);
}

TEST_F(AccountingWindows, JobLogRenamesInPlaceAndCopiesByRightDrag)
{
    station.Values().Log = {.Logging = true};
    const std::string log = test::Scratch("3-2006.MDB").string();
    LogJobHeader job = LoggedJob("A", 1);
    job.JobPath = test::WriteScratch("jobs/Old.JOB", "job").string();
    LogFile::AddJob(log, job);
    auto* window = dynamic_cast<LogWindow*>(workspace.Open(log));
    ASSERT_NE(window, nullptr);
    QTreeWidget& list = window->List();
    list.setFocus();
    list.setCurrentItem(list.topLevelItem(0));

    // Space edits the file name in the row itself; the project stays shown.
    QTest::keyClick(&list, Qt::Key_Space);
    auto* editor = list.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "Old.JOB");
    editor->setText("New");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(50);
    const std::string renamed = test::Scratch("jobs/New.JOB").string();
    EXPECT_TRUE(platform::FileExists(renamed));
    EXPECT_EQ(window->Document().log.jobs[0].JobPath, renamed);
    EXPECT_EQ(list.topLevelItem(0)->text(0), "A");
    EXPECT_TRUE(window->IsModified());

    // A drag with the right button offers only a copy, and opens no menu.
    const QPoint row = list.visualItemRect(list.topLevelItem(0)).center();
    QTest::mousePress(list.viewport(), Qt::RightButton, {}, row);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, row, list.viewport()->mapToGlobal(row));
    QApplication::sendEvent(list.viewport(), &menu);
    QMouseEvent move(QEvent::MouseMove, row + QPoint(0, 40), list.viewport()->mapToGlobal(row),
                     Qt::NoButton, Qt::RightButton, {});
    QApplication::sendEvent(list.viewport(), &move);
    // The offscreen drag ends at once; its object lives until the next turn of the loop.
    std::optional<Qt::DropActions> offered;
    if (auto* drag = list.findChild<QDrag*>())
        offered = drag->supportedActions();
    QTest::mouseRelease(list.viewport(), Qt::RightButton, {}, row + QPoint(0, 40));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_TRUE(offered.has_value());
    EXPECT_EQ(*offered, Qt::DropActions(Qt::CopyAction));
}

TEST_F(AccountingWindows, JobLogPrintsAReportForEachJob)
{
    station.Values().Log = {.Logging = true};
    const std::string path = test::Scratch("3-2006.MDB").string();
    LogJobHeader many = LoggedJob("Tower", 5);
    many.ContactInformation = "call first\r\n\r\nthen fax";
    many.Drawings.resize(40);
    for (std::size_t i = 0; i < many.Drawings.size(); ++i)
        many.Drawings[i].FilePath = fmt::format("sheet{}.plt", i);
    LogFile::AddJob(path, many);
    LogJobHeader none = LoggedJob("Empty", 0);
    none.Drawings.clear();
    LogFile::AddJob(path, none);
    auto* window = dynamic_cast<LogWindow*>(workspace.Open(path));
    ASSERT_NE(window, nullptr);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(test::Scratch("log.pdf").string()));
    window->PrintReports(printer);
    const std::string pages =
        test::Shell("pdfinfo log.pdf | grep Pages: | tr -s ' ' | cut -d' ' -f2");
    EXPECT_GT(std::stoi(pages), 2);
    const std::string text = test::Shell("pdftotext -layout log.pdf -");
    EXPECT_THAT(text, testing::HasSubstr("Page 1b"));
    EXPECT_THAT(text, testing::HasSubstr("sheet39.plt"));
    EXPECT_THAT(text, testing::HasSubstr("40 drawings"));
    EXPECT_THAT(text, testing::HasSubstr("then fax"));
    EXPECT_THAT(text, testing::HasSubstr("No date"));
    // The job without drawings has its page, and no count of drawings.
    const std::string last = text.substr(text.rfind("Page 2a"));
    EXPECT_THAT(last, testing::HasSubstr("Empty"));
    EXPECT_THAT(last, testing::Not(testing::HasSubstr("drawings")));
    if (const char* snapshots = std::getenv("SHOPFLOOR_SNAPSHOTS"))
        test::Shell(
            fmt::format("pdftoppm -r 60 -f 1 -l 1 -png log.pdf '{}/job-log-report'", snapshots));

    // A printer that cannot be opened is told as a failure to print the accounting.
    QPrinter nowhere(QPrinter::HighResolution);
    nowhere.setOutputFormat(QPrinter::PdfFormat);
    nowhere.setOutputFileName(QString::fromStdString(test::Scratch("none/log.pdf").string()));
    try {
        window->PrintReports(nowhere);
        ADD_FAILURE() << "printed to a folder that does not exist";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.Number(), msg::CannotPrintAccounting.number);
    }
}

void Pick(QListWidget& list, const std::string& text)
{
    const auto found = list.findItems(QString::fromStdString(text), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text;
    list.clearSelection();
    list.setCurrentItem(found.front());
    found.front()->setSelected(true);
}

TEST_F(AccountingWindows, QueryBuiltInTheWizardRunsAsItsHandWrittenQuery)
{
    const reports::ColumnCaptionMap& captions = reports::Captions();
    const std::string key = captions.Caption("SetAccounting.Key");
    const std::string company = captions.Caption("Company");
    const std::string value = "R&D \"Big\" <Co>";
    {
        CQueryReportDlg dialog(station.Values().Log, {}, &frame);
        EXPECT_FALSE(dialog.findChild<QPushButton*>("run")->isEnabled());
        bool built = false;
        QTimer::singleShot(0, &dialog, [&] {
            auto* wizard = qobject_cast<QueryWizard*>(QApplication::activeModalWidget());
            ASSERT_NE(wizard, nullptr);
            wizard->findChild<QRadioButton*>("currentMonth")->setChecked(true);
            wizard->next();
            ASSERT_EQ(wizard->currentId(), QueryWizard::ColumnsPage);
            auto* available = wizard->findChild<QListWidget*>("availableColumns");
            EXPECT_FALSE(wizard->button(QWizard::NextButton)->isEnabled());
            for (const std::string& column : {key, company}) {
                Pick(*available, column);
                wizard->findChild<QPushButton*>("add")->click();
            }
            EXPECT_TRUE(wizard->button(QWizard::NextButton)->isEnabled());
            test::Snapshot(*wizard, "query-wizard-columns");
            wizard->next();
            Pick(*wizard->findChild<QListWidget*>("sortColumn"), key);
            wizard->next();
            Pick(*wizard->findChild<QListWidget*>("criterionColumn"), company);
            EXPECT_FALSE(wizard->button(QWizard::NextButton)->isEnabled());
            Pick(*wizard->findChild<QListWidget*>("criterionOperator"), reports::OperatorWord("="));
            Pick(*wizard->findChild<QListWidget*>("criterionValue"), value);
            EXPECT_TRUE(wizard->button(QWizard::NextButton)->isEnabled());
            wizard->next();
            auto* name = wizard->findChild<QLineEdit*>("queryName");
            name->clear();
            EXPECT_FALSE(wizard->button(QWizard::FinishButton)->isEnabled());
            name->setText("R&D jobs");
            wizard->findChild<QCheckBox*>("runNow")->setChecked(false);
            built = true;
            wizard->button(QWizard::FinishButton)->click();
        });
        dialog.NewQuery();
        ASSERT_TRUE(built);
        EXPECT_EQ(dialog.List().count(), 1);
        EXPECT_TRUE(dialog.findChild<QPushButton*>("run")->isEnabled());
        dialog.show();
        QTest::qWait(100);
        test::Snapshot(dialog, "query-reports");
    }

    // Opened again, the query runs into its page.
    CQueryReportDlg dialog(station.Values().Log, {}, &frame);
    ASSERT_EQ(dialog.List().count(), 1);
    EXPECT_EQ(dialog.List().item(0)->text(), "R&D jobs");
    std::string shown;
    dialog.SetShowPage([&](const std::string& title, const std::string& page) {
        EXPECT_EQ(title, "R&D jobs");
        shown = page;
    });
    dialog.RunSelected();
    ASSERT_EQ(shown, QueryPagePath());
    test::WriteScratch("keys.py", R"(
import html.parser, sys
class Keys(html.parser.HTMLParser):
    cell = None
    def handle_starttag(self, tag, attrs):
        if tag == "tr": self.cell = 0
        elif tag == "td" and dict(attrs).get("bgcolor"): self.cell += 1
    def handle_data(self, data):
        if self.cell == 1 and data.strip(): print(data.strip())
Keys().feed(open(sys.argv[1], encoding="utf-8").read())
)");
    EXPECT_EQ(test::Shell("python3 keys.py '" + shown + "'"),
              test::Sql(database, "select Key from SetAccounting where Company = "
                                  "'R&D \"Big\" <Co>' order by Key") +
                  "\n");
}

TEST_F(AccountingWindows, RecordsPrintSixtySixRowsToAPage)
{
    const std::string before = test::Shell("sha256sum '" + database + "'");
    auto* window = dynamic_cast<AccountingWindow*>(workspace.Open(database));
    ASSERT_NE(window, nullptr);
    const auto print = [&](RecordForm form) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(test::Scratch("records.pdf").string()));
        window->PrintRecords(printer, form);
        return test::Shell("pdfinfo records.pdf | grep Pages: | tr -s ' ' | cut -d' ' -f2");
    };
    EXPECT_EQ(print(RecordForm::Compact), "2\n");
    const std::string second = test::Shell("pdftotext -f 2 -l 2 -layout records.pdf -");
    EXPECT_THAT(second, testing::HasSubstr("Page 2"));
    EXPECT_THAT(second, testing::HasSubstr("Sets with their jobs"));
    if (const char* snapshots = std::getenv("SHOPFLOOR_SNAPSHOTS"))
        test::Shell(
            fmt::format("pdftoppm -r 60 -f 1 -l 1 -png records.pdf '{}/records'", snapshots));
    EXPECT_EQ(print(RecordForm::Detailed), "17\n");
    EXPECT_THAT(test::Shell("pdftotext -f 1 -l 1 -layout records.pdf -"),
                testing::HasSubstr(reports::Captions().Caption("Company") + " = "));
    if (const char* snapshots = std::getenv("SHOPFLOOR_SNAPSHOTS"))
        test::Shell(fmt::format("pdftoppm -r 60 -f 1 -l 1 -png records.pdf '{}/records-detailed'",
                                snapshots));
    EXPECT_EQ(test::Shell("sha256sum '" + database + "'"), before);

    // A file that can no longer be read prints nothing.
    platform::RemoveFile(test::Scratch("records.pdf").string());
    test::Shell("cp /dev/null '" + database + "'");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(test::Scratch("records.pdf").string()));
    EXPECT_THROW(window->PrintRecords(printer, RecordForm::Compact), platform::Error);
    EXPECT_FALSE(platform::FileExists(test::Scratch("records.pdf").string()));
}

/// Waits until the script answers true.
bool Until(BrowserView& browser, const QString& script)
{
    for (int i = 0; i < 150; ++i) {
        if (Evaluate(browser, script).toBool())
            return true;
        QTest::qWait(50);
    }
    return false;
}

TEST_F(AccountingWindows, LocalExportPageRunsTheControlAndAServedOneCannot)
{
    // The report folder is a data folder of its own, apart from the program's pages.
    const std::string reports = test::WriteScratch("reports/keep", "").parent_path().string();
    platform::RegistryKey(platform::RegistryRoot::LocalMachine, platform::InstallerKey)
        .WriteString("DefaultDir", reports);
    BrowserView browser;
    browser.resize(1000, 700);
    browser.show();
    browser.ShowFile(ProgramFile("accounting_export.html"));
    ASSERT_TRUE(Until(browser, "document.body.dataset.control === 'ready'"));
    Evaluate(browser, QString("byId('database').value = %1; byId('fields').value = 'Key, Company';"
                              "byId('export').click()")
                          .arg(QString::fromStdString(fmt::format("\"{}\"", database))));
    const QString rows = "(function () { var d = byId('result').contentDocument;"
                         "  return d && d.body && d.body.dataset.filled === 'yes' ?"
                         "    d.querySelectorAll('tr.record').length : 0; })()";
    ASSERT_TRUE(Until(browser, rows + " > 0"));
    EXPECT_EQ(Evaluate(browser, rows).toString(), QString::fromStdString(Count("SetAccounting")));
    EXPECT_TRUE(Evaluate(browser, "Array.from(byId('result').contentDocument.querySelectorAll("
                                  "'td')).some(c => c.textContent.trim() === "
                                  "'</script><script>alert(1)</script>')")
                    .toBool());
    QTest::qWait(300);
    test::Snapshot(browser, "accounting-export");

    // A saved query comes back into the form.
    const QString query =
        QString::fromStdString(fmt::format("\"{}\"", test::Scratch("march.qry").string()));
    Evaluate(browser, QString("byId('conditionField').value = 'Company';"
                              "byId('conditionValue').value = 'R&D <x>'; setQuery();"
                              "control.SaveQuery(%1, function () {"
                              "  byId('fields').value = ''; byId('conditionValue').value = '';"
                              "  openQuery(%1); })")
                          .arg(query));
    EXPECT_TRUE(Until(browser, "byId('fields').value === 'Key, Company' && "
                               "byId('conditionValue').value === 'R&D <x>'"));
    EXPECT_EQ(Evaluate(browser, "byId('recentQueries').options.length").toInt(), 2);

    // The company report of a database picked in the dialog shows from the report folder.
    const QString sections = "(function () { var d = byId('result').contentDocument;"
                             "  return d ? d.querySelectorAll('section').length : 0; })()";
    {
        const FileDialogAnswer pick(database);
        Evaluate(browser, "byId('companyReport').click()");
        EXPECT_TRUE(Until(browser, sections + " > 0"));
    }
    EXPECT_EQ(Evaluate(browser, sections).toString(),
              QString::fromStdString(test::Sql(database,
                                               "select count(distinct Company collate nocase) from "
                                               "SetAccounting")));
    EXPECT_TRUE(platform::FileExists(platform::JoinPath(reports, "Company.xml")));

    // The same page from a web server gets no control.
    QProcess server;
    server.start("python3",
                 QStringList{"-u", "-m", "http.server", "--bind", "127.0.0.1", "0", "--directory",
                             QString::fromStdString(platform::FolderOf(ProgramFile("x")))});
    ASSERT_TRUE(server.waitForReadyRead(10000));
    const QRegularExpressionMatch port =
        QRegularExpression("port (\\d+)").match(QString::fromUtf8(server.readAllStandardOutput()));
    ASSERT_TRUE(port.hasMatch());
    const std::string admin = platform::JoinPath(reports, "admin.xml");
    ASSERT_TRUE(platform::FileExists(admin));
    const std::string before = test::Shell("sha256sum '" + admin + "'");
    browser.load(QUrl(QString("http://127.0.0.1:%1/accounting_export.html").arg(port.captured(1))));
    ASSERT_TRUE(Until(browser, "document.readyState === 'complete' && !!byId('status')"));
    QTest::qWait(500);
    EXPECT_FALSE(
        Evaluate(browser, "typeof qt !== 'undefined' && !!qt.webChannelTransport").toBool());
    EXPECT_EQ(Evaluate(browser, "document.body.dataset.control || ''").toString(), "");
    EXPECT_EQ(test::Shell("sha256sum '" + admin + "'"), before);
    server.kill();
    server.waitForFinished();
}

TEST_F(AccountingWindows, DamagedJobLogOpensButIsNotSavedOver)
{
    station.Values().Log = {.Logging = true};
    const std::string path = test::Scratch("4-2006.MDB").string();
    for (const char* project : {"A", "B"})
        LogFile::AddJob(path, LoggedJob(project, 1));
    std::string bytes = test::Slurp(path);
    bytes.resize(bytes.size() - 300);
    test::WriteScratch("4-2006.MDB", bytes);
    const std::string before = test::Shell("sha256sum 4-2006.MDB");

    auto* window = dynamic_cast<LogWindow*>(workspace.Open(path));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->List().topLevelItemCount(), 1);
    window->List().topLevelItem(0)->setSelected(true);
    window->DeleteSelected();
    // As the menu runs it: the failure is told.
    platform::ui::ReportingFailure([&] { window->Commands().Run(cmd::FileSave); });
    EXPECT_EQ(boxes.Boxes().back().message.number, msg::LogNotSaved.number);
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(test::Shell("sha256sum 4-2006.MDB"), before);
}

} // namespace
} // namespace shopfloor::logs
