#include "lanlink/announcer.h"

#include "lanlink/job_limits.h"
#include "platform/error.h"

#include <algorithm>

namespace lanlink {

using records::StationRecord;

namespace {

constexpr std::size_t LargestPacket = 1024;

StationRecord RequestOfKind(StationRecord::Kind kind)
{
    StationRecord request;
    request.KindWord = static_cast<std::uint32_t>(kind);
    return request;
}

} // namespace

Announcer::Announcer(platform::UdpSocket& socket, platform::Ipv4 bound, StationTable& table,
                     const QueueShares& shares, StatusSource& status, AnnounceSettings settings,
                     TickCount ticks)
    : socket_(socket),
      bound_(bound),
      table_(table),
      shares_(shares),
      status_(status),
      settings_(settings),
      ticks_(std::move(ticks))
{}

void Announcer::SetAddressLists(AddressLists lists)
{
    const std::scoped_lock lock(mutex_);
    lists_ = std::move(lists);
}

Announcer::PollAdded Announcer::AddPollAddress(platform::Ipv4 address)
{
    const std::scoped_lock lock(mutex_);
    if (std::ranges::find(lists_.poll, address) != lists_.poll.end())
        return PollAdded::Known;
    if (lists_.poll.size() >= AddressLists::MostPolled)
        return PollAdded::Full;
    lists_.poll.push_back(address);
    return PollAdded::Added;
}

void Announcer::Send(platform::ByteView packet, platform::Ipv4 to)
{
    // A station that cannot reach another now tries again at the next cycle.
    platform::Guarded([&] { socket_.SendTo(packet, {to, settings_.udpPort}); });
}

void Announcer::Broadcast(platform::ByteView packet)
{
    try {
        socket_.SendTo(packet, {platform::Ipv4::Broadcast(), settings_.udpPort});
    } catch (const platform::Error&) {
        // Without a default route the limited broadcast has no way out; each adapter's own
        // broadcast address still reaches its network.
        for (const platform::NetworkAdapter& adapter :
             platform::Guarded<std::vector<platform::NetworkAdapter>>(
                 {}, platform::ListNetworkAdapters)) {
            if (adapter.up && !adapter.loopback && adapter.broadcast)
                Send(packet, *adapter.broadcast);
        }
    }
}

void Announcer::Handle(platform::ByteView packet, platform::UdpEndpoint from)
{
    if (packet.size() < StationRecord::StoredSize)
        return;
    std::array<std::uint8_t, StationRecord::StoredSize> bytes{};
    std::ranges::copy(packet.first(bytes.size()), bytes.begin());
    StationRecord::TerminateTexts(bytes);
    StationRecord record = records::Decode<StationRecord>(bytes);
    if (!StationRecord::IsAddress(record.Address))
        record.Address = StoredAddress(from.address);

    const bool serving = table_.Own().ServingFlag != 0;
    if (record.IsKind(StationRecord::Kind::QueueAnnouncement) ||
        record.IsKind(StationRecord::Kind::Accepted)) {
        // The station that a name was first heard from keeps it while it is heard.
        table_.Store(std::move(record), ticks_(), StoredAddress(from.address),
                     static_cast<std::uint32_t>(StalePeriods * settings_.period.count()));
    } else if (record.IsKind(StationRecord::Kind::StatusRequest) && serving) {
        if (const auto status = status_.DeviceStatus())
            platform::Guarded(
                [&] { socket_.SendTo(platform::AsBytes(StatusText(*status)), from); });
    } else if (record.IsKind(StationRecord::Kind::QueueRequest) && serving) {
        SendQueuePackets(from.address);
    }
}

bool Announcer::ReceiveOne(std::optional<std::chrono::milliseconds> timeout)
{
    std::array<std::uint8_t, LargestPacket> buffer{};
    const auto received = socket_.Receive(buffer, timeout);
    if (!received)
        return false;
    Handle(platform::ByteView(buffer).first(received->size), received->from);
    return true;
}

void Announcer::SendQueuePackets(platform::Ipv4 to)
{
    std::vector<platform::Ipv4> alsoTo;
    std::uint32_t address = 0;
    {
        const std::scoped_lock lock(mutex_);
        if (!statusValid_)
            return;
        if (to == platform::Ipv4::Broadcast())
            alsoTo = lists_.broadcast;
        address = announceAddress_;
    }
    const StationRecord own = table_.Own();
    if (!settings_.sendBroadcast || own.ServingFlag == 0)
        return;
    for (const records::QueueShareRecord& queue : shares_.Enabled()) {
        const auto packet = records::Encode(BuildAnnouncement(own, queue, address));
        if (to == platform::Ipv4::Broadcast())
            Broadcast(packet);
        else
            Send(packet, to);
        for (const platform::Ipv4 listed : alsoTo) {
            if (listed != platform::Ipv4::Any())
                Send(packet, listed);
        }
    }
}

int Announcer::PollServers(bool broadcastToo)
{
    const auto request = records::Encode(RequestOfKind(StationRecord::Kind::QueueRequest));
    if (broadcastToo)
        Broadcast(request);
    std::vector<platform::Ipv4> poll;
    {
        const std::scoped_lock lock(mutex_);
        poll = lists_.poll;
    }
    for (const platform::Ipv4 address : poll)
        Send(request, address);
    return static_cast<int>(poll.size());
}

void Announcer::Step(const std::function<void()>& announced)
{
    StatusArea area = table_.Own().StatusArea;
    const bool valid = status_.Refresh(area);
    table_.SetOwnStatus(area);
    const std::uint32_t address =
        bound_ != platform::Ipv4::Any()
            ? StoredAddress(bound_)
            : SelectAnnounceAddress(status_.ControllerPrinterAddress(),
                                    platform::Guarded<std::vector<platform::NetworkAdapter>>(
                                        {}, platform::ListNetworkAdapters));
    bool due = false;
    {
        const std::scoped_lock lock(mutex_);
        statusValid_ = valid;
        announceAddress_ = address;
        due = stepsToCycle_ == 0;
        stepsToCycle_ = due ? AnnounceSettings::StepsPerCycle - 1 : stepsToCycle_ - 1;
    }
    if (due) {
        SendQueuePackets(platform::Ipv4::Broadcast());
        PollServers(false);
        if (announced)
            announced();
    }
}

void Announcer::AgeTable()
{
    table_.Age(ticks_(), static_cast<std::uint32_t>(StalePeriods * settings_.period.count()));
}

} // namespace lanlink
