#include "fixtures.h"

#include <gtest/gtest.h>

namespace lanlink::test {
namespace {

namespace fs = std::filesystem;

class RemoteSites : public ::testing::Test {
protected:
    RemoteSites()
        : keeper("keeper", 1,
                 "[InfoServer]\nPloviWebDir=" + ::test::Scratch("list/ploviweb.ini").string() +
                     "\n"),
          asker("asker", 2,
                "[InfoServer]\nPloviWebServer=keeper," + LoopbackAddress(1).Dotted() + "\n")
    {}

    Station keeper;
    Station asker;
};

TEST_F(RemoteSites, TheListReplacesTheOldCopyOnlyWhenWhole)
{
    ::test::WriteScratch("list/ploviweb.ini", "[Harbour]\r\nLocation=Pier 4\r\n");
    const auto program = ::test::WriteScratch("program/ploviweb.ini", "old");
    const std::string folder = program.parent_path().string() + "/";

    EXPECT_EQ(asker.link->RequestWebList({}, folder), 1);
    EXPECT_EQ(::test::Slurp(program), "[Harbour]\r\nLocation=Pier 4\r\n");
    // The record-level request awaits the delivery the same way, and gives the keeper's result.
    ::test::WriteScratch("list/ploviweb.ini", "[Harbour]\r\nLocation=Pier 5\r\n");
    EXPECT_EQ(asker.link->SendInfoRequest({.folder = folder}, {}), 0);
    EXPECT_EQ(::test::Slurp(program), "[Harbour]\r\nLocation=Pier 5\r\n");
    // The asker named the keeper for one file only.
    EXPECT_EQ(SendJobFile({::test::WriteScratch("x.ini", "x").string(), 0, false},
                          {asker.address, TransferPort, folder, keeper.address}, {}),
              Refused);

    fs::remove(::test::Scratch("list/ploviweb.ini"));
    EXPECT_EQ(asker.link->RequestWebList({}, folder), 0);
    EXPECT_EQ(asker.link->SendInfoRequest({.folder = folder}, {}), FileNotOpened);
    EXPECT_EQ(::test::Slurp(program), "[Harbour]\r\nLocation=Pier 5\r\n");
    EXPECT_EQ(asker.link->RequestWebList("127.0.0.1", folder), 0); // nobody serves there
    // A keeper that cannot be reached is not taken for a delivered list.
    EXPECT_EQ(asker.link->SendInfoRequest({.folder = folder}, "127.0.0.1"), NotConnected);
}

TEST_F(RemoteSites, AHandMadeRequestGetsTheMixedEndianReply)
{
    ::test::WriteScratch("list/ploviweb.ini", "[Harbour]\r\n");
    std::array<std::uint8_t, InfoRecord::StoredSize> request{0, 0, 0, 4, 0, 0, 0, 1};
    auto socket = platform::TcpSocket::Connect(keeper.address.Dotted(), InfoPort,
                                               std::chrono::seconds(5), 0, asker.address.Dotted());
    socket.Send(request); // an empty folder: the asker's base folder
    std::array<std::uint8_t, InfoRecord::StoredSize> reply{};
    ASSERT_TRUE(socket.ReceiveExactly(reply));
    // The asker's link did not ask, so its transfer server takes nothing from the keeper.
    const auto refused = static_cast<std::uint8_t>(Refused);
    EXPECT_EQ((std::vector<std::uint8_t>(reply.begin(), reply.begin() + 12)),
              (std::vector<std::uint8_t>{4, 0, 0, 0, 1, 0, 0, 0, refused, 0xFF, 0xFF, 0xFF}));
    EXPECT_FALSE(fs::exists(asker.folder + "/base/ploviweb.ini"));

    request[3] = 5; // another kind is read and dropped
    auto other =
        platform::TcpSocket::Connect(keeper.address.Dotted(), InfoPort, std::chrono::seconds(5));
    other.Send(request);
    EXPECT_EQ(other.Receive(reply), 0u);
}

TEST_F(RemoteSites, ACrowdOfAddressesShutsNoOtherAskerOut)
{
    ::test::WriteScratch("list/ploviweb.ini", "[Harbour]\r\n");
    const auto connect = [&](std::uint8_t n) {
        auto socket =
            platform::TcpSocket::Connect(keeper.address.Dotted(), InfoPort, std::chrono::seconds(5),
                                         0, LoopbackAddress(n).Dotted());
        socket.Send("x");
        return socket;
    };
    // One address holds two at most: a third ends its first.
    std::vector<platform::TcpSocket> crowd;
    for (int i = 0; i < 3; ++i)
        crowd.push_back(connect(3));
    EXPECT_TRUE(crowd[0].WaitReadable(std::chrono::seconds(5)));
    EXPECT_FALSE(crowd[2].WaitReadable(std::chrono::milliseconds(100)));
    // Four addresses take all eight, and a plain request from another still gets the list.
    for (std::uint8_t n = 4; n <= 6; ++n) {
        crowd.push_back(connect(n));
        crowd.push_back(connect(n));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto program = ::test::WriteScratch("crowded/ploviweb.ini", "old");
    EXPECT_EQ(asker.link->RequestWebList({}, program.parent_path().string() + "/"), 1);
    EXPECT_EQ(::test::Slurp(program), "[Harbour]\r\n");

    // Eight addresses take one each, and an asker that holds none still gets through.
    crowd.clear();
    for (std::uint8_t n = 10; n < 18; ++n)
        crowd.push_back(connect(n));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::test::WriteScratch("crowded/ploviweb.ini", "old");
    EXPECT_EQ(asker.link->RequestWebList({}, program.parent_path().string() + "/"), 1);
    EXPECT_EQ(::test::Slurp(program), "[Harbour]\r\n");
}

} // namespace
} // namespace lanlink::test
