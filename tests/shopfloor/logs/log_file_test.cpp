#include "../../platform/child_process.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/text.h"
#include "records/printer_options.h"
#include "records/stored_image.h"
#include "shopfloor/logs/log_codec.h"
#include "shopfloor/logs/log_file.h"
#include "shopfloor/logs/log_report.h"
#include "shopfloor/settings/working_values.h"
#include "support/folders.h"
#include "support/full_disk.h"
#include "support/recording_sink.h"

#include <gmock/gmock.h>

namespace shopfloor::logs {
namespace {

using testing::ElementsAre;

constexpr std::size_t JobSize = 4779 + 2 + 861 + 256;
constexpr std::size_t SecondJob = 268 + JobSize;

std::string Path()
{
    return test::Scratch("log.MDB");
}

LogJobHeader Job(const std::string& project)
{
    LogJobHeader job;
    job.Project = project;
    job.FaxNumber = "555";
    job.Drawings.emplace_back().FilePath = "a.plt";
    return job;
}

/// The bytes of a log of the jobs A, B and C.
std::string ThreeJobs()
{
    platform::RemoveFile(Path());
    for (const char* project : {"A", "B", "C"})
        LogFile::AddJob(Path(), Job(project));
    return test::Slurp(Path());
}

std::string Projects()
{
    std::string projects;
    for (const LogJobHeader& job : LogFile::Load(Path()).jobs)
        projects += job.Project;
    return projects;
}

TEST(LogJobHeader, CountsSheetsAndAreas)
{
    using enum EntryKind;
    using records::Destination;
    const struct {
        EntryKind kind;
        bool ownCopies;
        Destination destination;
        std::uint32_t sheets, sets;
        double squareFeet, roundedFeet, roundedMetres;
    } cases[] = {
        {Printed, false, Destination::Marjel, 1, 3, 1.5625, 2, 1},
        {Printed, true, Destination::Marjel, 2, 1, 1.041667, 2, 1},
        {Delivered, true, Destination::None, 1, 1, 0.520833, 1, 1},
        {SystemPrinter, false, Destination::None, 1, 3, 1.575, 2, 1},
    };
    records::StoredImage drawing; // Without a resolution.
    drawing.PaperWidth = 4000;
    drawing.PaperHeight = 3000;
    drawing.Copies = 2;
    drawing.Visible = true;
    for (const auto& row : cases) {
        records::PrinterOptions options;
        options.UseCopiesField = row.ownCopies;
        LogJobHeader job{records::JobHeader()};
        job.Count({.drawings = {&drawing},
                   .sets = 3,
                   .kind = row.kind,
                   .pageWidth = 7.2,
                   .pageHeight = 10.5},
                  options, row.destination);
        EXPECT_NEAR(job.SquareFeet, row.squareFeet, 1e-6);
        EXPECT_EQ(std::tie(job.Sheets, job.Sets, job.RoundedSquareFeet, job.RoundedSquareMetres),
                  std::tie(row.sheets, row.sets, row.roundedFeet, row.roundedMetres));
        EXPECT_EQ(job.JobTime, 0);
    }
}

TEST(LogFile, ReadsOlderRecordsAndSavesThemInTheCurrentForm)
{
    std::string bytes = ThreeJobs();
    bytes.erase(SecondJob + 1076, 4779 - 1076).replace(SecondJob, 2, std::string("\0\5", 2));
    bytes[8] = 'h';
    test::WriteScratch("log.MDB", bytes);
    const LogFile log = LogFile::Load(Path());
    ASSERT_EQ(log.jobs.size(), 3u);
    EXPECT_EQ(log.jobs[0].FaxNumber, "555");
    EXPECT_EQ(log.jobs[1].FaxNumber, "");
    EXPECT_EQ(log.jobs[1].Drawings, Job("B").Drawings);

    EXPECT_FALSE(log.Save(Path(), {.Logging = true, .OdbcLogging = true}));
    EXPECT_EQ(test::Slurp(Path()), bytes);
    EXPECT_TRUE(log.Save(Path(), {.Logging = true}));
    EXPECT_EQ(test::Slurp(Path()).size(), 268 + 3 * JobSize);
    EXPECT_EQ(LogFile::Load(Path()).jobs, log.jobs);
    EXPECT_EQ(LogFile::Load(Path()).headerBlock[0], 'h');
}

TEST(LogFile, OfADamagedLogTheWholeJobsAreReadAndNothingIsOverwritten)
{
    const std::string whole = ThreeJobs();
    const auto spoiled = [&](std::size_t at) { return std::string(whole).replace(at, 1, "?"); };
    const std::tuple<std::string, std::string, std::uint32_t> cases[] = {
        {whole.substr(0, SecondJob + 100), "A", 60087},
        {spoiled(SecondJob), "A", 60087},
        {spoiled(SecondJob + 4781), "A", 60087},
        {spoiled(0), "", 60084},
        {spoiled(5), "", 60084},
        {"", "", 60084},
    };
    for (const auto& [bytes, projects, message] : cases) {
        test::WriteScratch("log.MDB", bytes);
        const test::RecordingSink sink;
        EXPECT_EQ(Projects(), projects);
        EXPECT_THAT(sink.Numbers(), ElementsAre(message));
        EXPECT_THROW(LogFile::AddJob(Path(), Job("D")), platform::Error);
        EXPECT_EQ(test::Slurp(Path()), bytes);
    }
}

TEST(LogFile, GoesOnAfterAnInterruptedWriter)
{
    ThreeJobs();
    {
        const test::FullDisk full(268 + 3 * JobSize + 1000);
        EXPECT_THROW(LogFile::AddJob(Path(), Job("X")), platform::Error);
    }
    EXPECT_EQ(Projects(), "ABC");
    LogFile::AddJob(Path(), Job("D"));
    platform::AppendToFile(Path(), platform::AsText(Encode(Job("E")))); // Written, not counted.
    LogFile::AddJob(Path(), Job("F"));
    EXPECT_EQ(Projects(), "ABCDEF");
}

TEST(LogFile, TwoProcessesAppendAtOnce)
{
    const auto append = [] {
        for (int i = 0; i < 20; ++i)
            LogFile::AddJob(Path(), Job("A"));
    };
    test::ChildProcess other(append);
    append();
    ASSERT_TRUE(other.Succeeds());
    EXPECT_EQ(Projects(), std::string(40, 'A'));
}

} // namespace
} // namespace shopfloor::logs
