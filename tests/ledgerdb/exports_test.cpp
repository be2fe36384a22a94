#include "ledgerdb/client/accounting_records.h"
#include "ledgerdb/client/entry_points.h"
#include "ledgerdb/tables.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "support/sqlite.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace ledgerdb {
namespace {

using records::Media;

class Exports : public testing::Test {
protected:
    void SetUp() override
    {
        SetDatabaseName(test::Scratch().c_str());
        ledger = EntryPoints::Load().value();
        file = ledger.DatabaseName();
    }

    void TearDown() override
    {
        DelMDBSet();
        DelPqzSet();
        DelPqzDB();
    }

    std::string Select(std::string_view columns) const
    {
        return test::Sql(file, fmt::format("select {} from {}", columns, JoinedTables));
    }

    int Collect(const platform::Bytes& sheet, JobKind kind, bool perSheet = true) const
    {
        auto* collector = ledger.StartCollect(perSheet, 1, 1, 1, static_cast<int>(kind));
        const int result = ledger.CollectIt(collector, sheet.data());
        ledger.StopCollect(collector);
        return result;
    }

    int Finish(const records::ODBC_STOP& set) const
    {
        auto* collector = ledger.StartCollect(0, 1, 1, set.PassesCompleted, set.RecordType);
        const int result = ledger.AddSet(collector, records::Encode(set).data());
        ledger.StopCollect(collector);
        return result;
    }

    /// Sheets of one job, all in the same second.
    void StoreSheets(std::initializer_list<const char*> names)
    {
        NewPqzDB("");
        AccountingJobRecord job;
        job.DateTime = now;
        job.JobId = 9;
        job.UserName = "Ada";
        job.Company = "Acme";
        job.SquareFeet = 6;
        job.PlotterType = 0x8000;
        for (const char* name : names) {
            job.JobName = name;
            job.Path = std::string("/jobs/") + name;
            ASSERT_TRUE(AddPqzDB(&job, nullptr));
        }
    }

