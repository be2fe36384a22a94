// The local datagram sockets on which window messages travel. Not for use outside the platform
// layer.
#pragma once

#include "platform/bytes.h"
#include "platform/descriptor.h"
#include "platform/message_window.h"

namespace platform {

/// Addresses are abstract, so they vanish with their process. They have no permissions either, so
/// every datagram's sender is checked to be this user.
class WindowSocket {
public:
    struct Datagram {
        Bytes content;
        std::string sender; ///< Empty when it cannot be answered.
    };

    static constexpr std::size_t LargestDatagram = 65 * 1024;

    /// The address of a window of this station and user.
    static std::string AddressOf(WindowId window);
    static bool IsBound(const std::string& address);

    WindowSocket();

    /// False when the address is taken.
    bool Bind(const std::string& address);

    /// False when nobody has the address, or its owner takes nothing for several seconds.
    bool SendTo(const std::string& address, ByteView content) const;

    /// Does not wait. None also for a datagram that is refused.
    std::optional<Datagram> Receive() const;

    int NativeHandle() const { return socket_.Get(); }

private:
    Descriptor socket_;
};

} // namespace platform
