// The pages of the hosted browser: the accounting grid, the four reports and the export page.
#include "accounting_windows_fixture.h"
#include "ledgerdb/reports/report_writer.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "platform/text.h"
#include "shopfloor/logs/ui/accounting_pages.h"
#include "shopfloor/logs/ui/accounting_window.h"
#include "shopfloor/logs/ui/html_report_dlg.h"
#include "shopfloor/logs/ui/report_window.h"
#include "support/ui/windows.h"
#include "support/web_server.h"
#include "uistrings/report_writer.h"

#include <QTest>

#include <regex>

namespace shopfloor::logs {
namespace {

namespace reports = ledgerdb::reports;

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
    EXPECT_TRUE(QTest::qWaitFor([&] { return workspace.Documents().empty(); }, 30'000));
    EXPECT_EQ(test::Shell("sha256sum '" + database + "'"), before);
}

TEST_F(AccountingWindows, AShortGridWindowStillShowsRows)
{
    // As tiling gives it at 1024 x 768 beside a job and a viewer.
    frame.resize(1024, 768);
    auto* window = dynamic_cast<AccountingWindow*>(workspace.Open(database));
    ASSERT_NE(window, nullptr);
    BrowserView& browser = window->Browser();
    ASSERT_GT(Eventually(browser, "document.querySelectorAll('#grid tbody tr').length").toInt(), 0);
    window->parentWidget()->setGeometry(0, 0, 1000, 150);
    ASSERT_TRUE(Until(browser, "window.innerHeight > 0 && window.innerHeight < 150"));
    QTest::qWait(300);
    const QString rowsInSight = "Array.from(document.querySelectorAll('#grid tbody tr')).filter("
                                "r => r.getBoundingClientRect().bottom <= window.innerHeight)"
                                ".length";
    EXPECT_GE(Evaluate(browser, rowsInSight).toInt(), 3);
    // Scrolled down, the captions stay in sight above the rows.
    Evaluate(browser, "window.scrollTo(0, 400)");
    QTest::qWait(200);
    EXPECT_TRUE(Evaluate(browser, "document.querySelector('#grid th').getBoundingClientRect()"
                                  ".top >= 0")
                    .toBool());
    test::Snapshot(frame, "accounting-grid-short");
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

TEST_F(AccountingWindows, AReportWindowIsTitledAfterTheReportWhateverItsPageIsCalled)
{
    // A station's own copy of the page may name itself otherwise.
    const std::string ownPage = platform::ReadTextFile(ProgramFile("Company.html"));
    platform::ReplaceFile(ProgramFile("Company.html"),
                          std::regex_replace(ownPage, std::regex("<title>[^<]*</title>"),
                                             "<title>Sets by firm</title>"));
    ASSERT_TRUE(workspace.Commands().Run(cmd::CompanyReport));
    auto* window = dynamic_cast<ReportWindow*>(workspace.Current(shell::DocumentType::Report));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Browser().title() == "Sets by firm"; }));
    EXPECT_EQ(window->windowTitle(), "Report by company");
}

TEST_F(AccountingWindows, EachReportPageShowsItsGroupsInTheSharedFrame)
{
    ASSERT_TRUE(workspace.Commands().Run(cmd::CompanyReport));
    auto* window = dynamic_cast<ReportWindow*>(workspace.Current(shell::DocumentType::Report));
    ASSERT_NE(window, nullptr);
    const auto groups = [&](std::string_view column) {
        return test::Sql(database, fmt::format("select count(distinct {} collate nocase) from "
                                               "SetAccounting",
                                               column));
    };
    // The database keeps an empty comment or company as a blank, which the reports write as
    // "null".
    test::Sql(database, "update SetAccounting set Comment = ' ' where Key = (select min(Key) "
                        "from SetAccounting)");
    test::Sql(database, "update SetAccounting set Company = ' ' where Key = (select max(Key) "
                        "from SetAccounting)");
    const struct {
        reports::ReportKind kind;
        const char* title;
        std::string sections;
    } pages[] = {
        {reports::ReportKind::Company, "Report by company", groups("Company")},
        {reports::ReportKind::Project, "Report by project", groups("Project")},
        {reports::ReportKind::Account, "Report by account", groups("AccountId")},
        {reports::ReportKind::Weekly, "Weekly report", "5"},
    };
    for (const auto& page : pages) {
        window->ShowReport(page.kind, database);
        const QString sections = QString("(document.querySelector('h1') || {}).textContent === "
                                         "'%1' ? document.querySelectorAll('section').length : 0")
                                     .arg(page.title);
        EXPECT_EQ(Eventually(window->Browser(), sections).toString(),
                  QString::fromStdString(page.sections))
            << page.title;
        EXPECT_EQ(Evaluate(window->Browser(), "document.querySelectorAll('.failure').length "
                                              "+ document.querySelectorAll('#close').length")
                      .toInt(),
                  1)
            << page.title;
        EXPECT_EQ(Evaluate(window->Browser(), "Array.from(document.querySelectorAll('td')).filter("
                                              "c => c.textContent === 'null').length")
                      .toInt(),
                  0)
            << page.title;
        EXPECT_EQ(Evaluate(window->Browser(), "Array.from(document.querySelectorAll('h2')).filter("
                                              "h => /\\bnull\\b/.test(h.textContent)).length")
                      .toInt(),
                  0)
            << page.title;
    }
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return workspace.Documents().empty(); }, 30'000));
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
        // On a busy machine the page may still be loading.
        EXPECT_TRUE(Until(dialog.Browser(), "document.querySelector('a') !== null"));
        Evaluate(dialog.Browser(), "document.querySelector('a').click()");
    });
    // Only a dialog that its page's close link did not close is accepted.
    QTimer::singleShot(60'000, &dialog, &QDialog::accept);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.windowTitle(), "Information");
}

