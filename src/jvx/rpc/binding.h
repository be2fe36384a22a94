#pragma once

#include "jvx/rpc/channel.h"

#include <atomic>
#include <mutex>

namespace jvx::rpc {

inline constexpr std::string_view LocalProtocol = "ncalrpc";
inline constexpr std::string_view TcpProtocol = "ncacn_ip_tcp";

/// The client's way to one interface of one server. Calls may overlap: each takes a stream of its
/// own, so that one that waits holds up no other. Failures throw RpcError.
class Binding {
public:
    /// Only checks the address. A local protocol takes no host.
    Binding(std::string_view protocol, std::string host, std::string endpoint,
            const Syntax& interface);

    [[nodiscard]] bool IsListening();
    Packet Call(std::uint16_t procedure, platform::Bytes arguments,
                std::chrono::milliseconds timeout);

private:
    Channel Open(const Syntax& interface);
    Channel TakeChannel();
    Packet Exchange(Channel& channel, Packet packet);

    std::string host_;
    std::string endpoint_;
    std::optional<std::uint16_t> port_; ///< nothing for the local protocol
    Syntax interface_;
    std::atomic<std::uint32_t> nextCallId_ = 1;
    std::atomic<std::uint32_t> group_ = 0; ///< the streams of one group share context handles
    std::mutex mutex_;
    std::vector<Channel> idle_;
};

} // namespace jvx::rpc
