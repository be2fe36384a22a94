#include "jvx/rpc/channel.h"

#include <fmt/format.h>

namespace jvx::rpc {
namespace {

constexpr std::uint8_t MajorVersion = 5;
constexpr std::uint8_t FirstFragment = 0x01;
constexpr std::uint8_t LastFragment = 0x02;
constexpr std::uint8_t HasObject = 0x80;
constexpr std::uint8_t LittleEndian = 0x10;
constexpr std::size_t HeaderSize = 16;
constexpr std::size_t CallHeaderSize = 8;
constexpr std::uint16_t SmallestFragment = 1432;
constexpr std::size_t LargestPacket = 64 << 20;

constexpr std::pair<Status, std::uint32_t> FaultCodes[] = {
    {Status::ContextMismatch, 0x1C00001A},  {Status::NoSuchProcedure, 0x1C010002},
    {Status::UnknownInterface, 0x1C010003}, {Status::ProtocolError, 0x1C01000B},
    {Status::ServerTooBusy, 0x1C010014},
};

bool BelongsToCall(PacketType type)
{
    return type == PacketType::Request || type == PacketType::Response || type == PacketType::Fault;
}

struct Header {
    explicit Header(platform::ByteView bytes)
    {
        platform::ByteReader first(bytes);
        const std::uint8_t version = first.U8();
        first.Skip(1);
        type = first.Read<PacketType>();
        flags = first.U8();
        bigEndian = !(first.U8() & LittleEndian);
        first.Skip(3);
        NdrReader rest(first.Rest(), bigEndian);
        length = rest.Read<std::uint16_t>();
        const auto authenticationLength = rest.Read<std::uint16_t>();
        callId = rest.Read<std::uint32_t>();
        if (version != MajorVersion || length < HeaderSize || authenticationLength != 0)
            throw RpcError(Status::ProtocolError);
    }

    PacketType type;
    std::uint8_t flags;
    bool bigEndian;
    std::uint16_t length;
    std::uint32_t callId;
};

} // namespace

RpcError::RpcError(Status status)
    : Error(fmt::format("A call to the printer controller failed with status {}.",
                        static_cast<int>(status)),
            static_cast<int>(status))
{}

std::uint32_t FaultCodeOf(Status status)
{
    const auto found = std::ranges::find(FaultCodes, status, [](auto pair) { return pair.first; });
    return found != std::end(FaultCodes) ? found->second : static_cast<std::uint32_t>(status);
}

Status StatusOfFault(std::uint32_t code)
{
    const auto found = std::ranges::find(FaultCodes, code, [](auto pair) { return pair.second; });
    return found != std::end(FaultCodes) ? found->first : Status(code);
}

void Channel::LimitFragments(std::uint16_t size)
{
    fragmentSize_ = std::clamp(size, SmallestFragment, LargestFragment);
}

void Channel::Send(const Packet& packet)
{
    const std::size_t headers = HeaderSize + (BelongsToCall(packet.type) ? CallHeaderSize : 0);
    platform::ByteView rest = packet.body;
    NdrWriter out;
    for (std::uint8_t flags = FirstFragment; !(flags & LastFragment);) {
        const auto part = rest.first(std::min(rest.size(), (fragmentSize_ - headers) / 8 * 8));
        flags = (rest.size() == packet.body.size() ? FirstFragment : 0) |
                (part.size() == rest.size() ? LastFragment : 0);
        out.Write(MajorVersion).Write<std::uint8_t>(0).Write(packet.type).Write(flags);
        out.Write<std::uint32_t>(LittleEndian)
            .Write(static_cast<std::uint16_t>(headers + part.size()));
        out.Write<std::uint16_t>(0).Write(packet.callId);
        if (BelongsToCall(packet.type))
            out.Write(static_cast<std::uint32_t>(rest.size()))
                .Write(packet.context)
                .Write(packet.procedure);
        out.Put(part);
        rest = rest.subspan(part.size());
    }
    socket_.Send(out.Release());
}

std::optional<Packet> Channel::Receive()
{
    std::optional<Packet> packet;
    for (;;) {
        platform::Bytes bytes(HeaderSize);
        if (!socket_.ReceiveExactly(bytes)) {
            if (packet)
                throw RpcError(Status::CallFailed);
            return std::nullopt;
        }
        const Header header(bytes);
        bytes.resize(header.length - HeaderSize);
        if (!socket_.ReceiveExactly(bytes))
            throw RpcError(Status::CallFailed);

        if (!packet || header.type == PacketType::Fault)
            packet = {.type = header.type, .callId = header.callId, .bigEndian = header.bigEndian};
        if (header.type != packet->type || header.callId != packet->callId ||
            packet->body.size() > LargestPacket)
            throw RpcError(Status::ProtocolError);
        NdrReader in(bytes, header.bigEndian);
        if (BelongsToCall(header.type)) {
            in.Skip(sizeof(std::uint32_t)); // the sender's hint of the whole size
            packet->context = in.Read<std::uint16_t>();
            packet->procedure = in.Read<std::uint16_t>();
            if (header.type == PacketType::Request && (header.flags & HasObject))
                in.ReadGuid();
        }
        packet->body.insert(packet->body.end(), in.Rest().begin(), in.Rest().end());
        if (header.flags & LastFragment)
            return packet;
    }
}

} // namespace jvx::rpc
