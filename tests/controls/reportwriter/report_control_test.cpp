#include "../../ledgerdb/reports/ledger_fixture.h"
#include "controls/reportwriter/report_control.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "platform/text.h"
#include "support/recording_sink.h"
#include "support/sqlite.h"
#include "uistrings/report_writer.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <clocale>
#include <tuple>

namespace controls::reportwriter {
namespace {

using testing::HasSubstr;

class ReportControlTest : public testing::Test {
protected:
    ReportControlTest()
    {
        platform::CreateFolders(folder);
        platform::RegistryKey(platform::RegistryRoot::LocalMachine, platform::InstallerKey)
            .WriteString("DefaultDir", folder);
        test::WriteScratch("reports/accttemp1.txt", "<html><body><table>\n");
    }

    /// The export of the sets, by key, with a condition.
    void Query(ReportControl& control, std::string field, std::string op, std::string value)
    {
        control.SetDB(database);
        control.SetTable("SetAccounting");
        control.SetSelectLength();
        for (const char* name : {"Key", "Company", "Project", "DateTime"})
            control.SetSelect(name);
        control.SetWhere(std::move(field), std::move(op), std::move(value));
    }

    /// The keys in detail.xml, as xmllint reads them.
    static std::string ExportedKeys()
    {
        return test::Shell("xmllint --xpath '//det/Key/text()' reports/detail.xml | sort -n | "
                           "tr '\\n' ' '");
    }

    /// What xmllint finds, without its line end.
    static std::string Xpath(const std::string& file, const std::string& expression)
    {
        return std::string(
            platform::TrimRight(test::Shell("xmllint --xpath '" + expression + "' " + file), "\n"));
    }

    static std::string Sums(const std::string& files)
    {
        return test::Shell("cd reports && sha256sum " + files);
    }

    test::RecordingSink boxes;
    std::string folder = test::Scratch("reports").string();
    std::string database =
        test::MakeAccountingMonth(test::Scratch("2-2004.MDB").string(), 2004, 2, 40);
};

TEST_F(ReportControlTest, ExportsEveryGroupAsWellFormedXmlAndFailsWhole)
{
    const std::string before = test::Shell("sha256sum 2-2004.MDB");
    ReportControl control;
    Query(control, "none", "", "");
    EXPECT_EQ(control.SaveData(), 0);
    ASSERT_THAT(boxes.Texts(), testing::IsEmpty());
    EXPECT_EQ(test::Shell("cd reports && xmllint --noout admin.xml detail.xml && echo ok"), "ok\n");
    EXPECT_EQ(ExportedKeys(),
              test::Shell("sqlite3 2-2004.MDB 'select Key from SetAccounting order by Key' | "
                          "tr '\\n' ' '"));
    const std::string admin = test::Slurp(folder + "/admin.xml");
    EXPECT_THAT(admin,
                HasSubstr("<Company_admin>R&amp;D &quot;Big&quot; &lt;Co&gt;</Company_admin>"));
    EXPECT_THAT(admin, HasSubstr("<Company_admin>null</Company_admin>"));
    EXPECT_THAT(test::Slurp(folder + "/accttemp.html"),
                HasSubstr("<SPAN DATAFLD=\"Company\"></SPAN>"));
    const std::string groups = test::Sql(
        database, "select count(*) from (select distinct AccountNumber, UserId, UserName, "
                  "Company, PONumber, Project from SetAccounting)");
    EXPECT_EQ(Xpath("reports/admin.xml", "concat(//Accounting[1]/det/num, \" \", "
                                         "//Accounting[last()]/det/num, \" \", "
                                         "//Accounting[last()]/det/total)"),
              fmt::format("1 {0} {0}", groups));

    // A condition on a field that the table lacks, or an unknown table, changes none of the
    // three files, and says so.
    const std::string files = "accttemp.html admin.xml detail.xml";
    const std::string kept = Sums(files);
    Query(control, "NoSuchField", "IS", "x");
    control.SaveData();
    for (const char* value : {"2/30/2004", "someday"}) {
        Query(control, "DateTime", "IS", value);
        control.SaveData();
    }
    Query(control, "NumberOfSheets", "IS", "3 sheets");
    control.SaveData();
    control.SetWhere("none", "", "");
    control.SetTable("SetAccounting; DROP TABLE SetAccounting");
    control.SaveData();
    EXPECT_EQ(Sums(files), kept);
    EXPECT_EQ(boxes.Numbers(), (std::vector<std::uint32_t>{msg::ReportFieldUnknown.number,
                                                           msg::ReportConditionValue.number,
                                                           msg::ReportConditionValue.number,
                                                           msg::ReportConditionValue.number,
                                                           msg::ReportTableUnknown.number}));
    EXPECT_EQ(test::Shell("sha256sum 2-2004.MDB"), before);
}

TEST_F(ReportControlTest, ADateFromTheDateListSelectsThatDayInEveryLocale)
{
    ReportControl control;
    control.SetDB(database);
    ASSERT_TRUE(control.DateCondition());
    const std::string dates = test::Slurp(folder + "/YzoDateTime.xml");
    EXPECT_THAT(dates, HasSubstr("<date>2/1/2004</date><date>2/2/2004</date>"));
    EXPECT_EQ(Xpath("reports/YzoDateTime.xml", "count(//date)"), "28");

    // Locales of our own, so that the test needs none installed.
    test::Shell("mkdir -p locales && localedef -i en_GB -f UTF-8 locales/en_GB.UTF-8 && "
                "localedef -i de_DE -f UTF-8 locales/de_DE.UTF-8");
    setenv("LOCPATH", test::Scratch("locales").c_str(), 1);
    const std::string day = test::Sql(database, "select Key from SetAccounting where DateTime "
                                                "like '2004-02-03%' order by Key");
    for (const char* locale : {"en_GB.UTF-8", "de_DE.UTF-8"}) {
        setenv("LC_ALL", locale, 1);
        ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr) << locale;
        Query(control, "DateTime", "IS", "2/3/2004");
        control.SaveData();
        EXPECT_EQ(ExportedKeys(), platform::ReplaceAll(day, "\n", " ") + " ") << locale;
    }
    std::setlocale(LC_ALL, "C");
    unsetenv("LC_ALL");
    EXPECT_THAT(boxes.Texts(), testing::IsEmpty());
    // The locale's own form is read when the list's is not; but month/day/year is never read the
    // other way round, which would make "13/1/2004" 13 January beside "3/1/2004" as 1 March.
    const std::tuple<const char*, const char*, int> local[] = {
        {"de_DE.UTF-8", "03.02.2004", 20040203}, {"en_GB.UTF-8", "3/1/2004", 20040301},
        {"en_GB.UTF-8", "13/1/2004", 0},         {"en_GB.UTF-8", "13/01/2004", 0},
        {"en_GB.UTF-8", "2/30/2004", 0},
    };
    for (const auto& [locale, text, expected] : local) {
        setenv("LC_ALL", locale, 1);
        const std::optional<Day> read = ReadDay(text);
        EXPECT_EQ(read ? read->year * 10000 + read->month * 100 + read->day : 0, expected)
            << locale << " " << text;
    }

