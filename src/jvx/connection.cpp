#include "jvx/connection.h"

#include "platform/station.h"
#include "platform/text.h"

namespace jvx {
namespace {

struct Protocol {
    std::string_view sequence;
    const char* variable; ///< names an endpoint to try first
    std::string_view endpoints;
};

constexpr Protocol Protocols[] = {
    {rpc::LocalProtocol, "Jvx_LocalRpc_Port", "LocalRpc"},
    {rpc::TcpProtocol, "Jvx_TcpIp_Port", "65200 1041"},
    {"ncacn_spx", "Jvx_Novell_Port", "5000"},
    {"ncacn_nb_nb", "Jvx_Netbeui_Port", "101"},
    {"ncacn_nb_tcp", "Jvx_NetbiosTcp_Port", "102"},
    {"ncacn_nb_ipx", "Jvx_NetbiosIpx_Port", "103"},
};

constexpr int LocalClient = 420;
constexpr int RemoteClient = 421;

/// A wait is cut into steps of this much, in the controller's unit of time.
constexpr int WaitStep = 600;
constexpr int StepsOfEndlessWait = 10000;

/// A controller that stays silent this long is lost. A wait gets a step more, taken as seconds.
constexpr std::chrono::seconds CallTimeout(120);

rpc::ValueReader Accepted(rpc::ValueReader reply)
{
    Require(reply.Result() == JVX_OK, reply.Result());
    return reply;
}

} // namespace

void CopyText(std::u16string_view text, char16_t* buffer, int capacity)
{
    buffer[text.copy(buffer, capacity - 1)] = u'\0';
}

std::string JvxNarrow(std::u16string_view text)
{
    std::string narrow;
    for (const char16_t unit : text)
        narrow += unit < 256 ? static_cast<char>(unit) : '?';
    return narrow;
}

std::u16string JvxWiden(std::string_view text)
{
    const auto bytes = platform::AsBytes(text);
    return {bytes.begin(), bytes.end()};
}

JvxConnection::JvxConnection(std::u16string_view host)
{
    const std::string address = JvxNarrow(host);
    const bool local = address.empty() || platform::EqualsNoCase(address, "localhost");
    int failure = JVX_ECONNFAILED;
    for (const Protocol& protocol : std::span(Protocols).first(local ? 1 : std::size(Protocols))) {
        auto endpoints = platform::Tokens(protocol.endpoints);
        if (const char* chosen = std::getenv(protocol.variable))
            endpoints.insert(endpoints.begin(), chosen);
        for (const auto& endpoint : endpoints) {
            failure = Bind(protocol.sequence, local ? "" : address, endpoint);
            if (failure == JVX_OK)
                return;
        }
    }
    throw Refusal{failure};
}

int JvxConnection::Bind(std::string_view protocol, const std::string& host,
                        const std::string& endpoint)
{
    protocol_ = protocol;
    endpoint_ = endpoint;
    try {
        return binding_.emplace(protocol, host, endpoint, rpc::ControllerInterface).IsListening()
                   ? JVX_OK
                   : JVX_ECONNFAILED;
    } catch (const rpc::RpcError& error) {
        switch (error.GetStatus()) {
        case rpc::Status::ProtocolNotSupported: return JVX_ECONNFAILED;
        case rpc::Status::InvalidNetworkAddress: return JVX_EHOSTUNKNOWN;
        default: return JVX_EFAIL;
        }
    }
}

void JvxConnection::Connect(int handle, std::u16string_view description)
{
    handle_ = handle;
    const auto wide = [](std::string_view text) { return Terminated(JvxWiden(text)); };
    const std::string computer = platform::MachineName().substr(0, TextCapacity - 1);
    id_ = Call(Procedure::Connect, {handle, wide(computer.empty() ? "UNKNOWN" : computer),
                                    Terminated(description), wide(protocol_), wide(endpoint_),
                                    protocol_ == rpc::LocalProtocol ? LocalClient : RemoteClient,
                                    Terminated(ClientVersion)})
              .Integer();

    // As in "500.2.2002.041". A server that does not tell is taken for the oldest.
    constexpr std::size_t MinorColumn = 4;
    auto reply = TryCall(Procedure::ConnectionText, {id_, ServerVersionAttribute, TextCapacity});
    std::string version = reply.Result() == JVX_OK ? JvxNarrow(reply.Text()) : "";
    version.resize(TextCapacity);
    version_ = {platform::LeadingInteger(version),
                platform::LeadingInteger(version.substr(MinorColumn))};
}

rpc::ValueReader JvxConnection::TryCall(Procedure procedure, const rpc::Values& arguments)
{
    const auto timeout =
        CallTimeout +
        std::chrono::seconds(procedure == Procedure::WaitForNotification ? WaitStep : 0);
    const auto reply = binding_->Call(static_cast<std::uint16_t>(procedure),
                                      Marshal(procedure, rpc::Way::Request, arguments), timeout);
    return rpc::ValueReader(Unmarshal(procedure, rpc::Way::Reply, reply.Reader()));
}

rpc::ValueReader JvxConnection::Call(Procedure procedure, const rpc::Values& arguments)
{
    return Accepted(TryCall(procedure, arguments));
}

JvxConnection::Notification JvxConnection::WaitForNotification(int timeout)
{
    const int wholeSteps = timeout == -1 ? StepsOfEndlessWait : timeout / WaitStep;
    const int lastStep = timeout == -1 ? 0 : timeout % WaitStep;
    for (int step = 0;; ++step) {
        const bool last = step >= wholeSteps;
        auto reply = TryCall(Procedure::WaitForNotification, {id_, last ? lastStep : WaitStep});
        if (reply.Result() == JVX_ENUMEND && !last)
            continue;
        Require(reply.Result() == JVX_OK, reply.Result());
        return {reply.Integer(), reply.Integer(), reply.Integer(), reply.Integer()};
    }
}

rpc::ValueReader JvxSession::TryCall(Procedure procedure, rpc::Values arguments) const
{
    arguments.insert(arguments.begin(), id);
    return connection->TryCall(procedure, arguments);
}

rpc::ValueReader JvxSession::Call(Procedure procedure, rpc::Values arguments) const
{
    return Accepted(TryCall(procedure, std::move(arguments)));
}

} // namespace jvx
