// What other stations send over the LAN: the UDP packets that the announcer answers, the requests
// and replies of the remote sites list, and the request lines and replies of the job-file
// transfer. The first byte picks the reader; the rest is what the peer sent. Every packet leaves a
// table whose texts fit their fields.
#include "lanlink/announcer.h"
#include "lanlink/info_service.h"
#include "lanlink/transfer_request.h"
#include "records/codec.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace {

using namespace lanlink;

class FixedStatus final : public StatusSource {
public:
    bool Refresh(StatusArea& area) override
    {
        area = {};
        return true;
    }
    std::optional<records::DeviceStatusBlock> DeviceStatus() override { return block; }
    std::optional<std::string> ControllerPrinterAddress() override { return std::nullopt; }

    records::DeviceStatusBlock block{};
};

/// A loopback peer that takes whatever the announcer answers.
struct Peer {
    platform::UdpSocket socket{platform::Ipv4::Loopback(), 0, false};

    void Drain()
    {
        std::array<std::uint8_t, 2048> buffer{};
        while (socket.Receive(buffer, std::chrono::milliseconds(0))) {
        }
    }
};

records::QueueShareRecord SharedQueue(const std::string& folder)
{
    records::QueueShareRecord queue;
    queue.Name = "Plots";
    queue.Folder = folder;
    queue.Flags = 0x40;
    return queue;
}

/// The packet goes to an announcer whose station serves a queue, and may ask it for its status
/// and queues; the answers go to the peer.
void HandlePacket(std::string_view packet, bool serving)
{
    static platform::UdpSocket socket(platform::Ipv4::Loopback(), 0, true);
    static Peer peer;
    StationTable table;
    records::StationRecord own;
    own.Address = records::StationRecord::SenderAddress;
    own.StationName = "SELF";
    own.ServingFlag = serving ? 1 : 0;
    table.SetOwn(own);
    QueueShares shares;
    shares.Set(SharedQueue("plots"), true);
    FixedStatus status;
    AnnounceSettings settings;
    settings.udpPort = peer.socket.Port();
    Announcer announcer(socket, platform::Ipv4::Loopback(), table, shares, status, settings,
                        [] { return 1000u; });
    // Several packets in one input, each of them as long as a station record; the last may be
    // shorter.
    constexpr std::size_t PacketSize = records::StationRecord::StoredSize;
    for (std::size_t at = 0; at < packet.size(); at += PacketSize)
        announcer.Handle(platform::AsBytes(packet.substr(at, PacketSize)),
                         {platform::Ipv4::Loopback(), peer.socket.Port()});
    peer.Drain();
    if (table.Count() > StationTable::Capacity)
        std::abort();
    for (std::size_t i = 1; i < table.Count(); ++i) {
        // Every text of an entry fits its field with the terminator.
        const auto entry = table.Entry(i);
        if (!entry)
            std::abort();
        const auto stored = records::Decode<records::StationRecord>(records::Encode(*entry));
        if (stored.StationName != entry->StationName || stored.Folder != entry->Folder ||
            stored.QueueName != entry->QueueName)
            std::abort();
    }
}

void DecodeInfo(platform::ByteView bytes)
{
    for (const InfoRecord& record :
         {InfoRecord::DecodeRequest(bytes), InfoRecord::DecodeReply(bytes)})
        if (record.folder.find('\0') != std::string::npos)
            std::abort();
}

/// The line parses, and what it parses to is formatted and parsed back to the same fields.
void ParseLine(std::string_view line)
{
    const auto request = ParseTransferRequest(line);
    static_cast<void>(ReplyJobNumber(line));
    if (!request)
        return;
    static_cast<void>(request->JobNumber());
    const auto again = ParseTransferRequest(FormatTransferRequest(*request));
    if (!again || again->command != request->command || again->job != request->job ||
        again->file != request->file || again->size != request->size ||
        again->folder != request->folder)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
    case 0: HandlePacket(input, true); break;
    case 1: HandlePacket(input, false); break;
    case 2: DecodeInfo({data + 1, size - 1}); break;
    default: ParseLine(input); break;
    }
    return 0;
}
