#include "shopfloor/shell/lan_link.h"

#include <gmock/gmock.h>

namespace shopfloor::shell {
namespace {

using records::Destination;
using records::StationRecord;

StationRecord Heard(std::uint32_t address, const char* station, const char* queue,
                    Destination prints)
{
    StationRecord record;
    record.Address = address;
    record.StationName = station;
    record.QueueName = queue;
    record.Flags = static_cast<std::uint32_t>(prints);
    return record;
}

TEST(PrinterList, OffersTheQueuesThatPrintLikeThisStationUntilTheFirstEmptyEntry)
{
    const std::uint32_t live = 0x0A01A8C0;
    const std::vector<StationRecord> table{
        Heard(live, "PLOT1", "INCOMING", Destination::Marjel | Destination::RasterFile),
        Heard(live, "PLOT1", "PHOTO", Destination::PostScript),
        Heard(StationRecord::Stale, "PLOT2", "A&B", Destination::RasterFile),
        Heard(StationRecord::SenderAddress, "PLOT3", "LOST", Destination::RasterFile),
        Heard(live, "PLOT4", "AFTER", Destination::RasterFile)};

    const auto entries = PrinterList(table, Destination::RasterFile | Destination::Marjel);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].command, 36001);
    EXPECT_EQ(entries[0].text, "PLOT1-INCOMING");
    EXPECT_TRUE(entries[0].usable);
    EXPECT_EQ(entries[1].command, 36003);
    EXPECT_EQ(entries[1].text, "PLOT2-A&B");
    EXPECT_FALSE(entries[1].usable);

    // A name that two stations claim says so, with both addresses.
    const auto claimed = PrinterList(table, Destination::RasterFile, {0x0200000A, 0, 0x0200000A});
    EXPECT_EQ(claimed[0].text,
              "PLOT1-INCOMING (claimed by two stations; prints go to 192.168.1.10, not 10.0.0.2)");
    // A stale entry, greyed, prints nowhere: what claims it is told once it is listed again.
    EXPECT_EQ(claimed[1].text, "PLOT2-A&B");
    // A rival that sends as the listed station itself names no other address.
    EXPECT_EQ(PrinterList(table, Destination::RasterFile, {table[0].Address})[0].text,
              "PLOT1-INCOMING (claimed twice; prints go to 192.168.1.10 as first heard)");
}

TEST(LanLink, TheOwnRecordNamesTheStationItsIncomingQueueAndItsOutputs)
{
    const StationRecord own = LanLink::OwnRecord(Destination::RasterFile);
    EXPECT_EQ(own.Address, StationRecord::SenderAddress);
    EXPECT_FALSE(own.StationName.empty());
    EXPECT_LE(own.StationName.size(), 15u);
    EXPECT_EQ(own.Folder, R"(\\)" + own.StationName + R"(\D$\INCOMING\INCOMING.Q)");
    EXPECT_EQ(own.ReceiveTime, static_cast<std::uint32_t>(Destination::RasterFile));
    EXPECT_EQ(own.ServingFlag, 1);
}

} // namespace
} // namespace shopfloor::shell
