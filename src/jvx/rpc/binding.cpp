#include "jvx/rpc/binding.h"

#include "platform/text.h"

namespace jvx::rpc {
namespace {

constexpr std::chrono::seconds ConnectTimeout(10);

/// Runs `work`; a failure below the level of RPC becomes `status`.
template <class Work>
auto FailingAs(Status status, Work work)
{
    try {
        return work();
    } catch (const RpcError&) {
        throw;
    } catch (const platform::Error&) {
        throw RpcError(status);
    }
}

} // namespace

Binding::Binding(std::string_view protocol, std::string host, std::string endpoint,
                 const Syntax& interface)
    : host_(std::move(host)), endpoint_(std::move(endpoint)), interface_(interface)
{
    if (protocol == TcpProtocol) {
        const auto port = platform::ParseInteger(endpoint_);
        if (!(port > 0 && port <= UINT16_MAX))
            throw RpcError(Status::InvalidEndpoint);
        port_ = static_cast<std::uint16_t>(*port);
    } else if (protocol != LocalProtocol) {
        throw RpcError(Status::ProtocolNotSupported);
    } else if (!host_.empty()) {
        throw RpcError(Status::InvalidNetworkAddress);
    }
}

bool Binding::IsListening()
{
    try {
        Channel channel = Open(ManagementInterface);
        const Packet reply = Exchange(channel, {.procedure = IsServerListening});
        NdrReader in = reply.Reader();
        return reply.type == PacketType::Response && in.Read<std::uint32_t>() == 0 &&
               in.Read<std::uint32_t>() != 0;
    } catch (const platform::Error&) {
        return false;
    }
}

Packet Binding::Call(std::uint16_t procedure, platform::Bytes arguments,
                     std::chrono::milliseconds timeout)
{
    Channel channel = TakeChannel();
    channel.Socket().SetTimeout(timeout);
    Packet reply = Exchange(channel, {.procedure = procedure, .body = std::move(arguments)});
    if (reply.type != PacketType::Response && reply.type != PacketType::Fault)
        throw RpcError(Status::ProtocolError);
    {
        const std::scoped_lock lock(mutex_);
        idle_.push_back(std::move(channel));
    }
    if (reply.type == PacketType::Fault)
        throw RpcError(StatusOfFault(FailingAs(
            Status::ProtocolError, [&] { return reply.Reader().Read<std::uint32_t>(); })));
    return reply;
}

Channel Binding::TakeChannel()
{
    for (const std::scoped_lock lock(mutex_); !idle_.empty(); idle_.pop_back()) {
        // An idle stream has something to read only when the server has closed it.
        if (!idle_.back().Socket().WaitReadable({})) {
            Channel channel = std::move(idle_.back());
            idle_.pop_back();
            return channel;
        }
        if (idle_.size() == 1)
            group_ = 0;
    }
    return Open(interface_);
}

Channel Binding::Open(const Syntax& interface)
{
    Channel channel(FailingAs(Status::ServerUnavailable, [this] {
        return port_ ? platform::TcpSocket::Connect(host_, *port_, ConnectTimeout)
                     : platform::TcpSocket::ConnectLocal(endpoint_, ConnectTimeout);
    }));

    // One context, numbered 0, with one transfer syntax.
    const bool inGroup = interface == interface_;
    NdrWriter bind;
    bind.Write(Channel::LargestFragment)
        .Write(Channel::LargestFragment)
        .Write(inGroup ? group_.load() : 0);
    bind.Write<std::uint32_t>(1).Write<std::uint16_t>(0).Write<std::uint16_t>(1);
    interface.WriteTo(bind);
    NdrSyntax.WriteTo(bind);
    const Packet answer = Exchange(channel, {.type = PacketType::Bind, .body = bind.Release()});

    FailingAs(Status::ProtocolError, [&] {
        NdrReader in = answer.Reader();
        if (answer.type != PacketType::BindAck) {
            enum { Congestion = 1, LocalLimit = 2 };
            const auto reason = in.Read<std::uint16_t>();
            const bool busy = answer.type == PacketType::BindNak &&
                              (reason == Congestion || reason == LocalLimit);
            throw RpcError(busy ? Status::ServerTooBusy : Status::CallNotExecuted);
        }
        in.Read<std::uint16_t>();
        channel.LimitFragments(in.Read<std::uint16_t>());
        if (const auto group = in.Read<std::uint32_t>(); inGroup)
            group_ = group;
        in.Skip(in.Read<std::uint16_t>()); // the server's own address
        in.Read<std::uint32_t>();          // the count of results
        if (in.Read<std::uint16_t>() != 0)
            throw RpcError(Status::UnknownInterface);
    });
    return channel;
}

Packet Binding::Exchange(Channel& channel, Packet packet)
{
    packet.callId = nextCallId_++;
    FailingAs(Status::CallNotExecuted, [&] { channel.Send(packet); });
    const Status lost =
        packet.type == PacketType::Bind ? Status::CallNotExecuted : Status::CallFailed;
    auto reply = FailingAs(lost, [&] { return channel.Receive(); });
    if (!reply)
        throw RpcError(lost);
    if (reply->callId != packet.callId)
        throw RpcError(Status::ProtocolError);
    return std::move(*reply);
}

} // namespace jvx::rpc
