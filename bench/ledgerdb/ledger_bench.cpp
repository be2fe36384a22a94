// Storing one record as the print engine does it (open, store, close), by how many the month's
// file already has. The 10,000th must cost no more than twice the 100th.
#include "ledgerdb/manager.h"
#include "ledgerdb/rows.h"
#include "platform/file.h"
#include "platform/guid.h"
#include "platform/paths.h"

#include <benchmark/benchmark.h>

namespace {

ledgerdb::AccountingJobRecord SampleRecord(int jobId)
{
    ledgerdb::AccountingJobRecord job;
    job.JobId = jobId;
    job.DateTime = platform::ToUnixSeconds(platform::Now());
    job.SetGUID = platform::Guid::Generate().ToString();
    job.Company = "Harbour Engineering";
    job.Path = R"(C:\JOBS\PIER\DECK.PLT)";
    job.Use(records::Media::Bond).AddSheets(36, 24);
    return job;
}

void StoreRecordNumber(benchmark::State& state)
{
    const auto folder = platform::TemporaryPath::NewFolder();
    const std::string path = platform::JoinPath(folder.Path(), "month.MDB");
    int jobId = 0;
    ledgerdb::Database database(path, ledgerdb::Database::IfMissing::Create);
    ledgerdb::PrepareTables(database);
    database.Write([&] {
        while (++jobId < state.range(0)) {
            auto job = SampleRecord(jobId);
            ledgerdb::InsertJob(database, job);
        }
    });

    for ([[maybe_unused]] auto iteration : state) {
        ledgerdb::AccountingDbManager manager(path);
        manager.job = SampleRecord(jobId++);
        if (!manager.Add())
            state.SkipWithError("The record was not stored.");
    }
}

BENCHMARK(StoreRecordNumber)
    ->Arg(100)
    ->Arg(10'000)
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