    // Every day of the calendar reads as itself, and none beyond it, whatever the machine's
    // locale would read in their place.
    setenv("LC_ALL", "C", 1);
    const std::pair<const char*, int> days[] = {
        {"1/31/2004", 20040131}, {" 12/1/2004 ", 20041201}, {"2/29/2004", 20040229},
        {"2/30/2004", 0},        {"13/1/2004", 0},          {"2/0/2004", 0},
        {"4/31/2004", 0},        {"2/29/2003", 0},
    };
    for (const auto& [text, expected] : days) {
        const std::optional<Day> read = ReadDay(text);
        EXPECT_EQ(read ? read->year * 10000 + read->month * 100 + read->day : 0, expected) << text;
    }
    unsetenv("LC_ALL");
}

// Each condition against sqlite's own reading of the rows, with sets on both edges of the day.
TEST_F(ReportControlTest, EachConditionSelectsItsSetsUpToTheEdgesOfTheDay)
{
    test::Sql(database, "update SetAccounting set DateTime = case Key % 4"
                        " when 0 then '2004-02-02 23:59:59' when 1 then '2004-02-03 00:00:00'"
                        " when 2 then '2004-02-03 23:59:59' else '2004-02-04 00:00:00' end"
                        " where Key in (select Key from SetAccounting order by Key limit 8)");
    const struct {
        const char* field;
        const char* word;
        const char* value;
        const char* judge;
    } cases[] = {
        {"DateTime", "IS", "2/3/2004", "date(DateTime) = '2004-02-03'"},
        {"DateTime", "NOT", "2/3/2004", "date(DateTime) <> '2004-02-03'"},
        {"DateTime", "is", "2/3/2004", "date(DateTime) <> '2004-02-03'"}, // only "IS" is equal
        {"Company", "IS", "Acme", "Company = 'Acme'"},
        {"Company", "NOT", "Acme", "Company <> 'Acme'"},
        {"NumberOfSheets", "IS", "3", "NumberOfSheets = 3"},
        {"NumberOfSheets", "NOT", " 3 ", "NumberOfSheets <> 3"},
    };
    ReportControl control;
    for (const auto& condition : cases) {
        const std::string expected =
            test::Sql(database, fmt::format("select Key from SetAccounting where {} order by Key",
                                            condition.judge));
        ASSERT_FALSE(expected.empty()) << condition.judge;
        Query(control, condition.field, condition.word, condition.value);
        control.SaveData();
        EXPECT_EQ(ExportedKeys(), platform::ReplaceAll(expected, "\n", " ") + " ")
            << condition.field << " " << condition.word << " " << condition.value;
        // Every group has its element, a group without sets an empty record.
        EXPECT_EQ(Xpath("reports/detail.xml", "count(//Accounting[det])"),
                  Xpath("reports/admin.xml", "count(//Accounting)"));
    }
    EXPECT_THAT(boxes.Texts(), testing::IsEmpty());
}

// A saved query that holds only some of the sets: every set of a group still has its record,
// empty for those that the query lacks.
TEST_F(ReportControlTest, ASavedQueryFillsTheRecordsOfTheSetsItHolds)
{
    test::Sql(database, "create view EvenSets as select * from SetAccounting where Key % 2 = 0");
    ReportControl control;
    Query(control, "none", "", "");
    control.SetTable("EvenSets");
    control.SaveData();
    EXPECT_THAT(boxes.Texts(), testing::IsEmpty());
    EXPECT_EQ(ExportedKeys(),
              platform::ReplaceAll(test::Sql(database, "select Key from EvenSets order by Key"),
                                   "\n", " ") +
                  " ");
    EXPECT_EQ(Xpath("reports/detail.xml", "concat(count(//det), \" \", count(//det[not(*)]))"),
              test::Sql(database, "select count(*) || ' ' || sum(Key % 2) from SetAccounting"));
}

TEST_F(ReportControlTest, KeepsAResultBesideAFolderOfItsName)
{
    ReportControl control;
    Query(control, "Company", "IS", "Acme");
    control.SaveData();
    platform::CreateFolders(test::Scratch("a.b").string());
    EXPECT_EQ(control.SaveAsDataTo(test::Scratch("a.b/march").string()),
              test::Scratch("a.b/march.act").string());
    EXPECT_EQ(test::Shell("find a.b | sort | tr '\\n' ' '"),
              "a.b a.b/march a.b/march.act a.b/march/accttemp.html a.b/march/admin.xml "
              "a.b/march/detail.xml ");
    EXPECT_EQ(ResultBase("C:\\results\\march.act"), "C:\\results\\march");
}

/// Answers every save dialog with one path (cancels when it is empty), and counts the dialogs.
class SavePrompt final : public FilePrompts {
public:
    explicit SavePrompt(std::string path) : answer(std::move(path)) {}
    std::optional<std::string> SaveFile(std::string_view, std::string_view) override
    {
        ++asked;
        return answer.empty() ? std::nullopt : std::optional(answer);
    }
    std::optional<std::string> OpenFile(std::string_view) override { return std::nullopt; }
    std::string answer;
    int asked = 0;
};

TEST_F(ReportControlTest, AResultIsKeptWholeOrNotAtAll)
{
    const auto listing = [] { return test::Shell("find kept reports | sort | tr '\\n' ' '"); };
    platform::CreateFolders(test::Scratch("kept").string());
    SavePrompt prompt(test::Scratch("kept/result1.act").string());
    ReportControl control(&prompt);

    // Nothing exported yet, then an export that failed: the operator is told, and nothing is
    // asked or written.
    const std::string empty = listing();
    control.SaveAsData();
    EXPECT_EQ(control.LastSaved(), "");
    control.SetDB("");
    control.SaveData();
    EXPECT_EQ(control.ExportFailure(), msg::ReportNoDatabase.wording);
    control.SaveAsData();
    EXPECT_EQ(control.LastSaved(), "");
    EXPECT_EQ(prompt.asked, 0);
    EXPECT_THAT(boxes.Texts(), testing::ElementsAre(msg::ReportNothingToKeep.wording,
                                                    msg::ReportNoDatabase.wording,
                                                    msg::ReportNothingToKeep.wording));
    EXPECT_EQ(listing(), empty);

    // A file that cannot move puts back the ones moved before it and writes no marker.
    Query(control, "none", "", "");
    control.SaveData();
    const std::string exported = Sums("accttemp.html admin.xml detail.xml");
    platform::CreateFolders(test::Scratch("kept/result1/detail.xml/x").string());
    const std::string before = listing();
    EXPECT_THROW((void)control.SaveAsDataTo(test::Scratch("kept/result1.act").string()),
                 platform::Error);
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(Sums("accttemp.html admin.xml detail.xml"), exported);
    // A marker that cannot be written, after every file moved: they move back, and the folder
    // made for them goes.
    platform::CreateFolders(test::Scratch("kept/result2.act").string());
    const std::string withFolder = listing();
    EXPECT_THROW((void)control.SaveAsDataTo(test::Scratch("kept/result2.act").string()),
                 platform::Error);
    EXPECT_EQ(listing(), withFolder);
    EXPECT_EQ(Sums("accttemp.html admin.xml detail.xml"), exported);
    platform::RemoveTree(test::Scratch("kept/result2.act").string());

    // Kept once, the export is gone from the report folder: a second keep has nothing to keep.
    platform::RemoveTree(test::Scratch("kept/result1").string());
    control.SaveAsData();
    EXPECT_EQ(control.LastSaved(), test::Scratch("kept/result1.act").string());
    EXPECT_EQ(test::Shell("find kept -type f | sort | tr '\\n' ' '"),
              "kept/result1.act kept/result1/accttemp.html kept/result1/admin.xml "
              "kept/result1/detail.xml ");
    EXPECT_EQ(test::Shell("cd kept/result1 && sha256sum accttemp.html admin.xml detail.xml"),
              exported);
    control.SaveAsData();
    EXPECT_EQ(control.LastSaved(), "");

    // An export that failed after one that worked: the earlier files are not what the page shows.
    control.SaveData();
    control.SetDB("");
    control.SaveData();
    ASSERT_TRUE(platform::FileExists(test::Scratch("reports/detail.xml").string()));
    control.SaveAsData();
    EXPECT_EQ(control.LastSaved(), "");
    EXPECT_EQ(prompt.asked, 1);
}

TEST_F(ReportControlTest, AQuerySavedAsANameTakesTheFirstRecentSlotOnceItIsWritten)
{
    SavePrompt prompt(test::Scratch("q/march.qry").string());
    ReportControl control(&prompt);
    for (int slot = 0; slot < 5; ++slot)
        control.MRUQuery(std::string(1, static_cast<char>('A' + slot)), slot + 1);
    Query(control, "Company", "IS", "Acme");

    // A folder that does not exist: the file cannot be written, and the list does not offer it.
    EXPECT_THROW(control.SaveAsQuery(), platform::Error);
    EXPECT_EQ(control.LastSaved(), "");
    EXPECT_THAT(control.QueryMru(), testing::ElementsAre("A", "B", "C", "D", "E"));
    EXPECT_FALSE(platform::FileExists(test::Scratch("reports/MRUQuery.xml").string()));

    platform::CreateFolders(test::Scratch("q").string());
    control.SaveAsQuery();
    EXPECT_EQ(control.LastSaved(), prompt.answer);
    EXPECT_EQ(Xpath("q/march.qry", "string(//COMPARISON3)"), "Acme");
    // The slot is replaced, the others stay where they were.
    EXPECT_THAT(control.QueryMru(), testing::ElementsAre(prompt.answer, "B", "C", "D", "E"));
    EXPECT_EQ(Xpath("reports/MRUQuery.xml", "string(//MRU[1])"), prompt.answer);

    prompt.answer.clear();
    control.SaveAsQuery();
    EXPECT_EQ(control.LastSaved(), "");
}

TEST_F(ReportControlTest, RecentListsAndQueryFilesStayReadable)
{
    ReportControl control;
    for (int slot = 0; slot < 5; ++slot)
        control.MRUQuery(std::string(1, static_cast<char>('A' + slot)), slot + 1);
    control.MRUQuery("E", 0);
    EXPECT_THAT(control.QueryMru(), testing::ElementsAre("E", "A", "B", "C", "D"));
    control.MRUQuery("B", 0);
    EXPECT_THAT(control.QueryMru(), testing::ElementsAre("B", "E", "A", "C", "D"));
    control.MRUQuery("ignored", 7);
    EXPECT_THAT(control.QueryMru(), testing::ElementsAre("B", "E", "A", "C", "D"));

    control.MRUDB("R&D <db>.mdb", 0);
    Query(control, "Company", "IS", "R&D \"Big\" <Co>");
    control.SaveQuery(test::Scratch("q.qry").string());
    EXPECT_EQ(Xpath("reports/MRUDB.xml", "string(//MRU)"), "R&D <db>.mdb");
    EXPECT_EQ(Xpath("q.qry", "string(//COMPARISON3)"), "R&D \"Big\" <Co>");
    EXPECT_EQ(Xpath("q.qry", "count(//SELECT)"), "4");
    EXPECT_FALSE(control.TouchFile(""));
    EXPECT_FALSE(control.TouchFile(test::Scratch("q.qry").string()));
    EXPECT_TRUE(control.TouchFile(database));
}

/// Answers each open dialog with the next path, and cancels once they are used up.
class ScriptedPrompts final : public FilePrompts {
public:
    explicit ScriptedPrompts(std::vector<std::string> answers) : answers_(std::move(answers)) {}

