#include "platform/error.h"
#include "platform/files.h"
#include "records/stored_image.h"
#include "shopfloor/jobs/job_file.h"
#include "shopfloor/logs/log_document.h"
#include "shopfloor/settings/working_values.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/shell.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cstring>
#include <optional>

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

/// A job file of one drawing, with the given version and block lengths, each block cut or padded
/// with zeros to its stated length; a record size word of 0 keeps the one written. A record of
/// version 103 lacks the layout's name, as in the files of that version.
struct OddJob {
    int version = jobs::CurrentFileVersion;
    std::uint32_t header = records::JobHeader::StoredSize;
    std::uint32_t settings = 888;
    std::uint32_t recordSize = 0;
};

std::string Write(const OddJob& odd)
{
    jobs::JobBlocks blocks;
    blocks.Header.Company = "Acme";
    blocks.Header.AdditionalSetCount = 1;
    std::vector<jobs::DrawingRecord> drawings(1);
    drawings[0].Drawing.FileName = "a.plt";
    const platform::Bytes whole = jobs::WriteJobBody(blocks, drawings);
    const auto block = [&](platform::ByteWriter& out, std::size_t at, std::size_t size,
                           std::uint32_t length) {
        out.U32(length).Put(
            platform::ByteView(whole).subspan(at + 4, std::min<std::size_t>(size, length)));
        if (length > size)
            out.Fill(length - size);
        return at + 4 + size;
    };
    platform::ByteWriter out;
    out.U32(jobs::JobFileMarker).U32(static_cast<std::uint32_t>(odd.version));
    std::size_t at = block(out, 8, records::JobHeader::StoredSize, odd.header);
    at = block(out, at, 888, odd.settings);
    platform::Bytes rest(whole.begin() + static_cast<std::ptrdiff_t>(at), whole.end());
    // Ten column widths and two counts lie before the first record's size word.
    constexpr std::size_t SizeWord = 48;
    if (odd.recordSize != 0) {
        platform::Bytes record(rest.begin() + SizeWord + 8, rest.end());
        if (odd.version == 103)
            record.erase(record.begin() + 192, record.begin() + 452);
        record.resize(odd.recordSize - 4);
        rest.resize(SizeWord + 8);
        std::memcpy(&rest[SizeWord], &odd.recordSize, sizeof odd.recordSize);
        rest.insert(rest.end(), record.begin(), record.end());
    }
    out.Put(rest);
    return test::WriteScratch("jobs/odd.JOB", platform::AsText(out.Release())).string();
}

TEST(LogDocument, TellsWhatIsOddInAJobFileAndAddsNothingOfOneItCannotRead)
{
    test::WriteScratch("jobs/a.plt", "IN;SP1;PU0,0;PD400,400;");
    const struct {
        OddJob job;
        std::vector<std::uint32_t> boxes;   ///< In the order told, the refusal last.
        std::optional<std::string> company; ///< Of the job added; none when nothing is.
    } cases[] = {
        {{}, {}, "Acme"},
        {{.header = records::JobHeader::OldSize}, {}, "Acme"},
        {{.header = 3000}, {60044}, ""},
        {{.settings = 500}, {60045}, "Acme"},
        {{.settings = 20000}, {60045, 60043}, {}},
        {{.header = 6000}, {60044, 60043}, {}},
        {{.version = 105}, {60043}, {}},
        {{.version = 200}, {60043}, {}},
        {{.recordSize = 900}, {60043}, {}},
        // Version 103 is logged with records of 976 bytes only, although a job window reads more.
        {{.version = 103, .recordSize = 980}, {}, "Acme"},
        {{.version = 103, .recordSize = 808}, {60043}, {}},
        {{.version = 103, .recordSize = 1068}, {60043}, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(fmt::format("version {} header {} settings {} record {}", each.job.version,
                                 each.job.header, each.job.settings, each.job.recordSize));
        const std::string path = Write(each.job);
        const test::RecordingSink sink;
        std::optional<LogJobHeader> added;
        std::optional<platform::Message> refusal;
        try {
            added = JobFromJobFile(path);
        } catch (const platform::Error& error) {
            refusal = error.GetMessage();
        }
        std::vector<std::uint32_t> boxes = sink.Numbers();
        std::vector<std::string> texts = sink.Texts();
        if (refusal) {
            boxes.push_back(refusal->number);
            texts.push_back(refusal->text);
        }
        EXPECT_EQ(boxes, each.boxes);
        for (const std::string& text : texts)
            EXPECT_THAT(text, testing::HasSubstr(path));
        ASSERT_EQ(added.has_value(), each.company.has_value());
        if (added) {
            EXPECT_EQ(added->Company, *each.company);
            // A job without its order details counts one set.
            EXPECT_EQ(added->Sets, each.company->empty() ? 1u : 2u);
            ASSERT_EQ(added->Drawings.size(), 1u);
            EXPECT_EQ(added->Drawings[0].FilePath, test::Scratch("jobs/a.plt").string());
        }
    }

    const test::RecordingSink sink;
    for (const auto& [path, number] :
         {std::pair{test::WriteScratch("jobs/x.JOB", "nonsense").string(), 60043u},
          {test::Scratch("jobs/absent.JOB").string(), 60086u}}) {
        try {
            (void)JobFromJobFile(path);
            ADD_FAILURE() << path;
        } catch (const platform::Error& refusal) {
            EXPECT_EQ(refusal.Number(), number);
            EXPECT_THAT(refusal.what(), testing::HasSubstr(path));
        }
    }
    EXPECT_TRUE(sink.Boxes().empty());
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
