#include "jvx/rpc/server.h"

#include <atomic>
#include <list>
#include <map>

namespace jvx::rpc {
namespace {

constexpr std::chrono::milliseconds StopCheck(100);

using Contexts = std::map<std::uint16_t, Syntax>;

Packet AnswerBind(const Packet& bind, Channel& channel, Contexts& contexts)
{
    enum : std::uint16_t {
        Accepted = 0,
        Rejected = 2,
        UnknownInterface = 1,
        UnknownTransferSyntax = 2
    };
    NdrReader in = bind.Reader();
    in.Read<std::uint16_t>();
    channel.LimitFragments(in.Read<std::uint16_t>());
    const std::uint32_t group = std::max(in.Read<std::uint32_t>(), 1u);
    const auto count = in.Read<std::uint8_t>();
    in.Align(4);

    NdrWriter out;
    out.Write(Channel::LargestFragment).Write(Channel::LargestFragment).Write(group);
    out.Write<std::uint16_t>(0).Write<std::uint32_t>(count);
    for (int i = 0; i < count; ++i) {
        const auto context = in.Read<std::uint16_t>();
        auto syntaxes = in.Read<std::uint8_t>();
        const Syntax interface = Syntax::ReadFrom(in);
        bool speaksNdr = false;
        while (syntaxes-- > 0)
            speaksNdr |= Syntax::ReadFrom(in) == NdrSyntax;
        const bool known = interface == ControllerInterface || interface == ManagementInterface;
        if (known && speaksNdr) {
            contexts[context] = interface;
            NdrSyntax.WriteTo(out.Write(Accepted).Write(Accepted));
        } else {
            Syntax().WriteTo(
                out.Write(Rejected).Write(known ? UnknownTransferSyntax : UnknownInterface));
        }
    }
    return {.type = PacketType::BindAck, .callId = bind.callId, .body = out.Release()};
}

} // namespace

Server::Server(platform::TcpListener listener, Handler handler)
    : listener_(std::move(listener)),
      handler_(std::move(handler)),
      acceptor_([this](std::stop_token stop) { platform::Guarded([&] { Accept(stop); }); })
{}

void Server::Accept(std::stop_token stop)
{
    struct Stream {
        explicit Stream(platform::TcpSocket socket) : channel(std::move(socket)) {}
        ~Stream() { channel.Socket().Shutdown(); }

        Channel channel;
        std::atomic<bool> ended = false;
        std::jthread thread;
    };

    std::list<Stream> streams;
    while (!stop.stop_requested()) {
        streams.remove_if([](const Stream& stream) { return stream.ended.load(); });
        if (auto socket = listener_.Accept(StopCheck)) {
            socket->SetTimeout(std::chrono::milliseconds::max());
            Stream& stream = streams.emplace_back(std::move(*socket));
            stream.thread = std::jthread([this, &stream] {
                platform::Guarded([&] { Serve(stream.channel); });
                stream.ended = true;
            });
        }
    }
}

void Server::Serve(Channel& channel)
{
    Contexts contexts;
    while (const auto packet = channel.Receive()) {
        if (packet->type == PacketType::Bind)
            channel.Send(AnswerBind(*packet, channel, contexts));
        else if (packet->type == PacketType::Request)
            channel.Send(Answer(*packet, contexts[packet->context]));
    }
}

Packet Server::Answer(const Packet& request, const Syntax& interface)
{
    Packet reply = {
        .type = PacketType::Response, .callId = request.callId, .context = request.context};
    try {
        if (interface == ControllerInterface) {
            const auto procedure = Procedure(request.procedure);
            ValueReader arguments(Unmarshal(procedure, Way::Request, request.Reader()));
            reply.body = Marshal(procedure, Way::Reply, handler_(procedure, arguments));
        } else if (interface == ManagementInterface && request.procedure == IsServerListening) {
            reply.body = NdrWriter().Write<std::uint32_t>(0).Write<std::uint32_t>(1).Release();
        } else {
            throw RpcError(interface == ManagementInterface ? Status::NoSuchProcedure
                                                            : Status::UnknownInterface);
        }
    } catch (const RpcError& error) {
        reply.type = PacketType::Fault;
        reply.body =
            NdrWriter().Write(FaultCodeOf(error.GetStatus())).Write<std::uint32_t>(0).Release();
    }
    return reply;
}

} // namespace jvx::rpc
