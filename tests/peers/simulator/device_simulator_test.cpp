#include "peers/simulator/device_simulator.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/process.h"
#include "plotengine/device/page_transfer.h"
#include "support/folders.h"
#include "support/full_disk.h"
#include "support/shell.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace peers {
namespace {

using namespace plotengine;
using records::Destination;

constexpr int RowBytes = 40;
constexpr int Length = 411; // odd, and four bands of 100 leave fewer than 40 lines

std::uint8_t ByteAt(int column, int row)
{
    return static_cast<std::uint8_t>(column * 7 + row * 13);
}

void Paint(const records::BitmapHead& band, int firstRow)
{
    for (int y = 0; y < band.height; ++y)
        for (int x = 0; x < band.rowBytes; ++x)
            band.Row(y)[x] = ByteAt(x, firstRow + y);
}

PageTransfer Granted(PlotterDevice& device)
{
    records::JOB2 job;
    job.Length = Length;
    job.BytesPerLine = RowBytes;
    PageTransfer transfer(device, job,
                          {.destination = device.Level(), .swapFolder = test::Scratch()});
    EXPECT_EQ(transfer.RequestMemory(), MemoryAnswer::Granted);
    return transfer;
}

TEST(DeviceSimulator, EveryLevelReportsItsRollsAndPrintsWholeAndBandedPagesAlike)
{
    std::string picture = fmt::format("P4 {} {}\n", RowBytes * 8, Length);
    for (int y = 0; y < Length; ++y)
        for (int x = 0; x < RowBytes; ++x)
            picture += static_cast<char>(~ByteAt(x, y));
    const auto expected = test::WriteScratch("expected.pbm", picture);

    for (const Destination level : {Destination::Xerox, Destination::Qyv, Destination::Marjel}) {
        for (const std::size_t lines : {1000, 242}) {
            SCOPED_TRACE(fmt::format("level {}, {} lines", Bits(level), lines));
            DeviceSimulator simulator({.level = level,
                                       .rolls = {ParseRoll("36"), ParseRoll("594mm:film")},
                                       .folder = test::Scratch("sheets"),
                                       .memory = lines * RowBytes});
            const auto device = PlotterDevice::Open();
            ASSERT_EQ(device->Level(), level);
            for (const auto rules : {graphics::RollRules::Station, graphics::RollRules::Engine}) {
                graphics::DeviceRolls rolls(device.get(), level, rules);
                ASSERT_TRUE(rolls.Refresh());
                EXPECT_EQ(rolls.Table()[0].Width, 14400);
                EXPECT_EQ(rolls.Table()[1].Width, 9376);
                EXPECT_EQ(rolls.Table()[1].Media, records::Media::Film);
                EXPECT_FALSE(rolls.Table()[2].IsLoaded());
            }

            Granted(*device).Send(Paint);
            ASSERT_EQ(simulator.Sheets().size(), 1u);
            EXPECT_EQ(test::DifferingPixels(simulator.Sheets()[0].file, expected), 0);
        }
    }
}

TEST(DeviceSimulator, ABandFileThatCannotBeWrittenStopsThePageBeforeThePlotterHasAnyOfIt)
{
    DeviceSimulator simulator({.folder = test::Scratch("sheets"), .memory = 242 * RowBytes});
    const auto device = PlotterDevice::Open();
    PageTransfer transfer = Granted(*device);
    {
        const test::FullDisk full(100);
        EXPECT_THROW(transfer.Send(Paint), platform::Error);
    }
    EXPECT_TRUE(simulator.Sheets().empty());
    EXPECT_TRUE(platform::ListFolder(test::Scratch()).empty());
}

TEST(DeviceSimulator, TheDeviceExistsOnlyWhileItsProgramRuns)
{
    EXPECT_FALSE(PlotterDevice::Open());
    platform::Process program({test::BinaryPath("PlotterSim"), {"--level", "16"}});
    while (program.Output().empty())
        ASSERT_FALSE(program.Wait(std::chrono::milliseconds(10))) << program.ErrorOutput();

    const auto device = PlotterDevice::Open();
    EXPECT_EQ(PlotterDevice::Open()->Level(), Destination::Qyv);
    PageTransfer transfer = Granted(*device);
    program.Kill();
    EXPECT_THROW(transfer.Send(Paint), platform::Error);
    EXPECT_FALSE(PlotterDevice::Open());
}

} // namespace
} // namespace peers
