// The receiving side of the line printer protocol (RFC 1179), on this machine's own address.
#pragma once

#include "platform/tcp.h"

#include <atomic>
#include <functional>
#include <thread>

namespace peers {

enum class LpdFault {
    None,
    RefuseJob,  ///< At its first command.
    DropLine,   ///< When the first of its data has come.
    RefuseData, ///< When all of it has come.
    Slow,       ///< It rests between small reads.
};

struct LpdDelivery {
    std::string queue;
    std::string controlFile;
    std::uint64_t announcedSize = 0; ///< 0: the data ended with the stream.
    std::string data;
};

/// Takes one job at a time, for as long as it lives. A job whose line is reset is dropped.
class LpdServer {
public:
    /// Runs on the server's thread. A job for which it throws is refused.
    using Receiver = std::function<void(const LpdDelivery&)>;

    /// Port 0 takes a free one.
    LpdServer(std::uint16_t port, Receiver receiver);

    std::uint16_t Port() const { return listener_.Port(); }
    void SetFault(LpdFault fault) { fault_ = fault; }

private:
    void Serve(platform::TcpSocket& client);
    std::string ReadFile(platform::TcpSocket& client, std::uint64_t size) const;

    platform::TcpListener listener_;
    Receiver receiver_;
    std::atomic<LpdFault> fault_ = LpdFault::None;
    std::jthread thread_;
};

} // namespace peers
