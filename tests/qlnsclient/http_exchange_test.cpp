#include "qlnsclient/errors.h"
#include "qlnsclient/http_exchange.h"
#include "qlnsclient/messages.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

using namespace qlnsclient;
using namespace std::chrono_literals;

namespace {

/// A socket that closes with its owner.
class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Socket& operator=(Socket&& other) noexcept
    {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }
    ~Socket() { Close(); }
    int Fd() const { return fd_; }
    void Close()
    {
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
    }

private:
    int fd_ = -1;
};

/// A service of the test's own on a port of loopback, served by a thread of its own until it goes.
class TestService {
public:
    TestService() : listener_(Listen(0))
    {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        ::getsockname(listener_.Fd(), reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    virtual ~TestService() = default;

    RequestTarget Target(bool secure = false) const
    {
        return {.host = "127.0.0.1",
                .port = static_cast<std::uint16_t>(port),
                .secure = secure,
                .path = "/qlns",
                .proxy = ProxyKind::Direct};
    }

    int port = 0;

protected:
    /// Starts the thread; the derived class's constructor calls it last, and its destructor
    /// calls Stop first, so that the thread never outlives what it serves with.
    void Run()
    {
        thread_ = std::thread([this] { Serve(); });
    }
    void Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    virtual void Serve() = 0;

    static Socket Listen(int port)
    {
        Socket socket(::socket(AF_INET, SOCK_STREAM, 0));
        const int on = 1;
        ::setsockopt(socket.Fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        if (::bind(socket.Fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(socket.Fd(), 8) != 0)
            throw std::runtime_error("the test's service cannot listen");
        return socket;
    }

    bool Readable(const Socket& socket) const
    {
        pollfd entry{socket.Fd(), POLLIN, 0};
        while (!stop_) {
            if (::poll(&entry, 1, 50) > 0)
                return true;
        }
        return false;
    }

    Socket Accept() const
    {
        return Readable(listener_) ? Socket(::accept(listener_.Fd(), nullptr, nullptr)) : Socket();
    }

    Socket listener_;
    std::atomic<bool> stop_ = false;

private:
    std::thread thread_;
};

/// A service of the test's own that answers a first request on a kept-alive connection, and is
/// killed as the second one comes on it: before it has read a byte of that request (the kernel
/// then resets the connection, as it does for a dead process with bytes unread), or once it has
/// read all of it. It is away for a while, as a restarted service is, and then answers whatever
/// reaches it on the same port.
class KilledService final : public TestService {
public:
    enum class Strike { BeforeTheRequest, AfterTheRequest };

    KilledService(Strike strike, std::chrono::milliseconds away) : strike_(strike), away_(away)
    {
        Run();
    }
    ~KilledService() override { Stop(); }

    /// Waits until the service is dead, and not yet back; false when it was not killed.
    [[nodiscard]] bool WaitForKill() const
    {
        return dead_.wait_for(10s) == std::future_status::ready;
    }
    /// The requests that reached the service after its restart.
    int RequestsAfterRestart() const { return afterRestart_; }
    std::string LastBody() const
    {
        const std::lock_guard lock(mutex_);
        return lastBody_;
    }

private:
    // Reads one request, head and body.
    bool Read(const Socket& connection)
    {
        std::string text;
        std::size_t headEnd = std::string::npos;
        std::size_t length = 0;
        char buffer[4096];
        while (headEnd == std::string::npos || text.size() < headEnd + length) {
            if (!Readable(connection))
                return false;
            const ssize_t n = ::recv(connection.Fd(), buffer, sizeof buffer, 0);
            if (n <= 0)
                return false;
            text.append(buffer, static_cast<std::size_t>(n));
            if (headEnd == std::string::npos && (headEnd = text.find("\r\n\r\n")) != text.npos) {
                headEnd += 4;
                const std::size_t field = text.find("Content-Length: ");
                length = field < headEnd ? std::stoul(text.substr(field + 16)) : 0;
            }
        }
        {
            const std::lock_guard lock(mutex_);
            lastBody_ = text.substr(headEnd, length);
        }
        return true;
    }

    // Reads one request and answers it on the kept-alive connection. What the request left
    // (its body, and its count after a restart) is kept before the answer goes, so that a client
    // that has its answer finds it.
    bool Answer(const Socket& connection, std::atomic<int>* counted = nullptr)
    {
        if (!Read(connection))
            return false;
        if (counted)
            ++*counted;
        constexpr std::string_view Reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
        return ::send(connection.Fd(), Reply.data(), Reply.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(Reply.size());
    }

    void Serve() override
    {
        Socket connection = Accept();
        if (!Answer(connection))
            return;
        if (strike_ == Strike::BeforeTheRequest)
            Readable(connection);
        else
            Read(connection);
        listener_.Close();
        connection.Close();
        killed_.set_value();
        std::this_thread::sleep_for(away_);
        listener_ = Listen(port);
        while (!stop_) {
            Socket next = Accept();
            while (next.Fd() >= 0 && Answer(next, &afterRestart_)) {
            }
        }
    }

    const Strike strike_;
    const std::chrono::milliseconds away_;
    std::promise<void> killed_;
    std::shared_future<void> dead_ = killed_.get_future().share();
    std::atomic<int> afterRestart_ = 0;
    mutable std::mutex mutex_;
    std::string lastBody_;
};

/// A service that resets every connection before the client's handshake for a while, as one that
/// is killed with connections in its queue does, and then answers the handshake with bytes that are
/// not one.
class ResettingService final : public TestService {
public:
    explicit ResettingService(std::chrono::milliseconds resetting) : resetting_(resetting)
    {
        Run();
    }
    ~ResettingService() override { Stop(); }

    int Resets() const { return resets_; }

private:
    void Serve() override
    {
        const auto until = std::chrono::steady_clock::now() + resetting_;
        while (!stop_) {
            Socket connection = Accept();
            if (connection.Fd() < 0)
                continue;
            if (std::chrono::steady_clock::now() < until) {
                const linger reset{1, 0};
                ::setsockopt(connection.Fd(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                ++resets_;
                continue;
            }
            constexpr std::string_view NoHandshake = "HTTP/1.1 400 Bad Request\r\n\r\n";
            ::send(connection.Fd(), NoHandshake.data(), NoHandshake.size(), MSG_NOSIGNAL);
            Readable(connection);
        }
    }

    const std::chrono::milliseconds resetting_;
    std::atomic<int> resets_ = 0;
};

platform::ByteView Bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class HttpExchangeTest : public ::testing::Test {
protected:
    std::unique_ptr<HttpExchange> Exchange(const TestService& service, bool secure = false) const
    {
        return std::make_unique<HttpExchange>(pool, service.Target(secure));
    }

    // The first request, which leaves its connection alive in the pool.
    void KeepAConnection(const KilledService& service) const
    {
        const auto first = Exchange(service);
        first->Start(5);
        first->Write(Bytes("first"));
        ASSERT_EQ(first->Finish(), 200);
        first->Drain();
    }

    std::shared_ptr<ConnectionPool> pool = std::make_shared<ConnectionPool>();
};

TEST_F(HttpExchangeTest, ARequestOnAConnectionThatAKillLeftDeadWaitsForTheServiceToComeBack)
{
    KilledService service(KilledService::Strike::BeforeTheRequest, 1500ms);
    KeepAConnection(service);

    const auto second = Exchange(service);
    second->Start(6);
    ASSERT_TRUE(service.WaitForKill());
    second->Write(Bytes("second"));
    EXPECT_EQ(second->Finish(), 200);
    second->Drain();
    EXPECT_EQ(service.RequestsAfterRestart(), 1);
    EXPECT_EQ(service.LastBody(), "second");
}

// Whether the service is back at once, so that libcurl's fresh connection for the request gets
// through, or stays away, so that it is refused: the request was cut, and is not sent again.
TEST_F(HttpExchangeTest, ARequestThatReachedTheServiceIsNotSentAgain)
{
    for (const auto away : {0ms, 1500ms}) {
        SCOPED_TRACE(away.count());
        KilledService service(KilledService::Strike::AfterTheRequest, away);
        KeepAConnection(service);

        const auto second = Exchange(service);
        try {
            second->Start(6);
            second->Write(Bytes("second"));
            second->Finish();
            ADD_FAILURE() << "the request was answered by a dead service";
        } catch (const cmnlib::wininet_error& error) {
            EXPECT_EQ(error.Entry(0).code, net::ConnectionAborted);
        }
        ASSERT_TRUE(service.WaitForKill());
        EXPECT_EQ(service.RequestsAfterRestart(), 0);
    }
}

TEST_F(HttpExchangeTest, AHandshakeThatTheServiceResetIsTriedAgainAndOneThatFailsIsNot)
{
    ResettingService service(1000ms);
    const auto started = std::chrono::steady_clock::now();
    try {
        Exchange(service, true)->Start(4);
        ADD_FAILURE() << "a handshake went through";
    } catch (const cmnlib::wininet_error& error) {
        EXPECT_EQ(error.Entry(0).code, net::SecurityChannelError);
    }
    EXPECT_GT(service.Resets(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s)
        << "the failed handshake was retried";
}

} // namespace