    std::optional<std::string> SaveFile(std::string_view /*filter*/,
                                        std::string_view /*initialPath*/) override
    {
        return std::nullopt;
    }
    std::optional<std::string> OpenFile(std::string_view filter) override
    {
        filters.emplace_back(filter);
        if (next_ == answers_.size())
            return std::nullopt;
        return answers_[next_++];
    }

    std::vector<std::string> filters;

private:
    std::vector<std::string> answers_;
    std::size_t next_ = 0;
};

TEST_F(ReportControlTest, AChosenFileBecomesTheFirstOfItsOwnList)
{
    ScriptedPrompts prompts({"a.qry", "b.mdb", "c.mdb", "b.mdb"});
    ReportControl control(&prompts);
    EXPECT_TRUE(control.SelectQuery());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(control.SelectDB());
    EXPECT_FALSE(control.SelectDB());
    EXPECT_THAT(control.QueryMru(), testing::ElementsAre("a.qry", "", "", "", ""));
    EXPECT_THAT(control.DatabaseMru(), testing::ElementsAre("b.mdb", "c.mdb", "", "", ""));
    EXPECT_THAT(prompts.filters[0], HasSubstr("*.qry"));
    EXPECT_THAT(prompts.filters[1], HasSubstr("*.mdb"));
    EXPECT_EQ(Xpath("reports/MRUQuery.xml", "string(/YZO_QUERY_MRU/MRU)"), "a.qry");
    EXPECT_EQ(Xpath("reports/MRUDB.xml", "count(/YZO_DB_MRU/MRU)"), "2");
}

TEST_F(ReportControlTest, SummariesAgreeWithTheDatabase)
{
    ReportControl control;
    ASSERT_TRUE(control.WriteSummary(ledgerdb::reports::ReportKind::Weekly, database));
    EXPECT_EQ(Xpath("reports/Weekly.xml", "count(//Accounting)"), "5");
    EXPECT_EQ(Xpath("reports/Weekly.xml", "sum(//Total/Sets)"),
              test::Sql(database, "select sum(NumberOfSets) from SetAccounting"));
    ASSERT_TRUE(control.WriteSummary(ledgerdb::reports::ReportKind::Project, database));
    EXPECT_EQ(Xpath("reports/Project.xml", "count(//Accounting)"), "4");
    EXPECT_FALSE(control.WriteSummary(ledgerdb::reports::ReportKind::Company,
                                      test::Scratch("none.mdb").string()));
    EXPECT_FALSE(platform::FileExists(folder + "/Company.xml"));
}

TEST_F(ReportControlTest, WithoutAnInstalledFolderTheStationKeepsItsReports)
{
    // A first start: the installation has named no folder.
    platform::RegistryKey(platform::RegistryRoot::LocalMachine, platform::InstallerKey)
        .DeleteTree();
    ReportControl control;
    ASSERT_EQ(control.ReportFolder(), platform::ProgramFolder());
    Query(control, "none", "", "");
    EXPECT_EQ(control.SaveData(), 0);
    EXPECT_TRUE(control.DateCondition());
    EXPECT_THAT(boxes.Numbers(), testing::IsEmpty());
    const std::string detail = platform::JoinPath(platform::ProgramFolder(), "detail.xml");
    EXPECT_EQ(test::Shell("xmllint --xpath 'count(//det)' '" + detail + "'"), "40\n");
    EXPECT_TRUE(
        platform::FileExists(platform::JoinPath(platform::ProgramFolder(), "YzoDateTime.xml")));
    EXPECT_FALSE(platform::FileExists(folder + "/admin.xml"));
}

} // namespace
} // namespace controls::reportwriter
