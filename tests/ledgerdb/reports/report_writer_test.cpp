#include "ledger_fixture.h"
#include "ledgerdb/reports/report_writer.h"
#include "support/sqlite.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <regex>

namespace ledgerdb::reports {
namespace {

std::string WeekList(int year, int month)
{
    std::string list;
    for (const Week& week : WeeksOfMonth(year, month))
        list += fmt::format("{}/{}-{}/{} ", week.first.month, week.first.day, week.last.month,
                            week.last.day);
    return list;
}

TEST(ReportWeeks, EndOnSaturdayAndWithTheMonth)
{
    EXPECT_EQ(WeekList(2004, 2), "2/1-2/7 2/8-2/14 2/15-2/21 2/22-2/28 2/29-2/29 ");
    EXPECT_EQ(WeekList(2004, 5), "5/1-5/1 5/2-5/8 5/9-5/15 5/16-5/22 5/23-5/29 5/30-5/31 ");
    EXPECT_EQ(WeekList(2004, 7), "7/1-7/3 7/4-7/10 7/11-7/17 7/18-7/24 7/25-7/31 ");
    EXPECT_EQ(WeekList(2005, 4), "4/1-4/2 4/3-4/9 4/10-4/16 4/17-4/23 4/24-4/30 ");
    EXPECT_EQ(WeeksOfMonth(2004, 12).back().last.day, 31);
}

class Reports : public testing::Test {
protected:
    std::string Checksum() const { return test::Shell("sha256sum '" + database + "'"); }

    std::string database =
        test::MakeAccountingMonth(test::Scratch("R&D <3>-2005.MDB").string(), 2005, 4, 60);
};

TEST_F(Reports, AreWellFormedAndAgreeWithTheDatabase)
{
    const std::string before = Checksum();
    for (ReportKind kind :
         {ReportKind::Weekly, ReportKind::Company, ReportKind::Project, ReportKind::Account}) {
        const std::string file = test::Scratch(ReportFileName(kind)).string();
        WriteReport(kind, database, file);
        EXPECT_EQ(test::TryShell("xmllint --noout '" + file + "'").exitCode, 0) << file;
    }
    EXPECT_EQ(Checksum(), before);

    const std::string weekly = test::Slurp(test::Scratch("Weekly.xml"));
    EXPECT_THAT(weekly,
                testing::StartsWith("<?xml version='1.0' encoding='ISO-8859-1'?> \n<root>"));
    EXPECT_THAT(weekly, testing::HasSubstr("<db>" + test::Scratch().string() +
                                           "/R&amp;D &lt;3&gt;-2005.MDB</db>"));
    EXPECT_THAT(weekly, testing::HasSubstr("Caf\xE9 M\xFCller"));
    EXPECT_EQ(std::count(weekly.begin(), weekly.end(), '\0'), 0);

    // Each week's totals are the database's own sums over the week.
    const std::regex week(R"(<beg>(\d+)/(\d+)/2005</beg><end>(\d+)/(\d+)/2005</end>)");
    const std::regex total(R"(<Entries>(\d+)</Entries><Sets>(\d+)</Sets><Sheets>(\d+)</Sheets>)"
                           R"(<Lin>([\d.]+)</Lin><Sq>([\d.]+)</Sq>)");
    int weeks = 0;
    for (auto it = std::sregex_iterator(weekly.begin(), weekly.end(), week);
         it != std::sregex_iterator(); ++it, ++weeks) {
        const std::smatch& w = *it;
        const std::string expected = test::Sql(
            database,
            fmt::format("select count(*), sum(NumberOfSets), sum(NumberOfSheets), "
                        "printf('%.2f', sum(LinearFeetBond)), "
                        "printf('%.2f', sum(SqFeetBond)) from SetAccounting "
                        "where DateTime >= '2005-{:02}-{:02}' "
                        "and DateTime < date('2005-{:02}-{:02}', '+1 day')",
                        std::stoi(w[1]), std::stoi(w[2]), std::stoi(w[3]), std::stoi(w[4])));
        const std::string rest = weekly.substr(static_cast<std::size_t>(w.position()));
        std::smatch t;
        ASSERT_TRUE(std::regex_search(rest, t, total));
        EXPECT_EQ(fmt::format("{}|{}|{}|{}|{}", t[1].str(), t[2].str(), t[3].str(), t[4].str(),
                              t[5].str()),
                  expected);
    }
    EXPECT_EQ(weeks, 5);

    // A company that LedgerDb stored as one blank groups as "null", and its rows are found.
    const std::string company = test::Slurp(test::Scratch("Company.xml"));
    EXPECT_THAT(company, testing::HasSubstr("<Accounting admin=\"null\">"));
    EXPECT_THAT(company, testing::HasSubstr("<Accounting admin=\"R&amp;D &quot;Big&quot; "
                                            "&lt;Co&gt;\">"));
    const std::string rowsOfQuoted = test::Sql(
        database, "select count(*) from SetAccounting where Company = 'R&D \"Big\" <Co>'");
    const std::size_t block = company.find("admin=\"R&amp;D");
    const std::size_t end = company.find("</Accounting>", block);
    const std::string part = company.substr(block, end - block);
    int dets = 0;
    for (std::size_t at = part.find("<det>"); at != std::string::npos;
         at = part.find("<det>", at + 1))
        ++dets;
    EXPECT_EQ(std::to_string(dets), rowsOfQuoted);
}

TEST_F(Reports, ThatFailLeaveTheOlderFile)
{
    const std::string file = test::WriteScratch("Weekly.xml", "older").string();
    test::Sql(database, "delete from AccountingInformation");
    EXPECT_THROW(WriteReport(ReportKind::Weekly, database, file), platform::Error);
    EXPECT_THROW(WriteReport(ReportKind::Company, test::Scratch("none.mdb").string(), file),
                 DatabaseError);
    EXPECT_EQ(test::Slurp(file), "older");
}

} // namespace
} // namespace ledgerdb::reports
