#include "lanlink/info_service.h"

#include "platform/bytes.h"
#include "platform/error.h"

namespace lanlink {
namespace {

constexpr std::size_t FolderAt = 12;
constexpr std::size_t FolderWidth = 260;

std::array<std::uint8_t, InfoRecord::StoredSize> Encode(const InfoRecord& record, bool request)
{
    platform::ByteWriter writer{platform::Bytes(InfoRecord::StoredSize)};
    if (request)
        writer.WriteBigEndian(record.kind).WriteBigEndian(record.version);
    else
        writer.U32(record.kind).U32(record.version);
    writer.U32(static_cast<std::uint32_t>(record.result));
    writer.PathField(record.folder, FolderWidth);
    std::array<std::uint8_t, InfoRecord::StoredSize> bytes{};
    std::ranges::copy(writer.View(), bytes.begin());
    return bytes;
}

/// A record cut short reads as if the rest were zero.
InfoRecord Decode(platform::ByteView given, bool request)
{
    std::array<std::uint8_t, InfoRecord::StoredSize> bytes{};
    std::ranges::copy(given.first(std::min(given.size(), bytes.size())), bytes.begin());
    platform::ByteReader reader(bytes);
    InfoRecord record;
    record.kind = request ? reader.ReadBigEndian<std::uint32_t>() : reader.U32();
    record.version = request ? reader.ReadBigEndian<std::uint32_t>() : reader.U32();
    record.result = static_cast<int>(reader.U32());
    std::array<std::uint8_t, FolderWidth> folder{};
    std::ranges::copy(platform::ByteView(bytes).subspan(FolderAt, FolderWidth - 1), folder.begin());
    record.folder = platform::DecodeField(folder);
    return record;
}

} // namespace

std::array<std::uint8_t, InfoRecord::StoredSize> InfoRecord::EncodeRequest() const
{
    return Encode(*this, true);
}

std::array<std::uint8_t, InfoRecord::StoredSize> InfoRecord::EncodeReply() const
{
    return Encode(*this, false);
}

InfoRecord InfoRecord::DecodeRequest(platform::ByteView bytes)
{
    return Decode(bytes, true);
}

InfoRecord InfoRecord::DecodeReply(platform::ByteView bytes)
{
    return Decode(bytes, false);
}

InfoServer::InfoServer(InfoServerOptions options)
    : options_(std::move(options)),
      server_(options_.address, options_.port, options_.mostConnections, options_.mostPerPeer,
              "remote sites server", ConnectionPool::PeerClose::Waits)
{
    server_.Start([this](platform::TcpSocket& accepted) { Serve(accepted); });
}

void InfoServer::Serve(platform::TcpSocket& socket)
{
    std::array<std::uint8_t, InfoRecord::StoredSize> bytes{};
    if (!Deadline(options_.requestPatience).ReceiveExactly(socket, bytes))
        return;
    InfoRecord record = InfoRecord::DecodeRequest(bytes);
    const platform::Ipv4 peer = PeerAddress(socket);
    if (record.kind != InfoRecord::SendRemoteSites || peer == platform::Ipv4::Any())
        return;
    record.result = SendJobFile({options_.listFile, 0, false},
                                {peer, options_.transferPort, record.folder, options_.address}, {},
                                options_.transfer);
    server_.Answer(socket, record.EncodeReply());
}

int SendInfoRequest(const InfoRecord& request, const TransferTarget& server,
                    const TransferPatience& patience)
{
    std::optional<platform::TcpSocket> socket;
    try {
        const bool anyAddress = server.from == platform::Ipv4::Any();
        socket.emplace(
            platform::TcpSocket::Connect(server.address.Dotted(), server.port, patience.connect, 0,
                                         anyAddress ? std::string() : server.from.Dotted()));
    } catch (const platform::Error&) {
        return NotConnected;
    }
    try {
        socket->SetTimeout(patience.data);
        socket->Send(request.EncodeRequest());
    } catch (const platform::Error&) {
        return SendFailed;
    }
    try {
        // The keeper replies once it has sent the list, which may take the data patience; the
        // record itself then comes within the reply patience.
        std::array<std::uint8_t, InfoRecord::StoredSize> reply{};
        if (!socket->WaitReadable(patience.data) ||
            !Deadline(patience.reply).ReceiveExactly(*socket, reply))
            return NoReply;
        return InfoRecord::DecodeReply(reply).result;
    } catch (const platform::Error&) {
        return NoReply;
    }
}

} // namespace lanlink