TEST_F(AccountingWindows, OnAFreshStationTheExportPageWritesIntoTheProgramFolder)
{
    // Nothing has been set up: the installation names no report folder.
    platform::RegistryKey(platform::RegistryRoot::LocalMachine, platform::InstallerKey)
        .DeleteTree();
    BrowserView browser;
    browser.resize(1000, 700);
    browser.show();
    browser.ShowFile(ProgramFile("accounting_export.html"));
    ASSERT_TRUE(Until(browser, "document.body.dataset.control === 'ready'"));
    EXPECT_EQ(Evaluate(browser, "byId('folderLine').hidden ? '' : byId('reportFolder').textContent")
                  .toString()
                  .toStdString(),
              platform::ProgramFolder());
    Evaluate(browser, QString("byId('database').value = %1; byId('export').click()")
                          .arg(QString::fromStdString(fmt::format("\"{}\"", database))));
    ASSERT_TRUE(Until(browser, "byId('status').textContent === 'Exported.'"));
    EXPECT_TRUE(platform::FileExists(platform::JoinPath(platform::ProgramFolder(), "detail.xml")));
    QTest::qWait(300);
    test::Snapshot(browser, "accounting-export-fresh");

    // A database that cannot be read: the control tells why, and the page does not claim an
    // export but repeats what the control told.
    const std::string missing = test::Scratch("no such month.mdb").string();
    const std::size_t told = boxes.Texts().size();
    Evaluate(browser, QString("byId('database').value = %1; byId('export').click()")
                          .arg(QString::fromStdString(fmt::format("\"{}\"", missing))));
    ASSERT_TRUE(Until(browser, "byId('status').textContent.startsWith('Nothing was exported: ')"));
    ASSERT_EQ(boxes.Texts().size(), told + 1);
    EXPECT_EQ(Evaluate(browser, "byId('status').textContent").toString().toStdString(),
              "Nothing was exported: " + boxes.Texts().back());
    EXPECT_THAT(boxes.Texts().back(), testing::HasSubstr(missing));
    EXPECT_TRUE(
        Until(browser, "byId('result').contentDocument.querySelectorAll('tr').length === 0"));
    test::Snapshot(browser, "accounting-export-failed");
}

