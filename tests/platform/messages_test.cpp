#include "child_process.h"
#include "failure_code.h"
#include "platform/dde.h"
#include "platform/message_window.h"
#include "platform/tcp.h"
#include "support/folders.h"

#include <gmock/gmock.h>
#include <poll.h>

#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

bool IsReady(const MessageWindow& window)
{
    pollfd watched{window.ReadyDescriptor(), POLLIN, 0};
    return poll(&watched, 1, 0) == 1;
}

TEST(MessageWindow, ABusyOwnerLosesNoPostAndKeepsTheirOrder)
{
    constexpr int count = 1500;
    std::int64_t next = 0;
    MessageWindow window([&](const WindowMessage& message) {
        EXPECT_EQ(message.lParam, next++);
        return 0;
    });
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(PostMessage(window.Id(), {UserMessage, 0, i}));
    EXPECT_TRUE(IsReady(window));
    EXPECT_EQ(window.Dispatch(), count);
    EXPECT_FALSE(IsReady(window));
}

TEST(MessageWindow, ASenderGetsTheResultOrGivesUp)
{
    const WindowMessage sent{UserMessage, -1, 1ll << 40, "text", {0, 1}};
    MessageWindow window([&](const WindowMessage& message) { return message == sent ? 42 : 0; });
    EXPECT_EQ(SendMessage(window.Id(), sent, 10ms), std::nullopt);
    EXPECT_EQ(window.Send(window.Id(), sent), 42);
}

TEST(MessageWindow, ATagIsSeenInItsStationUntilItsProcessDies)
{
    test::ChildProcess host([] {
        const MessageWindow window({}, PrintHostTag);
        test::ChildProcess::Freeze();
    });
    ASSERT_TRUE(host.WaitUntilFrozen());
    EXPECT_FALSE(FindWindowByTag(MainFrameTag));
    const WindowId window = FindWindowByTag(PrintHostTag).value();
    EXPECT_TRUE(test::ChildProcess([&] {
                    setenv("SHOPFLOOR_HOME", test::Scratch("other").c_str(), 1);
                    EXPECT_FALSE(FindWindowByTag(PrintHostTag) || PostMessage(window, {}));
                }).Succeeds());

    const std::jthread killer([&] { host.Kill(); });
    EXPECT_EQ(SendMessage(window, {}, 1h), std::nullopt);
    EXPECT_FALSE(FindWindowByTag(PrintHostTag) || PostMessage(window, {}));
}

TEST(Dde, AnswersArriveWithTheirRequest)
{
    DdeClient client;
    EXPECT_FALSE(client.Connect("JOB", "system"));

    DdeItem stored;
    DdeServer server("Job", "System",
                     {.execute =
                          [&](WindowId from, const std::string& command) {
                              return command != "[busy()]" && DdeServer::SendStatus(from, 5) &&
                                     DdeServer::SendData(from, stored) &&
                                     DdeServer::SendStatus(from, 0);
                          },
                      .poke =
                          [&](WindowId, const DdeItem& item) {
                              stored = item;
                              return true;
                          }});
    std::jthread serving([&](std::stop_token stop) {
        while (!stop.stop_requested())
            server.Window().Dispatch(10ms);
    });

    ASSERT_TRUE(client.Connect("JOB", "system"));
    const DdeItem pen{"DDEPenImage", Bytes(44, 7)};
    EXPECT_TRUE(client.Poke(pen).acknowledged);
    const DdeReply reply = client.Execute("[getpeninfo(\"7\")]");
    EXPECT_TRUE(reply.acknowledged);
    EXPECT_THAT(reply.statuses, ElementsAre(5, 0));
    EXPECT_THAT(reply.items, ElementsAre(pen));
    const DdeReply refused = client.Execute("[busy()]");
    EXPECT_TRUE(refused.answered);
    EXPECT_FALSE(refused.acknowledged);

    // A server that leaves the request waiting has not said no: it may still do it.
    serving.request_stop();
    serving.join();
    const DdeReply waiting = client.Execute("[getpeninfo(\"7\")]", 50ms);
    EXPECT_FALSE(waiting.answered || waiting.acknowledged);
    EXPECT_TRUE(waiting.waiting);
    EXPECT_FALSE(refused.waiting);
    EXPECT_EQ(server.Window().Dispatch(), 1);
}

TEST(Tcp, CarriesMoreThanTheBuffersHold)
{
    TcpListener listener;
    const Bytes sent(8'000'000, 0x5A);
    const std::jthread sender(
        [&] { TcpSocket::Connect("localhost", listener.Port(), 60s).Send(sent); });

    TcpSocket socket = listener.Accept(60s).value();
    Bytes received(sent.size());
    EXPECT_TRUE(socket.ReceiveExactly(received));
    EXPECT_TRUE(received == sent);
    EXPECT_FALSE(socket.ReceiveExactly(received));
}

TEST(Tcp, ASilentOrVanishedPeerIsAFailure)
{
    TcpListener listener;
    EXPECT_FALSE(listener.Accept(1ms));
    TcpSocket socket = TcpSocket::Connect("127.0.0.1", listener.Port(), 60s);
    socket.SetTimeout(20ms);
    Bytes data(32'000'000);
    EXPECT_EQ(test::FailureCode([&] { return socket.Receive(data); }), ETIMEDOUT);
    EXPECT_EQ(test::FailureCode([&] { socket.Send(data); }), ETIMEDOUT);

    listener.Accept(60s).reset();
    EXPECT_THROW(socket.Send(data), SystemError);
    EXPECT_THROW(socket.Send(data), SystemError);
}

TEST(Tcp, TellsWithoutWaitingWhetherMoreMayArrive)
{
    using enum TcpSocket::Inflow;
    TcpListener listener;
    // Eventually: what the peer did reaches this side a moment later.
    const auto becomes = [](const TcpSocket& socket, TcpSocket::Inflow inflow) {
        for (int wait = 0; wait < 500 && socket.InflowNow() != inflow; ++wait)
            std::this_thread::sleep_for(10ms);
        return socket.InflowNow() == inflow;
    };

    TcpSocket peer = TcpSocket::Connect("127.0.0.1", listener.Port(), 60s);
    TcpSocket socket = listener.Accept(60s).value();
    EXPECT_EQ(socket.InflowNow(), More);
    EXPECT_EQ(socket.Unread(), 0u);
    peer.Send("abc");
    peer.FinishSending();
    EXPECT_TRUE(becomes(socket, PeerFinished));
    EXPECT_EQ(socket.Unread(), 3u); // what came before the end stays to be read
    socket.Shutdown();
    EXPECT_EQ(socket.InflowNow(), Broken);

    TcpSocket resetting = TcpSocket::Connect("127.0.0.1", listener.Port(), 60s);
    TcpSocket reset = listener.Accept(60s).value();
    resetting.ResetOnClose(true);
    {
        const TcpSocket gone = std::move(resetting);
    }
    EXPECT_TRUE(becomes(reset, Broken));
}

} // namespace
} // namespace platform
