#include "platform/error.h"
#include "platform/files.h"
#include "records/stored_image.h"
#include "shopfloor/jobs/job_file.h"
#include "shopfloor/logs/log_document.h"
#include "shopfloor/settings/working_values.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/shell.h"

#include <gmock/gmock.h>

namespace shopfloor::logs {
namespace {

const LogValues JobLogOn{.Logging = true};

LogJobHeader Job(const std::string& project)
{
    LogJobHeader job;
    job.Project = project;
    job.Drawings.emplace_back().FilePath = "a.plt";
    return job;
}

std::string Path()
{
    return test::Scratch("4-2005.MDB").string();
}

/// The projects, as an independent reader of the file sees them.
std::string ProjectsOnFile()
{
    const std::string listing = test::Shell(
        "python3 '" + test::SourcePath("tests/shopfloor/logs/list_job_log.py").string() +
        "' 4-2005.MDB | grep -v '^a.plt' | cut -d'|' -f1 | tr -d '\\n'");
    return listing;
}

TEST(LogDocument, SavesWhatWasLoggedMeanwhileAndNotWhatWasDeleted)
{
    for (const char* project : {"A", "B", "C"})
        LogFile::AddJob(Path(), Job(project));
    LogDocument document = LogDocument::Open(Path());
    ASSERT_TRUE(document.IsWhole());
    LogFile::AddJob(Path(), Job("D"));
    document.log.jobs.erase(document.log.jobs.begin() + 1);
    document.Save(JobLogOn);
    EXPECT_EQ(ProjectsOnFile(), "ACD");
    // A second save does not add D again.
    document.Save(JobLogOn);
    EXPECT_EQ(ProjectsOnFile(), "ACD");
}

TEST(LogDocument, NeverSavesOverWhatItCouldNotReadOrWhenTheLogIsOff)
{
    LogFile::AddJob(Path(), Job("A"));
    LogDocument kept = LogDocument::Open(Path());
    EXPECT_THROW(kept.Save(LogValues{.Logging = true, .OdbcLogging = true}), platform::Error);
    EXPECT_THROW(kept.Save(LogValues{}), platform::Error);

    std::string bytes = test::Slurp(Path());
    bytes.resize(bytes.size() - 300);
    test::WriteScratch("4-2005.MDB", bytes);
    test::WriteScratch("foreign.MDB", "SQLite format 3");
    for (const std::string& damaged : {Path(), test::Scratch("foreign.MDB").string()}) {
        const std::string before = test::Slurp(damaged);
        LogDocument document = LogDocument::Open(damaged);
        EXPECT_FALSE(document.IsWhole());
        EXPECT_THROW(document.Save(JobLogOn), platform::Error);
        EXPECT_EQ(test::Slurp(damaged), before);
    }
}

TEST(LogDocument, ExportsLinesThatCsvReadersSplitRight)
{
    LogFile log;
    LogJobHeader job = Job("say \"hi\", \\now");
    job.BillingAddress = "two\r\nlines";
    job.JobTime = 0;
    job.MediaCode = records::Media::ByName;
    job.FirstSetMedia.SetTail("Glossy");
    log.jobs = {job, Job("é")};
    const std::string text = ExportLogText(log, ',');
    EXPECT_EQ(log.jobs[0].BillingAddress, "two\r\nlines");
    test::WriteScratch("log.txt", text);
    test::WriteScratch("read.py", R"(
import csv
rows = list(csv.reader(open("log.txt", newline="", encoding="utf-8")))
for row in rows:
    print(len(row), row[3], row[4] == "", row[20], row[55])
)");
    EXPECT_EQ(test::Shell("python3 read.py"),
              "57 say \"hi\", \\now True two  lines Glossy\n57 é False  \n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST(LogDocument, AddsAJobFileWithItsDrawings)
{
    jobs::JobBlocks blocks;
    blocks.Header.AdditionalSetCount = 2;
    std::vector<jobs::DrawingRecord> drawings(2);
    drawings[0].Drawing.FileName = "a.plt";
    drawings[0].Drawing.PaperWidth = 4800;
    drawings[0].Drawing.PaperHeight = 9600;
    drawings[1].Drawing.FileName = "b.plt";
    const std::string path =
        test::WriteScratch("jobs/Renamed.JOB",
                           platform::AsText(jobs::WriteJobBody(blocks, drawings)))
            .string();
    const LogJobHeader job = JobFromJobFile(path);
    EXPECT_EQ(job.Project, "Renamed.JOB");
    EXPECT_EQ(job.JobPath, path);
    EXPECT_EQ(job.Sets, 3u);
    EXPECT_EQ(job.Sheets, 2u);
    EXPECT_EQ(job.Drawings.at(0).FilePath, test::Scratch("jobs/a.plt").string());
    EXPECT_DOUBLE_EQ(job.SquareFeet, 2);
    EXPECT_THROW((void)JobFromJobFile(test::WriteScratch("x.JOB", "nonsense").string()),
                 platform::Error);
}

TEST(LogDocument, LeavesOutAnIncludedDrawingThatIsGoneAndFindsOneMovedBesideTheJob)
{
    std::vector<jobs::DrawingRecord> drawings(5);
    const auto drawing = [&](int i, const std::string& name, bool included) {
        drawings[i].Drawing.FileName = name;
        drawings[i].Drawing.Visible = included;
        drawings[i].Drawing.PaperWidth = 4800;
        drawings[i].Drawing.PaperHeight = 4800;
    };
    drawing(0, "a.plt", true);
    drawing(1, "/elsewhere/moved.plt", true);
    drawing(2, "gone.plt", true);
    drawing(3, "left-out.plt", false);
    // Found neither where the job says nor beside it: the log keeps the job's own path.
    drawing(4, "/nowhere/absent.plt", false);
    drawings[0].Drawing.PenSetFileName = "pens/shop.pen";
    drawings[3].IsMember = true;
    drawings[4].IsMember = true;
    test::WriteScratch("jobs/a.plt", "IN;SP1;PU0,0;PD400,400;");
    test::WriteScratch("jobs/moved.plt", "IN;SP1;PU0,0;PD400,400;");
    platform::Bytes bytes = jobs::WriteJobBody({}, drawings);
    // Sheets come from the job's own count of its top-level drawings: make it say two.
    const std::size_t counts = jobs::WriteJobBody({}, {}).size() - 8;
    bytes[counts] = 2;
    bytes[counts + 4] = 3;
    const std::string path = test::WriteScratch("jobs/Moved.JOB", platform::AsText(bytes)).string();

    const test::RecordingSink boxes;
    const LogJobHeader job = JobFromJobFile(path);
    ASSERT_EQ(job.Drawings.size(), 4u);
    EXPECT_EQ(job.Drawings[0].FilePath, test::Scratch("jobs/a.plt").string());
    EXPECT_EQ(job.Drawings[0].OutputName, test::Scratch("jobs/pens/shop.pen").string());
    EXPECT_EQ(job.Drawings[1].FilePath, test::Scratch("jobs/moved.plt").string());
    EXPECT_EQ(job.Drawings[2].FilePath, test::Scratch("jobs/left-out.plt").string());
    EXPECT_EQ(job.Drawings[3].FilePath, "/nowhere/absent.plt");
    EXPECT_EQ(boxes.Numbers(), std::vector<std::uint32_t>{60046});
    EXPECT_THAT(boxes.Texts().at(0), testing::HasSubstr(test::Scratch("jobs/gone.plt").string()));
    EXPECT_EQ(job.Sheets, 2u);
    EXPECT_DOUBLE_EQ(job.SquareFeet, 4);
}

} // namespace
} // namespace shopfloor::logs