TEST_F(AccountingWindows, FromAReportTheExportPageSavesAndKeepsWhatItShows)
{
    const auto quoted = [](const std::string& text) {
        return QString::fromStdString(fmt::format("\"{}\"", text));
    };
    // The export page opens from a report with the report's database.
    ASSERT_TRUE(workspace.Commands().Run(cmd::CompanyReport));
    auto* window = dynamic_cast<ReportWindow*>(workspace.Current(shell::DocumentType::Report));
    ASSERT_NE(window, nullptr);
    BrowserView& browser = window->Browser();
    ASSERT_TRUE(Until(browser, "document.querySelectorAll('section').length > 0"));
    EXPECT_EQ(window->windowTitle(), "Report by company");
    Evaluate(browser, "document.getElementById('exportPage').click()");
    ASSERT_TRUE(Until(browser, "document.body.dataset.control === 'ready'"));
    EXPECT_EQ(Evaluate(browser, "byId('database').value").toString().toStdString(), database);
    // The window's title follows the page.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == "Accounting export"; }))
        << window->windowTitle().toStdString();

    // Without a database the page says so; the failure goes once one is typed.
    Evaluate(browser, "byId('database').value = ''; byId('export').click()");
    ASSERT_TRUE(Until(browser, "byId('status').textContent.startsWith('Nothing was exported')"));
    EXPECT_EQ(Evaluate(browser, "byId('status').textContent").toString().toStdString(),
              fmt::format("Nothing was exported: {}", msg::ReportNoDatabase.wording));
    Evaluate(browser, QString("byId('database').value = %1;"
                              "byId('database').dispatchEvent(new Event('input'))")
                          .arg(quoted(database)));
    EXPECT_TRUE(Until(browser, "!byId('status').textContent.startsWith('Nothing')"));

    // "Save the query as..." saves the form as it stands, before any export and after a change.
    const std::string query = test::Scratch("march.qry").string();
    const auto saved = [&](const std::string& value) {
        const FileDialogAnswer answer(query);
        Evaluate(browser, QString("byId('conditionField').value = 'Company';"
                                  "byId('conditionValue').value = %1; byId('saveQuery').click()")
                              .arg(quoted(value)));
        EXPECT_TRUE(Until(browser, QString("byId('status').textContent === %1")
                                       .arg(quoted("The query is saved as " + query + "."))));
        return std::string(platform::TrimRight(
            test::Shell("xmllint --xpath 'string(//COMPARISON3)' '" + query + "'"), "\n"));
    };
    EXPECT_EQ(saved("R&D"), "R&D");
    platform::RemoveFile(query);
    EXPECT_EQ(saved("Acme"), "Acme");

    // A saved query opens again, also when its name holds what a URL would read otherwise.
    const std::string odd = test::Scratch("plan #2?50%.qry").string();
    {
        const FileDialogAnswer answer(odd);
        Evaluate(browser, "byId('conditionValue').value = 'R&D'; byId('saveQuery').click()");
        ASSERT_TRUE(Until(browser, QString("byId('status').textContent === %1")
                                       .arg(quoted("The query is saved as " + odd + "."))));
    }
    Evaluate(browser, QString("byId('conditionValue').value = ''; openQuery(%1)").arg(quoted(odd)));
    EXPECT_TRUE(Until(browser, QString("byId('status').textContent === %1")
                                   .arg(quoted("The query " + odd + " is ready to export."))));
    EXPECT_EQ(Evaluate(browser, "byId('conditionValue').value").toString().toStdString(), "R&D");

    // The result is kept, and a second keep is told that there is nothing left to keep.
    Evaluate(browser, "byId('conditionField').value = 'none'; byId('export').click()");
    ASSERT_TRUE(Until(browser, "byId('status').textContent === 'Exported.'"));
    const std::string result = test::Scratch("result1.act").string();
    {
        const FileDialogAnswer answer(result);
        Evaluate(browser, "byId('keep').click()");
        EXPECT_TRUE(Until(browser, QString("byId('status').textContent === %1")
                                       .arg(quoted("The result is kept as " + result + "."))));
    }
    EXPECT_EQ(test::Shell("find result1.act result1 -type f | sort | tr '\\n' ' '"),
              "result1.act result1/accttemp.html result1/admin.xml result1/detail.xml ");
    const std::size_t told = boxes.Texts().size();
    Evaluate(browser, "byId('keep').click()");
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.Texts().size() > told; }, 10'000));
    EXPECT_EQ(boxes.Texts().back(), msg::ReportNothingToKeep.wording);
    test::Snapshot(frame, "accounting-export-kept");

    window->ShowReport(reports::ReportKind::Company, database);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == "Report by company"; }))
        << window->windowTitle().toStdString();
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
    // A company kept as blanks is exported as "null", and shown as nothing.
    EXPECT_EQ(Evaluate(browser, "Array.from(byId('result').contentDocument.querySelectorAll("
                                "'td, th.group')).filter(c => /\\bnull\\b/.test(c.textContent))"
                                ".length")
                  .toInt(),
              0);
    // The exported database heads the recent databases that the page offers.
    EXPECT_TRUE(Until(browser, QString("byId('recentDatabases').options.length === 2 && "
                                       "byId('recentDatabases').options[1].value === %1")
                                   .arg(QString::fromStdString(fmt::format("\"{}\"", database)))));
    QTest::qWait(300);
    test::Snapshot(browser, "accounting-export");
    // With the long path in its fields and lists the page still keeps to its window.
    EXPECT_EQ(Evaluate(browser, "Array.from(document.querySelectorAll('body *')).filter(e =>"
                                "  e.getBoundingClientRect().right >"
                                "    document.documentElement.clientWidth).map(e =>"
                                "  e.id || e.tagName).join(' ')")
                  .toString()
                  .toStdString(),
              "");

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
    // The form is filled first; the recent queries are read back from the control's list after.
    EXPECT_TRUE(Until(browser, QString("byId('recentQueries').options.length === 2 && "
                                       "byId('recentQueries').options[1].value === %1")
                                   .arg(query)))
        << Evaluate(browser, "byId('recentQueries').options.length").toInt() << " entries";
    // The list of recent queries and the Choose... button reach what they call.
    Evaluate(browser, QString("byId('fields').value = ''; byId('recentQueries').value = %1;"
                              "byId('recentQueries').dispatchEvent(new Event('change'))")
                          .arg(query));
    EXPECT_TRUE(Until(browser, "byId('fields').value === 'Key, Company'"));
    {
        const FileDialogAnswer pick(database);
        Evaluate(
            browser,
            "byId('database').value = ''; byId('recentDatabases').previousElementSibling.click()");
        EXPECT_TRUE(
            Until(browser, QString("byId('database').value === %1")
                               .arg(QString::fromStdString(fmt::format("\"{}\"", database)))));
    }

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
    const test::WebServer server(platform::FolderOf(ProgramFile("x")));
    const std::string admin = platform::JoinPath(reports, "admin.xml");
    ASSERT_TRUE(platform::FileExists(admin));
    const std::string before = test::Shell("sha256sum '" + admin + "'");
    browser.load(QUrl(QString("http://127.0.0.1:%1/accounting_export.html").arg(server.Port())));
    ASSERT_TRUE(Until(browser, "document.readyState === 'complete' && !!byId('status')"));
    QTest::qWait(500);
    EXPECT_FALSE(
        Evaluate(browser, "typeof qt !== 'undefined' && !!qt.webChannelTransport").toBool());
    EXPECT_EQ(Evaluate(browser, "document.body.dataset.control || ''").toString(), "");
    EXPECT_EQ(test::Shell("sha256sum '" + admin + "'"), before);
}

} // namespace
} // namespace shopfloor::logs
