#include "fixtures.h"
#include "platform/log.h"

#include <gtest/gtest.h>

namespace lanlink::test {
namespace {

using records::StationRecord;

/// Each station lists the other as a broadcast address, as loopback carries no broadcast.
std::string Listing(platform::Ipv4 other)
{
    return "[BCastAddrs]\nname=peer," + other.Dotted() + "\n";
}

class Announcing : public ::testing::Test {
protected:
    Station a{"A", 1, Listing(LoopbackAddress(2))};
    Station b{"B", 2, Listing(LoopbackAddress(1))};
};

std::array<std::uint8_t, StationRecord::StoredSize>
Packet(StationRecord::Kind kind, const std::string& name = {}, std::uint32_t address = 0)
{
    StationRecord record;
    record.KindWord = static_cast<std::uint32_t>(kind);
    record.Address = address;
    record.StationName = name;
    record.QueueName = "Q";
    std::array<std::uint8_t, StationRecord::StoredSize> bytes{};
    std::ranges::copy(records::Encode(record), bytes.begin());
    return bytes;
}

TEST_F(Announcing, StationsFindEachOthersQueuesAndSeeThemGoStaleAndRevive)
{
    ASSERT_NE(a.table, nullptr);
    // B's tick count wraps just as A's three periods pass.
    b.ticks = 0xFFFFFFFFu - 3 * 3600 * 1000;
    EXPECT_EQ(a.link->SetQueueInformation(Queue("Plots", R"(C:\queues\plots)", "pw"), 1), 1);
    EXPECT_EQ(a.link->SetQueueInformation(Queue("Scans", R"(C:\queues\scans)"), 1), 1);
    a.link->GetAnnouncer()->SendQueuePackets(platform::Ipv4::Broadcast());

    ASSERT_TRUE(Eventually([&] { return b.Heard("A", "Scans").has_value(); }));
    const auto plots = b.Heard("A", "Plots");
    ASSERT_TRUE(plots);
    EXPECT_EQ(AddressOfStored(plots->Address), a.address);
    EXPECT_EQ(plots->Folder, R"(C:\queues\plots)");
    EXPECT_EQ(CheckAccess(*plots, "pw"), Level1);
    EXPECT_EQ(CheckAccess(*plots, "px"), NoAccess);
    EXPECT_FALSE(a.Heard("B", "Plots")); // B shares nothing

    // Fresh for all of three periods, stale once they have passed.
    b.ticks += 3 * 3600 * 1000;
    b.link->GetAnnouncer()->AgeTable();
    EXPECT_EQ(AddressOfStored(b.Heard("A", "Plots")->Address), a.address);
    b.ticks += 1;
    b.link->GetAnnouncer()->AgeTable();
    EXPECT_EQ(b.Heard("A", "Plots")->Address, StationRecord::Stale);
    EXPECT_EQ(b.link->SendFile(a.folder + "/none", *b.Heard("A", "Plots"), -1), StaleStation);

    a.link->GetAnnouncer()->SendQueuePackets(platform::Ipv4::Broadcast());
    EXPECT_TRUE(Eventually([&] { return b.Heard("A", "Plots")->Address != StationRecord::Stale; }));
    EXPECT_EQ(b.link->Table().Count(), 3u); // revived in place
}

TEST_F(Announcing, AStationOfTheOwnNameIsIgnoredFromAnyAddress)
{
    platform::UdpSocket stranger(LoopbackAddress(3), 0, false);
    stranger.SendTo(Packet(StationRecord::Kind::QueueAnnouncement, "B"), {b.address, 7660});
    stranger.SendTo(Packet(StationRecord::Kind::QueueAnnouncement, "C"), {b.address, 7660});
    ASSERT_TRUE(Eventually([&] { return b.Heard("C", "Q").has_value(); }));
    EXPECT_FALSE(b.Heard("B", "Q"));
    // A packet that names no address is stored with its source address, one that names an
    // address (a station announcing another of its adapters) with that one.
    EXPECT_EQ(AddressOfStored(b.Heard("C", "Q")->Address), LoopbackAddress(3));
    stranger.SendTo(Packet(StationRecord::Kind::Accepted, "D", StoredAddress(LoopbackAddress(9))),
                    {b.address, 7660});
    ASSERT_TRUE(Eventually([&] { return b.Heard("D", "Q").has_value(); }));
    EXPECT_EQ(AddressOfStored(b.Heard("D", "Q")->Address), LoopbackAddress(9));
}

// A station joins the poll list once, the list holds fifty, and only what was added is kept in
// the settings file.
TEST(PollList, AddsEachStationOnceAndRefusesAFiftyFirst)
{
    Station station("Polling", 4);
    const auto host = [](int n) { return fmt::format("127.9.{}.{}", n / 200, 1 + n % 200); };
    ASSERT_EQ(station.link->AddPollAddress(host(0), true), 1);
    for (int n = 1; n < 50; ++n)
        ASSERT_EQ(station.link->AddPollAddress(host(n), false), 1) << n;
    EXPECT_EQ(station.link->AddPollAddress(host(0), false), 1);
    EXPECT_EQ(station.link->AddPollAddress(host(50), true), 0);
    EXPECT_EQ(station.link->PollServers(false), 50);
    EXPECT_EQ(station.link->AddPollAddress("no-such-station.invalid", true), 0);

    const std::string settings = platform::ReadTextFile(station.settings);
    EXPECT_NE(settings.find("," + host(0)), std::string::npos);
    EXPECT_EQ(settings.find(host(50)), std::string::npos);
}

TEST_F(Announcing, RequestsAreAnsweredStatusToTheSenderAndQueuesToTheConfiguredPort)
{
    records::DeviceStatusBlock block;
    block.Phase = 2;
    block.TotalSheets = 10;
    block.TotalDone = 4;
    block.Roll = 1;
    block.Width = 14400;
    block.JobName = "Bridge";
    a.status.block = block;
    ASSERT_EQ(a.link->SetQueueInformation(Queue("Plots", R"(C:\queues\plots)"), 1), 1);

    platform::UdpSocket asker(LoopbackAddress(3), 0, false);
    asker.SendTo(Packet(StationRecord::Kind::StatusRequest), {a.address, 7660});
    std::array<std::uint8_t, 2048> buffer{};
    const auto status = asker.Receive(buffer, std::chrono::seconds(5));
    ASSERT_TRUE(status);
    const std::string text(reinterpret_cast<const char*>(buffer.data()), status->size);
    EXPECT_TRUE(text.starts_with("Content-Type: text/plain\n\nstatus=2 ")) << text;
    EXPECT_NE(text.find(" ht=10 hs=4 hg=6 "), std::string::npos) << text;
    EXPECT_NE(text.find(" jr=2 jw=36.0in "), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(" jn=Bridge")) << text;

    platform::UdpSocket listener(LoopbackAddress(3), 7660, false);
    asker.SendTo(Packet(StationRecord::Kind::QueueRequest), {a.address, 7660});
    const auto announcement = listener.Receive(buffer, std::chrono::seconds(5));
    ASSERT_TRUE(announcement);
    EXPECT_EQ(announcement->size, StationRecord::StoredSize);
    EXPECT_EQ(records::Decode<StationRecord>(buffer).QueueName, "Plots");
    EXPECT_FALSE(asker.Receive(buffer, std::chrono::milliseconds(200))); // not to the source port
}

TEST_F(Announcing, AStationWhoseTransferServerCannotStartOffersNoQueuesAndSaysWhy)
{
    const platform::TcpListener taken(TransferPort, LoopbackAddress(4).Dotted());
    Station c{"C", 4, Listing(LoopbackAddress(2))};
    ASSERT_NE(c.table, nullptr);
    EXPECT_EQ(c.link->GetTransferServer(), nullptr);
    EXPECT_EQ(c.link->SetQueueInformation(Queue("Plots", R"(C:\queues\plots)"), 1), 0);
    // Nor once its record is given again, as one that serves.
    ASSERT_EQ(c.link->SetInformation(OwnRecord("C")), c.table);
    EXPECT_EQ(c.link->SetQueueInformation(Queue("Plots", R"(C:\queues\plots)"), 1), 0);
    c.link->GetAnnouncer()->SendQueuePackets(platform::Ipv4::Broadcast());

    ASSERT_EQ(a.link->SetQueueInformation(Queue("Plots", R"(C:\queues\plots)"), 1), 1);
    a.link->GetAnnouncer()->SendQueuePackets(platform::Ipv4::Broadcast());
    ASSERT_TRUE(Eventually([&] { return b.Heard("A", "Plots").has_value(); }));
    EXPECT_FALSE(b.Heard("C", "Plots"));
    EXPECT_NE(::test::Slurp(platform::LogPath()).find("warning: This station cannot take jobs"),
              std::string::npos);
}

TEST_F(Announcing, TheFirstAnnouncementGoesOutAtOnceAndThenEveryFourthStep)
{
    platform::UdpSocket socket(LoopbackAddress(3), 0, true);
    StationTable table;
    table.SetOwn(OwnRecord("SELF"));
    QueueShares shares;
    shares.Set(Queue("Plots", "q"), true);
    FakeStatus status;
    AnnounceSettings settings;
    settings.udpPort = 7660;
    // A period that a third does not divide into whole milliseconds too.
    for (const int seconds : {10, 1}) {
        settings.period = std::chrono::seconds(seconds);
        Announcer unheard(socket, LoopbackAddress(3), table, shares, status, settings,
                          [] { return 0u; });
        std::vector<int> announced;
        for (int step = 0; step < 9; ++step)
            unheard.Step([&] { announced.push_back(step); });
        EXPECT_EQ(announced, (std::vector<int>{0, 4, 8})) << seconds;
    }
    settings.period = std::chrono::seconds(30);
    Announcer announcer(socket, LoopbackAddress(3), table, shares, status, settings,
                        [] { return 0u; });
    announcer.SetAddressLists({{LoopbackAddress(4)}, {LoopbackAddress(5)}});
    platform::UdpSocket listener(LoopbackAddress(4), 7660, false);
    platform::UdpSocket polled(LoopbackAddress(5), 7660, false);

    std::vector<int> announced;
    for (int step = 0; step < 9; ++step)
        announcer.Step([&] { announced.push_back(step); });
    EXPECT_EQ(announced, (std::vector<int>{0, 4, 8}));
    std::array<std::uint8_t, 1024> buffer{};
    // Each cycle announces the queues to the broadcast list and asks the poll list for theirs.
    const auto count = [&](platform::UdpSocket& socket, StationRecord::Kind kind) {
        int received = 0;
        while (socket.Receive(buffer, std::chrono::milliseconds(100)))
            received += records::Decode<StationRecord>(buffer).IsKind(kind) ? 1 : 0;
        return received;
    };
    EXPECT_EQ(count(listener, StationRecord::Kind::QueueAnnouncement), 3);
    EXPECT_EQ(count(polled, StationRecord::Kind::QueueRequest), 3);

    status.valid = false; // an unreadable controller status holds announcements back
    for (int step = 0; step < 4; ++step)
        announcer.Step({});
    EXPECT_FALSE(listener.Receive(buffer, std::chrono::milliseconds(100)));
}

// A station that serves nothing neither answers nor announces; one that is set to send no
// announcements still tells its status.
TEST(Announcer, OnlyAServingStationSetToSendOffersItsQueues)
{
    const struct {
        bool send;
        std::uint32_t serving;
        bool tellsStatus;
    } cases[] = {{false, 1, true}, {true, 0, false}};
    for (const auto& station : cases) {
        platform::UdpSocket socket(LoopbackAddress(3), 0, true);
        StationTable table;
        StationRecord own = OwnRecord("SELF");
        own.ServingFlag = station.serving;
        table.SetOwn(own);
        QueueShares shares;
        shares.Set(Queue("Plots", "q"), true);
        FakeStatus status;
        status.block = records::DeviceStatusBlock{};
        AnnounceSettings settings;
        settings.udpPort = 7660;
        settings.sendBroadcast = station.send;
        Announcer announcer(socket, LoopbackAddress(3), table, shares, status, settings,
                            [] { return 0u; });
        announcer.SetAddressLists({{LoopbackAddress(4)}, {}});
        platform::UdpSocket listener(LoopbackAddress(4), 7660, false);
        platform::UdpSocket asker(LoopbackAddress(4), 0, false);

        announcer.Step({}); // the first cycle is due at once
        announcer.Handle(Packet(StationRecord::Kind::QueueRequest), {LoopbackAddress(4), 1});
        announcer.Handle(Packet(StationRecord::Kind::StatusRequest),
                         {LoopbackAddress(4), asker.Port()});
        std::array<std::uint8_t, 1024> buffer{};
        EXPECT_FALSE(listener.Receive(buffer, std::chrono::milliseconds(100))) << station.send;
        EXPECT_EQ(asker.Receive(buffer, std::chrono::milliseconds(station.tellsStatus ? 5000 : 100))
                      .has_value(),
                  station.tellsStatus)
            << station.send;
    }
}

} // namespace
} // namespace lanlink::test