    EntryPoints ledger;
    std::string file;
    std::int64_t now = platform::ToUnixSeconds(platform::Now());
};

platform::Bytes RawSheet(double width, double length, double scale, int media, int resolution)
{
    platform::ByteWriter raw;
    raw.Seek(16).F64(width).F64(length).Seek(48).I32(2);
    raw.Seek(88).F64(scale).I32(media).I32(resolution).Seek(444).Put("Acme");
    return raw.Seek(3600).Release();
}

TEST_F(Exports, AreAllThereAndSafeBeforeAnythingExists)
{
    EXPECT_EQ(test::Shell("nm -D --defined-only '" + test::BinaryPath("libLedgerDb.so").string() +
                          "' | grep -c ' T [A-Z]'"),
              "62\n");
    const AccountingJobRecord job;
    EXPECT_FALSE(DbIsValid() || AddPqzDB(&job, nullptr) || SetDateTimePqzDB() || FieldsMDB());
    EXPECT_TRUE(IsBOFMDB() && IsEOFPqz());
    EXPECT_EQ(GetFieldTypePqz(0), -1);
    EXPECT_STREQ(FilenameMDB(), "");

    char cut[10];
    int length = sizeof cut;
    GetDatabaseName(cut, &length);
    EXPECT_EQ(length, 9);
    EXPECT_EQ(cut, file.substr(0, 9));
}

TEST_F(Exports, CollectPrintedSheets)
{
    EXPECT_TRUE(Collect(RawSheet(36, 24, 0.9995, 0, 0), JobKind::Print));
    EXPECT_TRUE(Collect(RawSheet(8.5, 11, 0.5, 2, 0), JobKind::Copy, false));
    EXPECT_TRUE(Collect(RawSheet(1, 1, 1, 0, 0), JobKind::Print, false)); // Not stored.
    EXPECT_FALSE(Collect(RawSheet(1, 1, 1, 0, 0), JobKind::None));
    EXPECT_EQ(Select("round(Meters, 6), round(SquareFeet, 3), WidthMM, SetAccounting.PlotterType, "
                     "PaperPrints, PolyesterPrints, TotalReduced, TotalPunched, Type, Company"),
              "0.557418|6.0|914.4|128|1|0|0|1|0|Acme\n0.060322|0.649|215.9|128|0|1|1|1|1|Acme");
}

TEST_F(Exports, CollectScans)
{
    EXPECT_TRUE(Collect(RawSheet(4000, 3000, 0, 0, 400), JobKind::Scan, false));
    EXPECT_TRUE(Collect(RawSheet(4000, 3000, 0, 0, 0), JobKind::Scan, false));
    EXPECT_EQ(
        Select("ScanResolution, ScanWidth, LinearFeetBond, round(SqFeetBond, 6), NumberOfSets"),
        "4|4000|0.625|0.520833|1\n0|4000|0.0|0.0|1");
}

TEST_F(Exports, CollectSetsOfEveryMedium)
{
    records::ODBC_STOP set;
    EXPECT_TRUE(Finish(set)); // Has no sheets.
    set.Totals.Sheets = 4;
    set.Totals.Sets = 3;
    set.Totals.LinearMetres[Media::Vellum] = 2;
    set.Totals.SquareMetres[Media::Vellum] = 1;
    set.Totals.SquareFeet[Media::FilmHeavy] = 7;
    set.Comment = "Reprint";
    EXPECT_TRUE(Finish(set));
    EXPECT_EQ(Select("NumberOfSheets, NumberOfSets, LengthMM, WidthMM, SqFeetFilmheavy, Reason"),
              "4|3|2000.0|500.0|7.0|1");
}

TEST_F(Exports, NothingSucceedsWithoutADatabase)
{
    test::WriteScratch(std::filesystem::path(file).filename().string(), std::string(600, 'x'));
    EXPECT_TRUE(NewPqzDB(""));
    EXPECT_FALSE(DbIsValid());
    EXPECT_FALSE(Collect(RawSheet(36, 24, 1, 0, 0), JobKind::Print));
    EXPECT_FALSE(Finish({}));
}

TEST_F(Exports, ATemplateIsOverlaidAndTakesItsControllerEntries)
{
    NewPqzDB("");
    AccountingJobRecord set;
    set.SetGUID = "o'set";
    set.Company = "Acme";
    set.Project = "Pier";
    set.NumberOfSets = 2;
    set.Copies = 5;
    ASSERT_TRUE(AddPqzDB(&set, nullptr));

    AccountingSetRecord waiting;
    waiting.RecordType = 1;
    waiting.AccountId = std::string(200, ' ') + "O'SET";
    EXPECT_TRUE(AddZKPPqzDB(&waiting));
    EXPECT_FALSE(AddZKPPqzDB(&waiting));
    AccountingSetRecord stranger = waiting;
    stranger.RecordNumber = 1;
    stranger.AccountId = "o'set";
    EXPECT_TRUE(AddZKPPqzDB(&stranger));

    AccountingJobRecord update;
    update.SetGUID = set.SetGUID;
    update.MachineId = 4;
    update.Project = "Quay";
    update.NumberOfSets = 9;
    AccountingSetRecord entry = stranger;
    entry.RecordNumber = 2;
    EXPECT_TRUE(UpdateInsertPqzDB(&update, &entry));
    EXPECT_EQ(entry.ForeignKey, 2);
    const char* columns = "MachineId, Company, Project, NumberOfSets, Copies";
    EXPECT_EQ(Select(columns), "0|Acme|Pier|2|5\n4|Acme|Quay|2|0");
    EXPECT_EQ(test::Sql(file, "select group_concat(ForeignKey) from ZKPLog not indexed"), "2,0,2");

    EXPECT_TRUE(DeleteSetTemplatePqzDB(&set));
    EXPECT_FALSE(UpdateInsertPqzDB(&update, nullptr));
    EXPECT_EQ(Select(columns), "4|Acme|Quay|2|0\n4| |Quay|9|0");

    AddPqzDB(&set, nullptr);
    AddPqzDB(&set, nullptr);
    EXPECT_FALSE(DeleteSetTemplatePqzDB(&set));
}

TEST_F(Exports, TheGenericSetHasOneRowForEachSheet)
{
    StoreSheets({"a", "b", "c"});
    test::Sql(file, "delete from ExtendedAccounting where [Key] = 3");
    NewMDBSet();
    SetFilenameMDB(file.c_str());
    OpenMDB();
    EXPECT_FALSE(DbIsValid());
    EXPECT_EQ(FieldsMDB(), 57);
    EXPECT_EQ(GetFieldTypeMDB(0), 4);
    EXPECT_EQ(GetFieldTypeMDB(1), 8);
    char text[FormattedDateSize];
    GetFieldNameMDB(33, text, sizeof text);
    EXPECT_STREQ(text, "ExtendedAccounting.JobId");
    FormatDateExtMDB("%F %T", text);
    EXPECT_EQ(text, test::Sql(file, "select max(DateTime) from ExtendedAccounting"));

    EXPECT_EQ(GetRecordCountMDB(), 1);
    std::string rows;
    for (GenericRow row; !IsEOFMDB(); MoveNextMDB()) {
        GetMDBData(&row);
        rows += fmt::format("{} {} {} {};", row.JobName, row.Filename, row.PlotterType,
                            ExtendedDataMDB());
    }
    EXPECT_EQ(rows, "a /jobs/a 32768 0;b /jobs/b 32768 0;c  0 1;");
    EXPECT_EQ(GetRecordCountMDB(), 3);
}

TEST_F(Exports, TheJoinedSetIsSortedFilteredAndDeletedFrom)
{
    StoreSheets({"a", "B", "c", "d"});
    NewPqzSet();
    SetFilenamePqz(file.c_str());
    OpenPqz();
    EXPECT_EQ(FieldsPqz(), 137);
    ReQueryPqz("JobName DESC", 0);
    FilterPqz("[JobName] <> 'D'", 1);
    MovePqz(1);
    JoinedRow row;
    GetPqzData(&row);
    EXPECT_EQ(std::tie(row.Key, row.JobName, row.Company, row.InformationUserName, row.Path,
                       row.DateTime, row.SquareFeet),
              std::tuple(2, "B", "Acme", "Ada", "/jobs/", now, 6));

    DeletePqz();
    DeletePqz(); // There is no current row now.
    MoveNextPqz();
    GetPqzData(&row);
    EXPECT_EQ(row.JobName, "a");

    FilterPqz("1); DELETE FROM SetAccounting; --", 1);
    EXPECT_FALSE(IsOpenPqz());
    for (const Table table : JobTables)
        EXPECT_EQ(test::Sql(file, "select [Key] from " + NameOf(table) + " order by 1"), "1\n3\n4");
}

} // namespace
} // namespace ledgerdb
