#include "ledger_fixture.h"
#include "ledgerdb/reports/accounting_view.h"
#include "ledgerdb/reports/report_writer.h"
#include "support/sqlite.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace ledgerdb::reports {
namespace {

using testing::HasSubstr;
using testing::Not;

class AccountingView : public testing::Test {
protected:
    std::string database =
        test::MakeAccountingMonth(test::Scratch("4-2005.MDB").string(), 2005, 4, 25);
    Database reader = OpenForReading(database);
    QueryResult rows = AccountingRows(reader, ViewKind::SetsWithJobs);
    PaperNames papers;
};

TEST_F(AccountingView, NamesColumnsAsBothTablesDoAndCountsEveryRow)
{
    EXPECT_EQ(std::to_string(rows.rows.size()),
              test::Sql(database, "select count(*) from SetAccounting"));
    EXPECT_TRUE(rows.IndexOf("SetAccounting.Key") && rows.IndexOf("AccountingInformation.Key"));
    EXPECT_TRUE(rows.IndexOf("Company") && !rows.IndexOf("Key"));
    EXPECT_EQ(AccountingRows(reader, ViewKind::JobsWithOutputs).rows.size(), rows.rows.size());
}

TEST_F(AccountingView, FillsEachLineOnceAndKeepsCustomerTextsInTheirStrings)
{
    const std::string page = FillGridPage("rows = $$ROWS;\n"
                                          "var captions = \"$$FORMATSTRING\";\n"
                                          "$$DATA$$PAGEID\n"
                                          "$$DATEFEILDS\n"
                                          "title(\"$$PAGEID\");\n"
                                          "plain line\n",
                                          rows, {Captions(), papers, "Sets & jobs"});
    EXPECT_THAT(page,
                testing::StartsWith(fmt::format("rows = {};var captions", rows.rows.size() + 1)));
    EXPECT_THAT(page, HasSubstr("\";\n$$PAGEID"));
    EXPECT_THAT(page, HasSubstr("title(\"Sets \\x26 jobs\");plain line\r\n"));
    EXPECT_THAT(page, Not(HasSubstr("</script>")));
    EXPECT_THAT(page, HasSubstr("\\x3C/script\\x3E"));
    EXPECT_THAT(page, HasSubstr("C:\\\\JOBS\\\\A.PLT"));
    EXPECT_THAT(page, Not(HasSubstr("SetGUID")));

    // Each date is announced at its place among the values that a row shows; the job's date lies
    // after the hidden columns of the set.
    const std::size_t first = page.find("Data[0] = \"") + 11;
    const std::vector<std::string> values =
        platform::Split(page.substr(first, page.find("\";", first) - first), '\t');
    int dates = 0;
    for (std::size_t at = page.find("DateFeilds["); at != std::string::npos;
         at = page.find("DateFeilds[", at + 1), ++dates) {
        const int index = platform::LeadingInteger(page.substr(page.find("= ", at) + 2));
        EXPECT_THAT(values.at(static_cast<std::size_t>(index)),
                    testing::MatchesRegex("4-[0-9]+-2005  .*"));
    }
    EXPECT_EQ(dates, 2);
}

TEST_F(AccountingView, ExportsWhatReadersAccept)
{
    const std::string before = test::Shell("sha256sum 4-2005.MDB");
    test::WriteScratch("export.xml", AccountingXml(rows, ViewKind::SetsWithJobs, papers));
    EXPECT_EQ(test::TryShell("xmllint --noout export.xml").exitCode, 0);

    test::WriteScratch("export.txt", DelimitedText(rows, ',', papers));
    test::WriteScratch("read.py", R"(
import csv, sys
rows = list(csv.reader(open("export.txt", newline="", encoding="utf-8")))
head = rows[0]
print(len(rows) - 1)
for row in rows[1:]:
    assert len(row) == len(head), row
    fields = dict(zip(head, row))
    assert fields["Comment"] == "C:\\JOBS\\A.PLT", fields["Comment"]
    assert fields["PONumber"] == 'PO "7", line 1 line 2', fields["PONumber"]
print("</script><script>alert(1)</script>" in {dict(zip(head, r))["Company"] for r in rows[1:]})
)");
    EXPECT_EQ(test::Shell("python3 read.py"), fmt::format("{}\nTrue\n", rows.rows.size()));
    EXPECT_EQ(test::Shell("sha256sum 4-2005.MDB"), before);
}

} // namespace
} // namespace ledgerdb::reports
