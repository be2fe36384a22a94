// The accounting screens on a month of 20,000 sets: filling the accounting view and its text
// export against sqlite3 printing the same join as CSV, a custom query against its hand-written
// sqlite3 query, and the report control's export on ten times the groups and keys.
#include "controls/reportwriter/report_control.h"
#include "ledgerdb/manager.h"
#include "ledgerdb/reports/accounting_view.h"
#include "ledgerdb/reports/column_captions.h"
#include "ledgerdb/reports/custom_query.h"
#include "ledgerdb/reports/report_writer.h"
#include "ledgerdb/rows.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/registry.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <map>

namespace {

namespace reports = ledgerdb::reports;

constexpr int MonthSets = 20'000;
const std::string JoinSql = "SELECT DISTINCT * FROM SetAccounting, AccountingInformation WHERE "
                            "SetAccounting.\"Key\" = AccountingInformation.\"Key\" ORDER BY "
                            "SetAccounting.\"Key\"";

const platform::TemporaryPath& Folder()
{
    static const platform::TemporaryPath folder = platform::TemporaryPath::NewFolder();
    return folder;
}

/// A month of `sets` sets in `groups` account groups, stored as the accounting writer stores them.
std::string Month(int sets, int groups)
{
    static std::map<std::pair<int, int>, std::string> made;
    std::string& path = made[{sets, groups}];
    if (!path.empty())
        return path;
    path = platform::JoinPath(Folder().Path(), fmt::format("{}-{}.MDB", sets, groups));
    ledgerdb::Database database(path, ledgerdb::Database::IfMissing::Create);
    ledgerdb::PrepareTables(database);
    const std::int64_t start = 1'109'635'200; // 1 March 2005
    database.Write([&] {
        for (int i = 0; i < sets; ++i) {
            ledgerdb::AccountingJobRecord job;
            job.JobId = i;
            job.DateTime = start + static_cast<std::int64_t>(i) * 2'600'000 / sets * 1;
            job.Company = fmt::format("Company \"{}\" & Sons", i % groups);
            job.Project = fmt::format("Project {}", i % 7);
            job.UserName = "Grace";
            job.AccountNumber = "A&B";
            job.Comment = "C:\\JOBS\\A.PLT";
            job.NumberOfSheets = 1 + i % 5;
            job.NumberOfSets = 1 + i % 2;
            job.Use(records::Media::Bond).AddSheets(36, 24 + i % 12);
            ledgerdb::InsertJob(database, job);
        }
    });
    return path;
}

void Sqlite(benchmark::State& state, const std::string& sql)
{
    const std::string path = Month(MonthSets, 20);
    const std::string command =
        fmt::format("sqlite3 -csv -header '{}' '{}' > '{}/peer.csv'", path, sql, Folder().Path());
    for ([[maybe_unused]] auto iteration : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("sqlite3 failed");
    }
}

void SqliteJoin(benchmark::State& state)
{
    Sqlite(state, JoinSql);
}

void FillView(benchmark::State& state)
{
    const std::string path = Month(MonthSets, 20);
    const std::string grid = "$$ROWS\n$$FORMATSTRING\n$$DATA\n$$DATEFEILDS\n$$PAGEID\n";
    const reports::PaperNames papers;
    for ([[maybe_unused]] auto iteration : state) {
        ledgerdb::Database database = reports::OpenForReading(path);
        const ledgerdb::QueryResult rows =
            reports::AccountingRows(database, reports::ViewKind::SetsWithJobs);
        platform::ReplaceFile(
            platform::JoinPath(Folder().Path(), "grid.html"),
            reports::FillGridPage(grid, rows, {reports::Captions(), papers, "Sets"}));
    }
}

void TextExport(benchmark::State& state)
{
    const std::string path = Month(MonthSets, 20);
    const reports::PaperNames papers;
    for ([[maybe_unused]] auto iteration : state) {
        ledgerdb::Database database = reports::OpenForReading(path);
        const ledgerdb::QueryResult rows =
            reports::AccountingRows(database, reports::ViewKind::SetsWithJobs);
        platform::ReplaceFile(platform::JoinPath(Folder().Path(), "export.csv"),
                              reports::DelimitedText(rows, state.range(0) ? ',' : '\t', papers));
    }
}

void CustomQuery(benchmark::State& state)
{
    const std::string path = Month(MonthSets, 20);
    reports::CustomQuery query;
    query.name = "March";
    query.fixedDatabase = true;
    query.databasePath = path;
    query.joinIndex = 0;
    for (const char* column : {"SetAccounting.Key", "Company", "Project", "NumberOfSheets"})
        query.selectedFields.push_back(reports::Captions().Caption(column));
    query.sortField = reports::Captions().Caption("Company");
    query.compareField = reports::Captions().Caption("Project");
    query.compareOperator = reports::OperatorWord("<>");
    query.compareValue = "Project 3";
    const reports::PaperNames papers;
    for ([[maybe_unused]] auto iteration : state) {
        ledgerdb::Database database = reports::OpenForReading(path);
        platform::ReplaceFile(
            platform::JoinPath(Folder().Path(), "query.html"),
            reports::QueryPage(query, reports::RunQuery(query, database, papers)));
    }
}

void SqliteQuery(benchmark::State& state)
{
    Sqlite(state, "SELECT DISTINCT SetAccounting.Key, Company, Project, NumberOfSheets FROM "
                  "SetAccounting, AccountingInformation WHERE SetAccounting.Key = "
                  "AccountingInformation.Key AND Project <> \"Project 3\" ORDER BY Company");
}

/// The report control's export of every group; ten times the sets give ten times the groups.
void SaveData(benchmark::State& state)
{
    const int sets = static_cast<int>(state.range(0));
    const std::string path = Month(sets, sets / 10);
    const std::string reportFolder = platform::JoinPath(Folder().Path(), "reports");
    platform::CreateFolders(reportFolder);
    platform::ReplaceFile(platform::JoinPath(reportFolder, "accttemp1.txt"), "<html><table>");
    platform::RegistryKey(platform::RegistryRoot::LocalMachine, platform::InstallerKey)
        .WriteString("DefaultDir", reportFolder);
    controls::reportwriter::ReportControl control;
    control.SetDB(path);
    control.SetTable("SetAccounting");
    for (const char* field : {"Key", "Company", "Project", "NumberOfSheets"})
        control.SetSelect(field);
    control.SetWhere("none", "", "");
    for ([[maybe_unused]] auto iteration : state)
        control.SaveData();
}

BENCHMARK(SqliteJoin)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FillView)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TextExport)->Arg(0)->Arg(1)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SqliteQuery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CustomQuery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveData)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
