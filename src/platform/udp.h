// IPv4 datagrams, broadcast, and the station's network adapters. Failures throw Error.
#pragma once

#include "platform/bytes.h"
#include "platform/descriptor.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// An IPv4 address. `value` holds the first part of the dotted form in its highest byte.
struct Ipv4 {
    std::uint32_t value = 0;

    static constexpr Ipv4 Any() { return {0}; }
    static constexpr Ipv4 Loopback() { return {0x7F000001}; }
    static constexpr Ipv4 Broadcast() { return {0xFFFFFFFF}; }
    static constexpr Ipv4 FromParts(std::array<std::uint8_t, 4> parts)
    {
        return {std::uint32_t{parts[0]} << 24 | std::uint32_t{parts[1]} << 16 |
                std::uint32_t{parts[2]} << 8 | parts[3]};
    }
    /// Exactly four decimal parts of 0 to 255.
    static std::optional<Ipv4> Parse(std::string_view dotted);

    std::array<std::uint8_t, 4> Parts() const
    {
        return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    }
    std::string Dotted() const;

    bool operator==(const Ipv4&) const = default;
};

struct UdpEndpoint {
    Ipv4 address;
    std::uint16_t port = 0;

    bool operator==(const UdpEndpoint&) const = default;
};

/// A host name looked up: its canonical name and first IPv4 address.
struct HostAddress {
    std::string canonicalName;
    Ipv4 address;
};

/// None when the name does not resolve to an IPv4 address.
std::optional<HostAddress> LookUpHost(const std::string& host);
/// The name that the address resolves back to; none when it has none.
std::optional<std::string> NameOfAddress(Ipv4 address);

/// An adapter that has an IPv4 address.
struct NetworkAdapter {
    std::string name;
    Ipv4 address;
    std::optional<Ipv4> broadcast;
    bool up = false;
    bool loopback = false;
};

/// In the order the system lists them; an adapter with several addresses comes once for each.
std::vector<NetworkAdapter> ListNetworkAdapters();

class UdpSocket {
public:
    /// Bound to `port` of `address`, with address re-use and, when asked, broadcast allowed.
    /// Port 0 takes a free one.
    UdpSocket(Ipv4 address, std::uint16_t port, bool broadcast);

    /// One datagram, whole. Fails with the system's code, such as ENETUNREACH.
    void SendTo(ByteView datagram, UdpEndpoint to);

    struct Received {
        std::size_t size;
        UdpEndpoint from;
    };
    /// The next datagram, cut to the buffer. None when the time runs out or after Shutdown; an
    /// empty `timeout` waits as long as it takes.
    [[nodiscard]] std::optional<Received> Receive(ByteSpan buffer,
                                                  std::optional<std::chrono::milliseconds> timeout);

    /// Ends a Receive of another thread, and every later one.
    void Shutdown();

    std::uint16_t Port() const;

private:
    Descriptor socket_;
    Descriptor stop_;
};

} // namespace platform
