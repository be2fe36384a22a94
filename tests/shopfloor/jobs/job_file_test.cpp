#include "platform/error.h"
#include "platform/files.h"
#include "samples.h"
#include "shopfloor/jobs/edits.h"
#include "shopfloor/jobs/reports.h"
#include "support/full_disk.h"
#include "support/recording_sink.h"

#include <gmock/gmock.h>

namespace shopfloor::jobs {
namespace {

using records::Media;
using testing::ElementsAre;
using testing::HasSubstr;

class JobFileTest : public testing::Test {
protected:
    static std::string Script(const std::string& arguments)
    {
        return test::Shell("python3 " +
                           test::SourcePath("tests/shopfloor/jobs/job_files.py").string() + " " +
                           arguments);
    }

    std::string Make(int version, int headerLength,
                     std::string_view drawings = "a.plt +x.plt b.plt")
    {
        for (const char* name : {"a.plt", "x.plt", "b.plt"})
            Plot(name);
        Script(fmt::format("make j.job {} {} {}", static_cast<std::uint32_t>(version), headerLength,
                           drawings));
        return path;
    }

    Configuration configuration = Configuration::Start();
    JobContext context{configuration};
    Job job{context};
    test::RecordingSink sink;
    std::string path = test::Scratch("j.job");
};

TEST_F(JobFileTest, AnIndependentReaderFindsWhatWasSaved)
{
    Build(job, "a(x) b");
    job.Header.Company = "Acme";
    job.Apply(Named(job, "b"), SetCopies(3));
    ASSERT_TRUE(job.ConvertAllImages().NoneFailed);

    job.Save(path);
    EXPECT_FALSE(job.IsModified());
    EXPECT_EQ(Script("show j.job"),
              "104 5856 888 Acme 120 35 105 55 105 50 95 80 40 30\n"
              "1068 0 HERE/a.plt 4 1\n1068 1 HERE/x.plt 4 1\n1068 0 HERE/b.plt 4 3\n");

    job.SaveCopy(path, {.OutputJobExtension = ".TIF", .PrinterOptions = records::PrinterOptions{}});
    EXPECT_THAT(
        platform::Lines(Script("show j.job")),
        ElementsAre(testing::StartsWith("104 7656"), "1068 0 a.TIF 13 1", "1068 0 b.TIF 13 3"));
}

TEST_F(JobFileTest, EveryVersionLoads)
{
    const std::pair<int, Media> cases[] = {{100, job.Header.FirstMedia},
                                           {101, Media::Vellum},
                                           {103, Media::Vellum},
                                           {104, Media::Bond},
                                           {105, Media::Bond},
                                           {998, Media::Bond},
                                           {999, Media::Bond}};
    for (const auto& [version, firstMedia] : cases) {
        SCOPED_TRACE(version);
        Job loaded(context);
        loaded.Open(Make(version, 5856));
        EXPECT_EQ(Outline(loaded.Drawings()), "a(x) b");
        EXPECT_EQ(Named(loaded, "b").Copies, 7);
        EXPECT_EQ(loaded.Header.FirstMedia, firstMedia);
        EXPECT_EQ(loaded.ColumnWidths.back(), 70);
        EXPECT_TRUE(loaded.IsComplete() && !loaded.IsModified());
    }
    EXPECT_THAT(sink.Numbers(), ElementsAre());
}

TEST_F(JobFileTest, AContainerJobKeepsItsRecords)
{
    job.Open(Make(999, 5856, "a.plt"));
    job.AddFile(Plot("b.plt"));
    job.SaveCopy(path, {.FileNamesOnly = true});
    EXPECT_THAT(platform::Lines(Script("show j.job")),
                ElementsAre(testing::StartsWith("998"), "1068 0 a.plt 5 7 sheet=A-101",
                            "1068 0 b.plt 5 1 sheet="));
    EXPECT_EQ(ReadJobFile(path).Blocks.JobExtension, platform::Bytes(4096, 0xA5));
}

TEST_F(JobFileTest, OddVersionsAndHeaderLengths)
{
    const struct {
        int version, length;
        std::string company;
        int sets;
        std::size_t drawings;
        std::vector<std::uint32_t> warnings;
    } cases[] = {{104, 2148, "Acme", 0, 3, {}},    {104, 5872, "Acme", 9, 3, {}},
                 {104, 7700, "Acme", 4, 3, {}},    {104, 6000, "Acme", 0, 0, {60044, 60047}},
                 {104, 3000, "", 0, 3, {60044}},   {200, 5856, "Acme", 0, 3, {60043}},
                 {-1, 5856, "Acme", 0, 3, {60043}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(fmt::format("{} {}", each.version, each.length));
        const JobFile file = ReadJobFile(Make(each.version, each.length));
        auto options = file.Blocks.PrinterOptions.value_or(records::PrinterOptions{.Sets = 0});
        if (file.Blocks.LegacyPrintFlags)
            file.Blocks.LegacyPrintFlags->ApplyTo(options);
        std::vector<std::uint32_t> warnings;
        for (const platform::Message& warning : file.Warnings) {
            warnings.push_back(warning.number);
            // The job opens all the same, so the operator is told what to look at.
            if (warning.number == 60043) {
                EXPECT_THAT(warning.text,
                            testing::EndsWith("Check its drawings before you print it."));
            }
        }

        EXPECT_EQ(file.Blocks.Header.Company, each.company);
        EXPECT_EQ(options.Sets, each.sets);
        EXPECT_EQ(file.Drawings.size(), each.drawings);
        EXPECT_EQ(warnings, each.warnings);
    }
}

TEST_F(JobFileTest, EveryCutFileIsIncomplete)
{
    for (const int version : {103, 998}) {
        const platform::Bytes whole = platform::ReadFile(Make(version, 5856));
        for (std::size_t size = 4; size < whole.size(); size += 12)
            ASSERT_FALSE(ReadJobBody(std::span(whole).first(size)).Complete) << size;
    }

    std::filesystem::resize_file(path, std::filesystem::file_size(Make(104, 5856)) - 1072);
    job.Open(path);
    EXPECT_EQ(Outline(job.Drawings()), "a(x)");
    EXPECT_FALSE(job.IsComplete());
    EXPECT_THROW(job.Open(Plot("plot.job")), platform::FormatError);
}

TEST_F(JobFileTest, MovedFilesAreFoundBesideTheJobAndLostOnesMakeItIncomplete)
{
    job.Open(Make(104, 5856, R"('D:\OLD\A.PLT' gone.plt +x.plt b.plt)"));
    EXPECT_EQ(Outline(job.Drawings()), "A b");
    EXPECT_FALSE(job.IsComplete());
    EXPECT_THAT(sink.Texts(), ElementsAre(HasSubstr("gone.plt")));
}

TEST_F(JobFileTest, ADrawingThatIsNotPrintedKnowsItsFileAfterLoading)
{
    job.AddFile(test::WriteScratch("notes.dat", std::string(300, '\x01')));
    ASSERT_FALSE(job.Drawings().front()->Visible);
    job.Save(path);
    Job loaded(context);
    loaded.Open(path);
    EXPECT_EQ(loaded.Drawings().front()->FileStatus.Size, 300);
}

TEST_F(JobFileTest, AFailedSaveKeepsTheOldFileAndTheChanges)
{
    job.Open(Make(104, 5856));
    const std::string before = test::Slurp(path);
    job.Apply(Named(job, "a"), SetCopies(2));
    {
        const test::FullDisk full(100);
        EXPECT_THROW(job.Save(path), platform::Error);
    }
    EXPECT_EQ(test::Slurp(path), before);
    EXPECT_TRUE(job.IsModified());
}

TEST_F(JobFileTest, AHeaderIsReplacedInPlace)
{
    JobFile file = ReadJobFile(Make(101, 2148));
    file.Blocks.Header.PrintTime.Year = 2026;
    ASSERT_TRUE(ReplaceJobHeader(path, file.Blocks.Header));
    EXPECT_EQ(ReadJobFile(path).Blocks.Header, file.Blocks.Header);
    EXPECT_EQ(ReadJobFile(path).Drawings.size(), 3);
    EXPECT_FALSE(ReplaceJobHeader(Make(100, 0), file.Blocks.Header));
}

TEST_F(JobFileTest, ClosingDeletesTheFolderLock)
{
    const auto lock = test::WriteScratch("Lock.lck", "");
    Job(context).Open(Make(104, 5856));
    EXPECT_FALSE(exists(lock));
    EXPECT_TRUE(platform::FileExists(path));
}

TEST_F(JobFileTest, AQueuedJobIsDescribed)
{
    std::vector<std::string> lines;
    for (const InfoLine& line : DescribeJobFile(Make(998, 5856)).lines)
        lines.push_back(line.text);
    EXPECT_THAT(lines, testing::IsSupersetOf(
                           {"Company: Acme", "    a) x.plt (0 x 0 in)", "2. b.plt (0 x 0 in)"}));
    EXPECT_EQ(DescribeJobFile(Plot("no.job")).lines.size(), 1);

    // A file that is no drawing is listed without a paper size.
    job.AddFile(test::WriteScratch("notes.dat", std::string(300, '\x01')));
    ASSERT_EQ(job.Drawings().front()->FileFormat, records::FileFormat::Unknown);
    job.Save(path);
    lines.clear();
    for (const InfoLine& line : DescribeJobFile(path).lines)
        lines.push_back(line.text);
    EXPECT_THAT(lines, testing::Contains("1. " + test::Scratch("notes.dat").string()));
}

TEST(CustomerLine, NamesWhatTheOrderHolds)
{
    records::JobHeader big;
    big.Company = "Big Co";
    big.Contact = "Buyer One";
    big.PONumber = " PO-BIG ";
    records::JobHeader blank;
    blank.Contact = "  ";
    EXPECT_EQ(CustomerLine(big), "For: Big Co, Buyer One, PO-BIG");
    EXPECT_EQ(CustomerLine(blank), "For: no customer named");
}

// Earlier builds merged an address without any line to its separators alone: it shows as nothing.
TEST_F(JobFileTest, AnAddressOfSeparatorsAloneIsDescribedEmpty)
{
    Build(job, "a");
    job.Header.DeliveryAddressMerged = "1 Main Street\n \nSpringfield,   ";
    job.Header.BillingAddressMerged = "\r\n \r\n,   ";
    job.Header.SplitAddressMerged = "\n \n,   ";
    job.Save(path);
    std::vector<std::string> lines;
    for (const InfoLine& line : DescribeJobFile(path).lines)
        lines.push_back(line.text);
    const auto deliverTo = std::ranges::find(lines, "Deliver to:");
    ASSERT_NE(deliverTo, lines.end());
    EXPECT_THAT(std::vector(deliverTo, deliverTo + 6),
                ElementsAre("Deliver to:", "   1 Main Street", "    ", "   Springfield,   ",
                            "Bill to:", "Split delivery:"));
}

} // namespace
} // namespace shopfloor::jobs
