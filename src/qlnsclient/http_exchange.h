// One HTTP POST whose body the caller writes and whose reply it reads, piece by piece, as a pull
// stream over libcurl. Nothing here waits without end: connects and transfers have time limits.
#pragma once

#include "platform/bytes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qlnsclient {

/// Connections kept alive between the exchanges of one connection object and its sessions, shared
/// by any number of threads.
class ConnectionPool {
public:
    ConnectionPool();
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    void* Handle() const { return share_; }

private:
    struct Locks;
    std::unique_ptr<Locks> locks_;
    void* share_ = nullptr;
};

enum class ProxyKind { Direct = 0, Named = 1, Environment = 2 };

/// What one request needs to know, read from the session info when the request starts.
struct RequestTarget {
    std::string host;
    std::uint16_t port = 80;
    bool secure = false;
    std::string path;
    ProxyKind proxy = ProxyKind::Environment;
    std::string proxyServer;
    std::int32_t proxyPort = 80;
    std::string proxyUsername;
    std::string proxyPassword;
};

/// A reply body's source: gives at least one byte, or 0 at its end.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    [[nodiscard]] virtual std::size_t ReadSome(platform::ByteSpan buffer) = 0;
};

class HttpExchange final : public ByteSource {
public:
    HttpExchange(std::shared_ptr<ConnectionPool> pool, RequestTarget target);
    ~HttpExchange() override;
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    /// Adds or replaces a header ("Name: value").
    void AddHeader(const std::string& header);

    /// Starts the request of `length` body bytes and returns once the server is reached. A refused
    /// connection is tried again, with short pauses, for 45 seconds. Throws network failures.
    void Start(std::uint64_t length);
    /// Sends body bytes; all of them are taken before it returns.
    void Write(platform::ByteView bytes);
    std::uint64_t Written() const { return written_; }
    /// Waits for the status of the reply, once the whole body is written.
    int Finish();
    /// A reply header's value, or empty.
    std::string ReplyHeader(const std::string& name) const;

    std::size_t ReadSome(platform::ByteSpan buffer) override;
    /// Reads to the end of the reply, so that its connection can serve the next request, and
    /// fails when the reply was cut short.
    void Drain();

private:
    struct Transfer;
    void Pump(bool (*done)(const Transfer&));
    void Restart();
    [[noreturn]] void ThrowTransferFailure() const;

    std::shared_ptr<ConnectionPool> pool_;
    RequestTarget target_;
    std::unique_ptr<Transfer> transfer_;
    std::vector<std::string> headers_;
    std::uint64_t length_ = 0;
    std::uint64_t written_ = 0;
};

/// "Unknown OS": the client names no operating system to the service.
inline constexpr const char* QlnsOsName = "Unknown OS";
inline constexpr const char* QlnsAgent = "QLNS API/1.6";

} // namespace qlnsclient
