// The accounting records: the record dialog, the custom queries and the printed records.
#include "accounting_windows_fixture.h"
#include "ledgerdb/reports/column_captions.h"
#include "ledgerdb/reports/report_writer.h"
#include "platform/files.h"
#include "shopfloor/logs/ui/accounting_record_dlg.h"
#include "shopfloor/logs/ui/accounting_window.h"
#include "shopfloor/logs/ui/log_command_ids.h"
#include "shopfloor/logs/ui/query_report_dlg.h"
#include "shopfloor/logs/ui/query_wizard.h"
#include "support/ui/windows.h"
#include "uistrings/accounting_reports.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace shopfloor::logs {
namespace {

namespace reports = ledgerdb::reports;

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

    // Nobody there to choose: the rows are left as they are, at once.
    platform::ui::SetOperatorPresent(false);
    const auto back = qScopeGuard([] { platform::ui::SetOperatorPresent(true); });
    bool waited = false;
    QTimer::singleShot(2000, [&waited] {
        if (QWidget* stuck = QApplication::activeModalWidget()) {
            waited = true;
            static_cast<QDialog*>(stuck)->accept();
        }
    });
    EXPECT_FALSE(ChooseAccountingRecords(&frame, rows));
    EXPECT_FALSE(waited);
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
            for (const QListWidget* list :
                 {available, wizard->findChild<QListWidget*>("selectedColumns")})
                EXPECT_LE(list->sizeHintForColumn(0), list->viewport()->width())
                    << "no caption is cut";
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
        PdfPrinter printer("records.pdf");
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

    // The command asks which form first, under its own caption, then for the printer.
    bool printerAsked = false;
    test::WhenModal([&printerAsked](QWidget& dialog) {
        printerAsked = true;
        static_cast<QDialog&>(dialog).reject();
    });
    ASSERT_TRUE(window->Commands().Run(command::PrintRecords));
    EXPECT_TRUE(printerAsked);
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes().back().message.number, msg::PrintFormQuestion.number);
    EXPECT_EQ(boxes.Boxes().back().caption, msg::PrintFormTitle.wording);

    // A file that can no longer be read prints nothing.
    platform::RemoveFile(test::Scratch("records.pdf").string());
    test::Shell("cp /dev/null '" + database + "'");
    PdfPrinter printer("records.pdf");
    EXPECT_THROW(window->PrintRecords(printer, RecordForm::Compact), platform::Error);
    EXPECT_FALSE(platform::FileExists(test::Scratch("records.pdf").string()));
}

} // namespace
} // namespace shopfloor::logs
