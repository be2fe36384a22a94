#include "jobfolders/job_folder.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/station.h"
#include "platform/tcp.h"
#include "plotengine/print/controller_link.h"
#include "plotengine/print/printer_family.h"
#include "plotengine/spool/print_engine.h"
#include "print_rig.h"
#include "records/controller_handoff.h"
#include "support/recording_sink.h"

#include <gmock/gmock.h>

namespace plotengine {
namespace {

using records::ControllerHandoffBlock;
using records::Destination;
using test::Drawing;

std::vector<std::string> FilesIn(std::string_view folder)
{
    std::vector<std::string> names;
    for (const platform::FileInfo& file : platform::ListFolder(test::Scratch(folder)))
        names.push_back(file.name);
    return names;
}

TEST(FilePrinting, NoOutputReplacesASourceAnotherDrawingsOutputOrAnEarlierSetsFile)
{
    test::WaitingQueue queue;
    const std::vector drawings{Drawing("x/plan.tif"), Drawing("y/plan.tif", 320, 200),
                               Drawing("out/plan.TIF", 96, 96)};
    const std::string source = test::Slurp(drawings[2].FileName);
    records::PRINTING_SET first = queue.NewSet();
    first.SetCopies = 2;
    first.BandMemory = 0;
    records::PRINTING_SET second = queue.NewSet();
    second.Options.CalsOutDirectory = test::Scratch("other");
    queue.Post(first, drawings);
    queue.Post(second, {drawings[0]});

    const PrintEngine engine({.deviceInterface = Destination::RasterFile});
    ASSERT_EQ(queue.NextResult(), 0);
    ASSERT_EQ(queue.NextResult(), 0);
    EXPECT_THAT(FilesIn("out"),
                testing::ElementsAre("plan.TIF", "plan_1.TIF", "plan_2.TIF", "plan_3.TIF"));
    EXPECT_EQ(test::Slurp(drawings[2].FileName), source);
    EXPECT_TRUE(test::Shows(test::Scratch("out/plan_2.TIF"), drawings[1].FileName, 320, 3000));
    EXPECT_THAT(FilesIn("other"), testing::ElementsAre("plan.TIF"));

    // A later set, as of another customer's drawing of the same name, keeps the earlier sheet.
    records::PRINTING_SET third = queue.NewSet();
    third.Options.CalsOutDirectory = test::Scratch("other");
    const std::string earlier = test::Slurp(test::Scratch("other/plan.TIF"));
    queue.Post(third, {drawings[1]});
    ASSERT_EQ(queue.NextResult(), 0);
    EXPECT_THAT(FilesIn("other"), testing::ElementsAre("plan.TIF", "plan_1.TIF"));
    EXPECT_TRUE(test::Slurp(test::Scratch("other/plan.TIF")) == earlier);
    EXPECT_THAT(test::Slurp(platform::LogPath()),
                testing::HasSubstr(test::Scratch("other/plan.TIF").string() + " is kept"));
    EXPECT_TRUE(test::Shows(test::Scratch("other/plan_1.TIF"), drawings[1].FileName, 320, 3000));
}

TEST(FilePrinting, AQueueGetsTheNumberedFolderOfASetOnlyOnceTheSetHasEnded)
{
    test::WaitingQueue queue;
    records::PRINTING_SET set = queue.NewSet();
    set.Options.WriteToQueue = true;
    const std::string folder = test::Scratch("out/00000001");
    const PrintEngine engine({.deviceInterface = Destination::RasterFile});
    const SetId id = queue.Post(set, {Drawing("plan.tif")}, false);
    ASSERT_TRUE(test::Eventually([&] { return platform::FileExists(folder + "/plan.TIF"); }));
    EXPECT_TRUE(jobfolders::IsLocked(folder));

    ASSERT_TRUE(queue.producer.EndSet(id));
    ASSERT_EQ(queue.NextResult(), 0);
    // The engine settles the sets that have ended before it prints the next sheet.
    ASSERT_EQ(queue.Print(queue.NewSet(), {Drawing("side.tif")}), 0);
    EXPECT_FALSE(jobfolders::IsLocked(folder));
    EXPECT_THAT(FilesIn("out/00000001"), testing::ElementsAre("plan.TIF"));
}

TEST(FilePrinting, AFileThatCannotBeWrittenFailsTheJobAndIsShownUnlessBoxesAreSuppressed)
{
    const test::RecordingSink boxes;
    test::WaitingQueue queue;
    test::WriteScratch("out", "a file in the folder's place");
    for (const std::uint32_t suppressed : {1, 0}) {
        platform::RegistryKey(platform::RegistryRoot::LocalMachine,
                              "SOFTWARE\\Quorrel\\Hollenby\\2.0")
            .WriteDword("RegistryMessageBoxSuppression", suppressed);
        std::optional<PrintEngine> engine(
            EngineOptions{.deviceInterface = Destination::RasterFile});
        records::PRINTING_SET set = queue.NewSet();
        set.Unattended = false;
        EXPECT_EQ(queue.Print(set, {Drawing("a.tif")}), JobFailed);
        engine.reset();
        EXPECT_EQ(boxes.Boxes().size(), 1 - suppressed);
    }
}

TEST(NetworkPlotter, GetsAPjlHeaderForTheDrawerThatFits)
{
    platform::RegistryKey(platform::RegistryRoot::LocalMachine,
                          "SOFTWARE\\quorrel\\kzwXeroxPlotter\\Settings")
        .WriteString("Drawers", "ISO_A1@FILM@ROLL_36@PAPER@ROLL_11@PAPER");
    const std::string port = platform::StationFolder() + "/ports/LPT2";
    platform::CreateFolders(platform::StationFolder() + "/ports");
    platform::ReplaceFile(port, "");

    test::WaitingQueue queue;
    const PrintEngine engine({.deviceInterface = Destination::NetworkPlotter});
    records::PRINTING_SET set = queue.NewSet();
    set.Options.DrawerMode = AutomaticPjlDrawer;
    set.Options.CalsOutMode = records::OutputMode::Port;
    set.Options.LptPort = 2;
    ASSERT_EQ(queue.Print(set, {Drawing("a.tif")}), 0);

    const std::string header =
        "\x1B%-12345X@PJL \r\n@PJL JOB NAME = \"quorrel Xerox 8830 Print Job\"\r\n"
        "@PJL SET PAPER = ROLL_11\r\n@PJL SET MEDIATYPE = PAPER\r\n\x1B%-12345X@PJL\r\n";
    const std::string sent = test::Slurp(port);
    ASSERT_THAT(sent, testing::StartsWith(header));
    EXPECT_TRUE(test::Shows(test::WriteScratch("sent.cal", sent.substr(header.size())),
                            test::Scratch("a.tif"), 640, 3000));
}

/// Delivers jobs as "job.bin", with "<ticket>", "<data>" and "<end>" for the controller's texts.
class FileLink final : public ControllerLink {
public:
    std::optional<std::string> PrinterAddress() override { return "127.0.0.1"; }
    std::unique_ptr<graphics::Channel> OpenStream(const std::string&) override
    {
        return graphics::OpenFileChannel(path_);
    }
    void SendFile(const std::string&, const std::string&, const std::string& path) override
    {
        if (refusals-- > 0)
            throw platform::Error("refused");
        platform::CopyFile(path, path_);
    }
    std::shared_ptr<const records::FillPatternTable> Write_WJT_Header(graphics::ByteSink& job,
                                                                      const ControllerHandoffBlock&,
                                                                      const std::string&) override
    {
        job.WriteText("<ticket>");
        return nullptr;
    }
    void Write_WJT_Data(graphics::ByteSink& job) override { job.WriteText("<data>"); }
    void Write_WJT_End(graphics::ByteSink& job) override { job.WriteText("<end>"); }

