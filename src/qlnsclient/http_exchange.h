// One HTTP POST whose body the caller writes and whose reply it reads, piece by piece, as a pull
// stream over libcurl. Nothing here waits without end: connects and transfers have time limits.
#pragma once

#include "platform/bytes.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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

/// How a request header is added, as the platform's request-header call takes its modifiers.
/// Add and Replace together add a header or replace the one of its name; Add with a coalesce
/// form merges, or adds when the name is not there yet.
namespace header_flags {
/// Adds another line, even beside one of the same name.
inline constexpr std::uint32_t Add = 0x20000000;
/// Adds the header; fails when one of its name is there.
inline constexpr std::uint32_t AddIfNew = 0x10000000;
/// Replaces the header of its name, or removes it when the value is empty; fails when absent.
inline constexpr std::uint32_t Replace = 0x80000000;
/// Merges the value into the header of its name, after a comma or a semicolon.
inline constexpr std::uint32_t Coalesce = 0x40000000;
inline constexpr std::uint32_t CoalesceWithComma = 0x40000000;
inline constexpr std::uint32_t CoalesceWithSemicolon = 0x01000000;
inline constexpr std::uint32_t AddOrReplace = Add | Replace;
} // namespace header_flags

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

    /// Adds the header lines of `text` ("Name: value", several separated by CR LF, a last CR LF
    /// allowed) as `flags` (header_flags) ask, each on the first header of its name. Unknown flags
    /// and malformed lines are refused with E_INVALIDARG; a name that add-if-new finds, or that
    /// replace does not, fails as the network failure of that name. A refused text changes
    /// nothing.
    void AddHeader(std::string_view text, std::uint32_t flags = header_flags::AddOrReplace);

    /// Starts the request of `length` body bytes and returns once the server is reached. A refused
    /// connection, or a handshake that the server reset, is tried again, with short pauses, for 45
    /// seconds from here, also while the body is written, as long as no byte of it went out.
    /// Throws network failures.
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
    /// fails when the reply was cut short or runs on far beyond its last field.
    void Drain();

private:
    struct Transfer;
    void Pump(bool (*done)(const Transfer&));
    [[nodiscard]] bool BeginAgainIfRefused();
    [[noreturn]] void ThrowTransferFailure() const;

    std::shared_ptr<ConnectionPool> pool_;
    RequestTarget target_;
    std::unique_ptr<Transfer> transfer_;
    struct Header {
        std::string name;
        std::string value;
    };
    std::vector<Header> headers_;
    std::uint64_t length_ = 0;
    std::uint64_t written_ = 0;
    std::chrono::steady_clock::time_point connectDeadline_;
};

/// "Unknown OS": the client names no operating system to the service.
inline constexpr const char* QlnsOsName = "Unknown OS";
inline constexpr const char* QlnsAgent = "QLNS API/1.6";

} // namespace qlnsclient
