// Whether a machine answers an ICMP echo request.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct EchoResult {
    std::string addressText;                            ///< Dotted; empty when the name is unknown.
    std::uint32_t address = 0;                          ///< In network byte order.
    std::optional<std::chrono::milliseconds> roundTrip; ///< None without a reply.
};

/// Sends one request and waits for its reply. The process needs the right to open an ICMP socket:
/// a group in `net.ipv4.ping_group_range`, or CAP_NET_RAW. Without it there is no reply, and the
/// log says why.
EchoResult Echo(const std::string& host, std::chrono::milliseconds timeout);

} // namespace platform
