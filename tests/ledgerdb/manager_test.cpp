#include "../platform/child_process.h"
#include "ledgerdb/manager.h"
#include "ledgerdb/rows.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "support/full_disk.h"
#include "support/recording_sink.h"
#include "support/sqlite.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace ledgerdb {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::string File()
{
    return test::Scratch("accounts.MDB");
}

std::string Sql(std::string_view statements)
{
    return test::Sql(File(), statements);
}

platform::TimePoint Noon(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    return platform::FromLocal({year, month, 0, day, 12}).value();
}

bool Add(AccountingDbManager& manager, int jobId, std::int64_t time = 0)
{
    manager.job = {};
    manager.job.JobId = jobId;
    manager.job.DateTime = time;
    return manager.Add();
}

TEST(Period, NamesItsFile)
{
    const auto week = [](std::uint16_t year, std::uint16_t month, std::uint16_t day) {
        return PeriodFileName(Period::Week, platform::FromUtc({year, month, 0, day}).value());
    };
    EXPECT_EQ(PeriodFileName(Period::Month, Noon(2005, 3, 15)), "3-2005.MDB");
    EXPECT_EQ(week(2005, 1, 6), "2005-01.MDB");
    EXPECT_EQ(week(2005, 1, 7), "2005-02.MDB");
    EXPECT_EQ(week(2004, 12, 31), "2004-53.MDB");

    using platform::RegistryRoot;
    platform::RegistryKey(RegistryRoot::CurrentUser, R"(Software\Wuq\WZX\Plovidesk\Config)")
        .WriteDword("ODBCWeekly", 1);
    platform::RegistryKey(RegistryRoot::LocalMachine, R"(SOFTWARE\Varnlow\Sarnet\Install)")
        .WriteString("DefaultDir", "/books");
    EXPECT_THAT(CurrentPeriodFile(), testing::MatchesRegex("/books/[0-9]{4}-[0-9]{2}.MDB"));
}

TEST(Manager, MakesTheTablesAndAddsWhatAnOlderFileLacks)
{
    const auto columns = [](std::string_view table, std::string_view numbers) {
        return Sql(
            fmt::format("select count(*), group_concat(iif(cid + 1 in ({}), name, null), ' ') "
                        "from pragma_table_info('{}')",
                        numbers, table));
    };
    const char* indexes = "select count(*) from sqlite_master where type = 'index'";
    {
        AccountingDbManager manager(File());
        ASSERT_TRUE(Add(manager, 7));
    }
    EXPECT_EQ(columns("AccountingInformation", "2, 18, 22, 32, 33, 44"),
              "44|DateTime PolyesterPrints ScanResolution JobType TranslucentPrints "
              "BondheavyspecialClicks");
    EXPECT_EQ(columns("ExtendedAccounting", "8, 13"), "13|Filename LengthMM");
    EXPECT_EQ(columns("SetAccounting", "19, 21, 29, 34, 37, 57, 66, 80"),
              "80|LinearFeetVellum SqFeetBond SqMetersMylar SqFeetTranslucent LinearFeetBondheavy "
              "PlotterType DeliveryAddr1 SetGUID");
    EXPECT_EQ(columns("ZKPLog", "12, 29, 36, 52"),
              "56|ReceiveDateYear ProcessType DeliveryTimeSeconds ForeignKey");
    EXPECT_EQ(Sql(indexes), "7");

    Sql("drop index IX_SetAccounting_SetGUID; alter table SetAccounting drop SetGUID;"
        "alter table SetAccounting drop Company; alter table SetAccounting add Foreman;"
        "drop table ZKPLog");
    EXPECT_TRUE(AccountingDbManager(File()).IsOpen());
    EXPECT_EQ(columns("SetAccounting", "79, 80, 81"), "81|Foreman Company SetGUID");
    EXPECT_EQ(Sql(indexes), "7");
    EXPECT_EQ(Sql("select JobId from SetAccounting"), "7");
}

TEST(Manager, LeavesAForeignFileAlone)
{
    for (const std::string& content : {std::string("x"), std::string(5000, 'x')}) {
        test::WriteScratch("accounts.MDB", content);
        const test::RecordingSink sink;
        AccountingDbManager manager(File());
        EXPECT_FALSE(Add(manager, 1));
        ASSERT_EQ(sink.Boxes().size(), 1u);
        EXPECT_EQ(sink.Boxes()[0].caption, "Error #26");
        EXPECT_EQ(test::Slurp(File()), content);
    }
}

TEST(Manager, StoresTextsByTheRule)
{
    AccountingDbManager manager(File());
    manager.job.Company = std::string(41, 'c');
    manager.job.Project = std::string(39, 'p') + "é";
    manager.job.Comment = std::string(60, 'm');
    manager.job.PONumber = "'); drop table ZKPLog; --";
    for (const char* path : {R"(C:\JOBS\A.PLT)", "/jobs/a.plt", "a.plt"}) {
        manager.job.Path = path;
        ASSERT_TRUE(manager.Add());
    }
    EXPECT_EQ(
        Sql("select distinct length(Company), length(Project), length(Comment), "
            "quote(Billing), quote(Destination), quote(DateTime), PONumber from SetAccounting"),
        "39|40|39|' '|NULL|NULL|'); drop table ZKPLog; --");
    EXPECT_EQ(Sql("select Path, Filename from SetAccounting join ExtendedAccounting using ([Key])"),
              "C:\\JOBS\\|C:\\JOBS\\A.PLT\n/jobs/|/jobs/a.plt\n|a.plt");
}

