#include "graphics/output/channel/channel.h"
#include "graphics/output/output_folder.h"
#include "jobfolders/job_folder.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/station.h"
#include "records/printer_options.h"
#include "support/folders.h"
#include "support/full_disk.h"
#include "support/print_server.h"
#include "support/shell.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace graphics {
namespace {

using test::Scratch;
using test::Slurp;

auto FailsNaming(const std::string& output)
{
    return testing::ThrowsMessage<platform::Error>(testing::HasSubstr(output));
}

TEST(Channel, AFileAppearsOnlyWhenItIsWhole)
{
    const auto path = test::WriteScratch("out/plot", "old");
    OpenFileChannel(path)->WriteText("abandoned");
    const auto file = OpenFileChannel(path);
    file->WriteText("new");
    EXPECT_EQ(Slurp(path), "old");
    file->Finish();
    EXPECT_EQ(Slurp(path), "new");
    EXPECT_EQ(test::Shell("ls -A out"), "plot\n");
}

TEST(Channel, FailuresNameTheOutput)
{
    test::Shell(
        "mkdir -p \"$SHOPFLOOR_HOME/ports\" && ln -s /dev/full \"$SHOPFLOOR_HOME/ports/LPT1\"");
    EXPECT_THAT([] { OpenPortChannel(1)->WriteText("plot"); }, FailsNaming("LPT1"));
    EXPECT_THAT([] { return OpenPortChannel(77); }, FailsNaming("LPT77"));
    EXPECT_THAT([] { return OpenFileChannel("/proc/nowhere/plot"); }, FailsNaming("nowhere"));
    EXPECT_THAT([] { return OpenPrinterChannel("", "plot"); }, FailsNaming("No printer"));
}

TEST(Channel, APrinterGetsWholeJobsByteForByte)
{
    const test::PrintServer server;
    OpenPrinterChannel("open", "abandoned")->WriteText("half a sheet");
    const auto withGap = OpenPrinterChannel("open", "gap");
    {
        const test::FullDisk full(4);
        EXPECT_THAT([&] { withGap->WriteText("too long"); }, FailsNaming("\"open\""));
    }
    EXPECT_THROW(withGap->Finish(), platform::Error);

    const std::string plot("%!PS\0\033\xFF\r\n", 9);
    const auto printer = OpenPrinterChannel("open", "A\nB" + std::string(300, 'x'));
    printer->WriteText(plot);
    printer->Finish();
    EXPECT_EQ(test::Shell("ls spool/d*"), "spool/d00001-001\n");
    EXPECT_EQ(Slurp(Scratch("spool/d00001-001")), plot);

    EXPECT_THAT([] { return OpenPrinterChannel("missing", "plot"); }, FailsNaming("missing"));
    const auto refusing = OpenPrinterChannel("shut", "plot");
    refusing->WriteText(plot);
    EXPECT_THAT([&] { refusing->Finish(); }, FailsNaming("shut"));
}

TEST(OutputFolder, NumbersFollowTheCounterFile)
{
    records::PrinterOptions options;
    options.CalsOutMode = records::OutputMode::File;
    options.CalsOutDirectory = Scratch("queue");
    options.WriteToQueue = true;
    OutputFiles files;
    EXPECT_EQ(files.Folder(options), Scratch("queue/00000001"));
    EXPECT_EQ(files.Folder(options), Scratch("queue/00000001"));
    EXPECT_TRUE(jobfolders::IsLocked(Scratch("queue/00000001")));
    // A run that put nothing out leaves no empty job behind it.
    files.ReleaseFolder();
    EXPECT_FALSE(platform::FolderExists(Scratch("queue/00000001")));
    EXPECT_EQ(files.Folder(options), Scratch("queue/00000002"));
}

TEST(OutputFolder, IsNeverMadeOnAMissingDriveNorInPlaceOfAFile)
{
    test::WriteScratch("taken", "a file");
    for (const std::string& folder : {std::string(R"(Q:\OUT)"), Scratch("taken").string()}) {
        records::PrinterOptions options;
        options.CalsOutDirectory = folder;
        OutputFiles files;
        EXPECT_THROW((void)files.Folder(options), platform::Error) << folder;
    }
    EXPECT_FALSE(platform::FolderExists(platform::DriveFolder('q')));
}

TEST(OutputFolder, OnlyShortExtensionsAreStripped)
{
    EXPECT_EQ(StripShortExtension("a.b\\PLOT.TIF"), "a.b\\PLOT");
    for (const char* kept : {"a.b\\PLOT.TIFF", "a.b/P", ".TIF", "PLOT."})
        EXPECT_EQ(StripShortExtension(kept), kept);
}

} // namespace
} // namespace graphics