    /// The marks of the delivered job, which is removed; empty when there is none.
    std::string TakeMarks() const
    {
        return test::TryShell("grep -aoE '<(ticket|data|end)>' job.bin 2>/dev/null | tr -d '\\n'; "
                              "rm -f job.bin")
            .output;
    }

    std::atomic<int> refusals = 0;

private:
    std::string path_ = test::Scratch("job.bin");
};

TEST(ControllerPrinting, AJobIsDeliveredWholeOrNotAtAllAndAlwaysReleasesTheHandOff)
{
    const test::RecordingSink boxes({platform::Answer::Ok, platform::Answer::Yes});
    std::optional<platform::TcpListener> printer(std::in_place);
    controllerlink::ControllerKey().WriteDword("Ping_Method", 2);
    controllerlink::ControllerKey().WriteDword("Ping_Port", printer->Port());
    const platform::SharedMemory block(ControllerHandoffBlock::BlockName,
                                       ControllerHandoffBlock::SizeFor(2));
    const auto link = std::make_shared<FileLink>();
    test::WaitingQueue queue;
    const PrintEngine engine({.controller = link});

    const records::Image good = Drawing("a.tif");
    records::Image missing = good;
    missing.FileName = test::Scratch("gone.tif");
    const auto print = [&](const records::Image& second, bool unattended = true) {
        ControllerHandoffBlock handoff;
        handoff.Header.Pending = true;
        handoff.Files.resize(2);
        std::ranges::copy(handoff.Encode(), block.Data().begin());
        records::PRINTING_SET set = queue.NewSet();
        set.Unattended = unattended;
        const std::int64_t result = queue.Print(set, {good, second});
        EXPECT_FALSE(ControllerHandoffBlock::IsPending(block.Data()));
        return std::pair(result, link->TakeMarks());
    };
    const std::pair delivered(JobPrinted, std::string("<ticket><data><data><end>"));
    const std::pair failed(JobFailed, std::string());

    EXPECT_EQ(print(good), delivered);
    EXPECT_EQ(print(missing), failed);

    controllerlink::ControllerKey().WriteDword("LPRstreaming", 0);
    link->refusals = 2;
    EXPECT_EQ(print(good), failed) << "nobody is there to ask for a second try";
    EXPECT_EQ(print(good, false), delivered);

    printer.reset();
    EXPECT_EQ(print(good), failed);
}

} // namespace
} // namespace plotengine
