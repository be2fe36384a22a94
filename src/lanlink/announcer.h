// The UDP side of the link: answering packets, and announcing this station's shared queues.
#pragma once

#include "lanlink/queue_shares.h"
#include "lanlink/settings.h"
#include "lanlink/station_status.h"
#include "lanlink/station_table.h"
#include "platform/udp.h"

#include <functional>
#include <mutex>

namespace lanlink {

/// Milliseconds, wrapping at 32 bits.
using TickCount = std::function<std::uint32_t()>;

class Announcer {
public:
    /// A socket `bound` to one address announces that address; one bound to any address
    /// announces the adapter that SelectAnnounceAddress chooses.
    Announcer(platform::UdpSocket& socket, platform::Ipv4 bound, StationTable& table,
              const QueueShares& shares, StatusSource& status, AnnounceSettings settings,
              TickCount ticks);

    void SetAddressLists(AddressLists lists);
    enum class PollAdded { Added, Known, Full };
    /// Known when the address is listed already, Full when the list holds MostPolled.
    PollAdded AddPollAddress(platform::Ipv4 address);

    /// One packet from `from`.
    void Handle(platform::ByteView packet, platform::UdpEndpoint from);
    /// Receives and handles one packet. False once the socket has been shut down, or when the time
    /// runs out.
    bool ReceiveOne(std::optional<std::chrono::milliseconds> timeout);

    /// The announcements of the enabled queues, to `to`; to the broadcast address also to every
    /// listed one. Nothing while the controller's status is unknown or the station serves none.
    void SendQueuePackets(platform::Ipv4 to);
    /// Queue requests to the poll list, and first to everyone when asked. Gives the poll count.
    int PollServers(bool broadcastToo);

    /// One step of the announce thread: the status is refreshed, and the first step of each cycle
    /// (AnnounceSettings::Cycle) announces the queues, asks the poll list and calls `announced`.
    /// The thread then waits one step.
    void Step(const std::function<void()>& announced);
    /// Marks stale the stations not heard for StalePeriods periods.
    void AgeTable();
    std::chrono::milliseconds StepLength() const { return settings_.Step(); }

private:
    void Send(platform::ByteView packet, platform::Ipv4 to);
    void Broadcast(platform::ByteView packet);

    platform::UdpSocket& socket_;
    platform::Ipv4 bound_;
    StationTable& table_;
    const QueueShares& shares_;
    StatusSource& status_;
    AnnounceSettings settings_;
    TickCount ticks_;

    std::mutex mutex_; ///< Guards what follows.
    AddressLists lists_;
    bool statusValid_ = true;
    std::uint32_t announceAddress_ = 0;
    int stepsToCycle_ = 0; ///< Steps until the next cycle begins.
};

} // namespace lanlink
