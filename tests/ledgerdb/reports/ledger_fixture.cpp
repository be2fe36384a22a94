#include "ledger_fixture.h"

#include "ledgerdb/manager.h"
#include "platform/clock.h"

#include <fmt/format.h>

#include <iterator>
#include <stdexcept>

namespace test {

std::string MakeAccountingMonth(const std::string& path, int year, int month, int sets)
{
    const auto secondsAt = [&](int day, int hour, int minute) {
        const platform::SystemTime local{.year = static_cast<std::uint16_t>(year),
                                         .month = static_cast<std::uint16_t>(month),
                                         .day = static_cast<std::uint16_t>(day),
                                         .hour = static_cast<std::uint16_t>(hour),
                                         .minute = static_cast<std::uint16_t>(minute)};
        return platform::ToUnixSeconds(platform::FromLocal(local).value());
    };
    const std::int64_t monthEnd = secondsAt(28, 23, 0);
    ledgerdb::AccountingDbManager manager(path,
                                          [&] { return platform::FromUnixSeconds(monthEnd); });
    if (!manager.IsOpen())
        throw std::runtime_error("the fixture database cannot be made");

    for (int i = 0; i < sets; ++i) {
        ledgerdb::AccountingJobRecord& job = manager.job;
        job = {};
        job.DateTime = secondsAt(1 + i % 28, 8 + i % 10, i % 60);
        job.JobId = 100 + i;
        job.AccountId = 1 + i % 3;
        job.UserId = 7;
        job.UserName = i % 2 ? "Ada" : "Grace";
        job.Company = FixtureCompanies[static_cast<std::size_t>(i) % std::size(FixtureCompanies)];
        job.Project = fmt::format("Project {}", i % 4);
        job.PONumber = "PO \"7\", line 1\nline 2";
        job.JobName = fmt::format("Job {}", i);
        job.Comment = "C:\\JOBS\\A.PLT";
        job.Path = fmt::format("C:\\JOBS\\{}.JOB", i);
        job.AccountNumber = "A&B";
        job.SetKind(static_cast<ledgerdb::JobKind>(i % 3));
        job.PlotterType = i % 2 ? 0x8000 : 0x2;
        job.SetGUID = fmt::format("{{set-{}}}", i / 2);
        job.NumberOfSheets = 1 + i % 5;
        job.NumberOfSets = 1 + i % 2;
        job.TotalFolded = i % 3;
        job.Media = 1 + i % 9;
        job.PaperFormat = 10 + i % 5;
        job.SetSheetSize(36, 24 + i % 12);
        job.MediaUses[static_cast<std::size_t>(i) % job.MediaUses.size()].Prints = 1 + i % 5;
        job.MediaUses[0].LinearFeet = 2.5 + i;
        job.MediaUses[0].SqFeet = 6.25 + i;
        if (!manager.Add())
            throw std::runtime_error("the fixture database refused a set");
    }
    return path;
}

} // namespace test