TEST(Manager, GivesTheThreeRowsOneUnusedKeyAfterTheTablesDrifted)
{
    AccountingDbManager manager(File());
    Sql("insert into ExtendedAccounting ([Key]) values (40); delete from ExtendedAccounting;"
        "insert into SetAccounting (JobId) values (1)");
    ASSERT_TRUE(Add(manager, 5));
    EXPECT_EQ(Sql(fmt::format("select SetAccounting.[Key] from {}", JoinedTables)), "41");
}

TEST(Manager, TakesARecordOfAnEarlierPeriodOnlyFromTheCutOffDateOn)
{
    const auto seconds = [](auto... day) { return platform::ToUnixSeconds(Noon(day...)); };
    const auto march = [] { return Noon(2005, 3, 15); };
    {
        AccountingDbManager manager(File(), march);
        EXPECT_FALSE(Add(manager, 1, seconds(2005, 2, 20)));
        EXPECT_THAT(test::Slurp(platform::LogPath()), HasSubstr("earlier period: job 1"));
        EXPECT_TRUE(Add(manager, 2, seconds(2004, 12, 20)));
    }
    {
        AccountingDbManager february(File(), [] { return Noon(2005, 2, 15); });
        february.log.RecordType = 1;
        ASSERT_TRUE(Add(february, 3, seconds(2005, 2, 15)));
    }
    EXPECT_EQ(test::Shell("python3 -c \"import struct; "
                          "print(struct.unpack('<id', open('date.dat', 'rb').read()))\""),
              "(0, 38398.5)\n");

    AccountingDbManager manager(File(), march);
    EXPECT_FALSE(Add(manager, 4, seconds(2005, 2, 14)));
    EXPECT_TRUE(Add(manager, 5, seconds(2005, 2, 15)));
    EXPECT_EQ(Sql("select JobId, DateTime from SetAccounting"),
              "2|2004-12-20 12:00:00\n3|2005-02-15 12:00:00\n5|2005-02-15 12:00:00");
    EXPECT_EQ(Sql("select ForeignKey, quote(ProcessType) from ZKPLog"), "2|NULL");
}

TEST(Manager, AFailedWriteIsReportedAndLoggedAndLeavesNoRow)
{
    AccountingDbManager manager(File());
    const test::RecordingSink sink;
    {
        const test::FullDisk full(2000);
        EXPECT_FALSE(Add(manager, 1));
    }
    Sql("create trigger refuse before insert on SetAccounting when new.JobId = 2 "
        "begin select raise(abort, 'no'); end");
    EXPECT_FALSE(Add(manager, 2));
    EXPECT_TRUE(Add(manager, 3));
    EXPECT_EQ(sink.Boxes().size(), 2u);
    EXPECT_THAT(test::Slurp(platform::LogPath()), HasSubstr("writing failed: job 2"));
    EXPECT_EQ(Sql("select JobId from AccountingInformation"), "3");
}

TEST(Manager, WritersAtOnceLoseNothingAndAKilledOneLeavesNoHalfRecord)
{
    const auto writeFrom = [](int first) {
        for (int jobId = first; jobId < first + 10; ++jobId) {
            AccountingDbManager manager(File());
            EXPECT_TRUE(Add(manager, jobId));
        }
    };
    test::ChildProcess steady([&] { writeFrom(100); });
    test::ChildProcess doomed([&] {
        writeFrom(200);
        Database database(File());
        // With so small a cache, the unfinished transaction reaches the file itself.
        database.Execute("PRAGMA cache_size = 1");
        database.Write([&] {
            for (int i = 0; i < 30; ++i) {
                AccountingJobRecord unfinished;
                InsertJob(database, unfinished);
            }
            test::ChildProcess::Freeze();
        });
    });
    ASSERT_TRUE(doomed.WaitUntilFrozen());
    doomed.Kill();
    writeFrom(300);
    ASSERT_TRUE(steady.Succeeds());

    EXPECT_EQ(
        Sql("pragma integrity_check; select count(*) from SetAccounting;"
            "select count(*) from AccountingInformation; select count(*) from ExtendedAccounting;"
            "select count(distinct JobId) from SetAccounting join AccountingInformation using "
            "([Key], JobId) join ExtendedAccounting using ([Key], JobId)"),
        "ok\n30\n30\n30\n30");
}

TEST(Database, GivesTypedColumnsAndRunsOnlyOneReadingStatement)
{
    AccountingDbManager manager(File());
    manager.job.Company = "Acme";
    manager.job.DateTime = manager.Now();
    manager.job.Copies = 3;
    ASSERT_TRUE(manager.Add());

    Database database(File());
    const QueryResult result = database.Select(
        fmt::format("SELECT SetAccounting.DateTime, ExtendedAccounting.DateTime, Company, Copies, "
                    "sum(Meters) AS Area FROM {} WHERE Company = ?",
                    JoinedTables),
        {"ACME"});
    EXPECT_THAT(result.columns, ElementsAre(Column{"SetAccounting.DateTime", ColumnType::Date},
                                            Column{"ExtendedAccounting.DateTime", ColumnType::Date},
                                            Column{"Company", ColumnType::Text, 40},
                                            Column{"Copies", ColumnType::Integer},
                                            Column{"Area", ColumnType::Double}));
    EXPECT_EQ(SecondsOf(result.rows.at(0)[0]), manager.job.DateTime);
    EXPECT_TRUE(result.rows[0][result.IndexOf("copies").value()] == Value(std::int16_t{3}));

    for (const char* sql : {"DELETE FROM SetAccounting", "SELECT 1; DELETE FROM SetAccounting",
                            "ATTACH 'other' AS other", "PRAGMA journal_mode = WAL", "BEGIN", ""})
        EXPECT_THROW((void)database.Select(sql), DatabaseError) << sql;
}

} // namespace
} // namespace ledgerdb
