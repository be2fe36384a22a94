// The job log window: what it keeps, moves, renames, exports and prints.
#include "accounting_windows_fixture.h"
#include "ledgerdb/reports/accounting_view.h"
#include "ledgerdb/reports/report_writer.h"
#include "platform/files.h"
#include "platform/ui/boxes.h"
#include "shopfloor/jobs/job_file.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_info_bar.h"
#include "shopfloor/logs/ui/log_command_ids.h"
#include "shopfloor/logs/ui/log_window.h"
#include "support/ui/windows.h"
#include "uistrings/accounting_reports.h"

#include <QDrag>
#include <QHeaderView>
#include <QLocale>
#include <QTest>
#include <QTreeWidget>

namespace shopfloor::logs {
namespace {

namespace reports = ledgerdb::reports;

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

TEST_F(AccountingWindows, JobLogTellsWhyADamagedJobFileIsNotAdded)
{
    station.Values().Log = {.Logging = true};
    const std::string log = test::Scratch("1-2006.MDB").string();
    LogFile::AddJob(log, LoggedJob("A", 1));
    auto* window = dynamic_cast<LogWindow*>(workspace.Open(log));
    ASSERT_NE(window, nullptr);
    std::vector<jobs::DrawingRecord> drawings(1);
    drawings[0].Drawing.FileName = "a.plt";
    const platform::Bytes whole = jobs::WriteJobBody({}, drawings);
    const std::string damaged =
        test::WriteScratch("jobs/Cut.JOB",
                           platform::AsText(std::span(whole).first(whole.size() - 100)))
            .string();

    {
        const FileDialogAnswer answer(damaged);
        ASSERT_TRUE(window->Commands().Run(command::AddJobFiles));
    }
    EXPECT_EQ(boxes.Numbers(), std::vector<std::uint32_t>{60043});
    EXPECT_THAT(boxes.Texts().at(0), testing::HasSubstr(damaged));
    // Nothing is added, so there is nothing to check before printing.
    EXPECT_THAT(boxes.Texts().at(0), testing::HasSubstr("Nothing of it is added to the log."));
    EXPECT_THAT(boxes.Texts().at(0), testing::Not(testing::HasSubstr("print")));
    EXPECT_EQ(window->List().topLevelItemCount(), 1);
    EXPECT_FALSE(window->IsModified());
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
    const std::string renamed = test::Scratch("jobs/New.JOB").string();
    EXPECT_TRUE(QTest::qWaitFor([&] { return platform::FileExists(renamed); }, 30'000));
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

TEST_F(AccountingWindows, TheInformationBarTellsOfTheSelectedJobAsLoggedEvenWhenItsFileHasGone)
{
    station.Values().Log = {.Logging = true};
    jobs::JobFeature::Of(workspace); // As the program starts, with its information bar.
    const std::string log = test::Scratch("4-2006.MDB").string();
    LogJobHeader job = LoggedJob("Tower", 12.5);
    job.JobPath = test::Scratch("gone/Tower.JOB").string();
    job.Sets = 3;
    job.Sheets = 6;
    job.DeliveryAddress = "1 Main Street\r\nSpringfield";
    LogImageItem& drawing = job.Drawings.front();
    drawing.OutputName = "Roll plotter";
    drawing.Width = 14400;
    drawing.Height = 9600;
    LogFile::AddJob(log, job);
    auto* window = dynamic_cast<LogWindow*>(workspace.Open(log));
    ASSERT_NE(window, nullptr);
    window->List().topLevelItem(0)->setSelected(true);

    std::vector<std::string> lines;
    for (const jobs::InfoLine& line : test::Child<jobs::CJobInfoBar>(frame, "infoBar").Text().lines)
        lines.push_back(line.text);
    using testing::Contains;
    EXPECT_THAT(lines, Contains("Job: " + job.JobPath));
    EXPECT_THAT(lines, Contains("Company: Acme & Sons"));
    EXPECT_THAT(lines, Contains("   Springfield"));
    EXPECT_THAT(lines, Contains("Sets: 3"));
    EXPECT_THAT(lines, Contains("Sheets: 6"));
    EXPECT_THAT(lines, Contains("Drawing: a.plt"));
    EXPECT_THAT(lines, Contains("Output: Roll plotter"));
    EXPECT_THAT(lines, Contains("Printed size: 36.00 × 24.00 in"));
    QTest::qWait(100);
    test::Snapshot(frame, "job-log-info-bar");

    window->List().clearSelection();
    EXPECT_THAT(test::Child<jobs::CJobInfoBar>(frame, "infoBar").Text().lines, testing::IsEmpty());

    // The sizes are written as the operator writes numbers.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    window->List().topLevelItem(0)->setSelected(true);
    lines.clear();
    for (const jobs::InfoLine& line : test::Child<jobs::CJobInfoBar>(frame, "infoBar").Text().lines)
        lines.push_back(line.text);
    QLocale::setDefault(before);
    EXPECT_THAT(lines, Contains("Printed size: 36,00 × 24,00 in"));
    EXPECT_THAT(lines, Contains("Job: " + job.JobPath));
}

TEST_F(AccountingWindows, JobLogPrintsAReportForEachJobOrTheInformationBarOfTheSelectedOne)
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

    PdfPrinter printer("log.pdf");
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

    // A selected job prints as one page of what the information bar tells of it.
    window->List().topLevelItem(0)->setSelected(true);
    PdfPrinter selected("selected.pdf");
    window->PrintReports(selected);
    EXPECT_EQ(test::Shell("pdfinfo selected.pdf | grep Pages: | tr -s ' ' | cut -d' ' -f2"), "1\n");
    const std::string bar = test::Shell("pdftotext -layout selected.pdf -");
    EXPECT_THAT(bar, testing::HasSubstr("Company: Acme & Sons"));
    EXPECT_THAT(bar, testing::HasSubstr("sheet0.plt"));
    EXPECT_THAT(bar, testing::Not(testing::HasSubstr("Page 1a")));
    window->List().clearSelection();

    // A printer that cannot be opened is told as a failure to print the accounting.
    PdfPrinter nowhere("none/log.pdf");
    try {
        window->PrintReports(nowhere);
        ADD_FAILURE() << "printed to a folder that does not exist";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.Number(), msg::CannotPrintAccounting.number);
    }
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
