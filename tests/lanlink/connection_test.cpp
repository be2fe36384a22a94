#include "fixtures.h"
#include "lanlink/connection_server.h"
#include "platform/log.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

namespace lanlink::test {
namespace {

using namespace std::chrono_literals;

platform::TcpSocket ConnectFrom(platform::Ipv4 peer, const ConnectionServer& server)
{
    auto socket = platform::TcpSocket::Connect(LoopbackAddress(1).Dotted(), server.Port(), 5s, 0,
                                               peer.Dotted());
    socket.SetTimeout(5s);
    return socket;
}

std::string ReceiveText(platform::TcpSocket& socket, std::size_t size)
{
    std::string text(size, '\0');
    platform::ByteSpan bytes(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    return socket.ReceiveExactly(bytes) ? text : std::string();
}

/// A request "a" is answered, and its connection then ends only with its peer, as one whose answer
/// is long in going would; any other is told "ok" and goes on being served.
void ServeTestRequests(ConnectionServer& server)
{
    server.Start([&](platform::TcpSocket& socket) {
        std::array<std::uint8_t, 1> byte{};
        if (Deadline(30s).Receive(socket, byte) == 0)
            return;
        if (byte[0] == 'a')
            server.Answer(socket, platform::AsBytes("answer"));
        else
            socket.Send("ok");
        platform::Guarded([&] {
            while (Deadline(30s).Receive(socket, byte) != 0) {
            }
        });
    });
}

TEST(ConnectionServer, AConnectionThatHasGivenItsAnswerBelongsToNoPeerAndIsNeverClosedForRoom)
{
    // One connection from each address.
    ConnectionServer server(LoopbackAddress(1), 0, 8, 1, "test server",
                            ConnectionPool::PeerClose::Waits);
    ServeTestRequests(server);
    const platform::Ipv4 peer = LoopbackAddress(2);
    auto answered = ConnectFrom(peer, server);
    answered.Send("a");
    ASSERT_EQ(ReceiveText(answered, 6), "answer");

    // The peer asks again at once: it holds nothing yet, and the answered connection stays.
    auto next = ConnectFrom(peer, server);
    next.Send("x");
    ASSERT_EQ(ReceiveText(next, 2), "ok");
    EXPECT_FALSE(answered.WaitReadable(100ms));
    // Beside its second, a third closes the second.
    auto third = ConnectFrom(peer, server);
    third.Send("x");
    ASSERT_EQ(ReceiveText(third, 2), "ok");
    EXPECT_TRUE(next.WaitReadable(1s));
    EXPECT_FALSE(answered.WaitReadable(100ms));
}

TEST(ConnectionServer, AConnectionThatHasGivenItsAnswerTakesNoPlaceOfThoseServed)
{
    const auto ask = [](const ConnectionServer& server, int peer, std::string_view request) {
        auto socket = ConnectFrom(LoopbackAddress(peer), server);
        socket.Send(request);
        return socket;
    };
    const auto served = [](platform::TcpSocket socket) {
        try {
            return ReceiveText(socket, 2) == "ok";
        } catch (const platform::Error&) {
            return false; // closed unserved
        }
    };

    // Two served at once: beside one that only ends, two are served, and neither is closed.
    ConnectionServer server(LoopbackAddress(1), 0, 2, 2, "test server",
                            ConnectionPool::PeerClose::Waits);
    ServeTestRequests(server);
    auto answered = ask(server, 2, "a");
    ASSERT_EQ(ReceiveText(answered, 6), "answer");
    auto first = ask(server, 3, "x");
    ASSERT_EQ(ReceiveText(first, 2), "ok");
    auto second = ask(server, 4, "x");
    EXPECT_EQ(ReceiveText(second, 2), "ok");
    EXPECT_FALSE(first.WaitReadable(200ms));

    // While as many are ending as may be served, a newcomer is closed unserved; once one has
    // ended, it is served.
    ConnectionServer ending(LoopbackAddress(1), 0, 2, 2, "test server",
                            ConnectionPool::PeerClose::Waits);
    ServeTestRequests(ending);
    auto one = ask(ending, 2, "a");
    auto two = ask(ending, 3, "a");
    ASSERT_EQ(ReceiveText(one, 6), "answer");
    ASSERT_EQ(ReceiveText(two, 6), "answer");
    EXPECT_FALSE(served(ask(ending, 4, "x")));
    one.Shutdown();
    EXPECT_TRUE(Eventually([&] { return served(ask(ending, 4, "x")); }));
}

TEST(ConnectionServer, AFailedAcceptIsLoggedAndTheServerTakesConnectionsAgain)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' runtime needs descriptors of its own to check memory, and reports every
    // check as a fault once there are none.
    GTEST_SKIP() << "the sanitizers cannot run out of descriptors";
#endif
    ConnectionServer server(LoopbackAddress(1), 0, 8, 8, "test server",
                            ConnectionPool::PeerClose::Waits);
    server.Start([](platform::TcpSocket& socket) { socket.Send("served"); });
    platform::LogInfo("A process without descriptors follows.");
    const std::size_t logStart = ::test::Slurp(platform::LogPath()).size();

    // A socket made while there are descriptors, and connected once the process has none: the
    // server cannot accept it, nor write its log, whose line then goes to the standard error.
    const platform::Descriptor client(::socket(AF_INET, SOCK_STREAM, 0));
    ASSERT_TRUE(client);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(server.Port())};
    address.sin_addr.s_addr = htonl(LoopbackAddress(1).value);
    std::optional<StandardErrorPipe> error(std::in_place);
    const std::string failed = fmt::format(
        "The server at port {} could not take a connection, and tries again every 500 ms",
        server.Port());
    rlimit descriptors{};
    ::getrlimit(RLIMIT_NOFILE, &descriptors);
    const int lowestFree = ::dup(STDERR_FILENO);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit none = descriptors;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    ::setrlimit(RLIMIT_NOFILE, &none);
    const int connected =
        ::connect(client.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    const bool triedAndFailed = error->WaitFor(failed);
    ::setrlimit(RLIMIT_NOFILE, &descriptors);
    const std::string said = error->Text();
    error.reset();
    EXPECT_EQ(connected, 0);
    EXPECT_TRUE(triedAndFailed) << said;

    // It tries again, and serves the connection.
    timeval patience{.tv_sec = 5};
    ::setsockopt(client.Get(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    std::array<char, 6> served{};
    EXPECT_EQ(::recv(client.Get(), served.data(), served.size(), MSG_WAITALL), 6);
    EXPECT_EQ(std::string_view(served.data(), served.size()), "served");
    EXPECT_NE(
        ::test::Slurp(platform::LogPath())
            .find(fmt::format("The server at port {} takes connections again.", server.Port()),
                  logStart),
        std::string::npos);
}

} // namespace
} // namespace lanlink::test
