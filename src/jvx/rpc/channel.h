// Connection-oriented DCE/RPC, version 5, without authentication: its packets on one stream.
#pragma once

#include "jvx/rpc/ndr.h"
#include "platform/error.h"
#include "platform/tcp.h"

namespace jvx::rpc {

/// Why a call could not be made. The numbers are the ones that `winerror` names.
enum class Status : int {
    ContextMismatch = 6,
    ProtocolNotSupported = 1703,
    InvalidEndpoint = 1706,
    InvalidNetworkAddress = 1707,
    NotListening = 1715,
    UnknownInterface = 1717,
    ServerUnavailable = 1722,
    ServerTooBusy = 1723,
    CallFailed = 1726,
    CallNotExecuted = 1727,
    ProtocolError = 1728,
    NoSuchProcedure = 1745,
    BadStubData = 1783,
};

/// Thrown by a call that fails; a server's procedure throws it to answer with a fault.
class RpcError : public platform::Error {
public:
    explicit RpcError(Status status);
    Status GetStatus() const { return Status(Code()); }
};

/// Between a status and the code that a fault packet carries.
std::uint32_t FaultCodeOf(Status status);
Status StatusOfFault(std::uint32_t code);

/// An interface or a transfer syntax.
struct Syntax {
    platform::Guid id;
    std::uint32_t version = 0; ///< the major version in the low half

    static Syntax ReadFrom(NdrReader& in) { return {in.ReadGuid(), in.Read<std::uint32_t>()}; }
    void WriteTo(NdrWriter& out) const { out.Write(id).Write(version); }
    bool operator==(const Syntax&) const = default;
};

inline constexpr Syntax NdrSyntax = {platform::Guid::Of("8A885D04-1CEB-11C9-9FE8-08002B104860"), 2};

/// Every server has this interface; one of its procedures says whether it is listening.
inline constexpr Syntax ManagementInterface = {
    platform::Guid::Of("AFA8BD80-7D8A-11C9-BEF4-08002B102989"), 1};
inline constexpr std::uint16_t IsServerListening = 2;

enum class PacketType : std::uint8_t {
    Request = 0,
    Response = 2,
    Fault = 3,
    Bind = 11,
    BindAck = 12,
    BindNak = 13
};

/// A packet; the fragments of a request or response are joined.
struct Packet {
    PacketType type = PacketType::Request;
    std::uint32_t callId = 0;
    std::uint16_t context = 0;   ///< of a request, response or fault
    std::uint16_t procedure = 0; ///< of a request
    platform::Bytes body;        ///< what follows those fields
    bool bigEndian = false;

    NdrReader Reader() const { return {body, bigEndian}; }
};

/// Failures of the stream, and packets that break the protocol, throw platform::Error.
class Channel {
public:
    static constexpr std::uint16_t LargestFragment = 4280;

    explicit Channel(platform::TcpSocket socket) : socket_(std::move(socket)) {}

    void Send(const Packet& packet);
    /// Nothing when the peer has closed the stream between two packets.
    std::optional<Packet> Receive();

    /// Takes the size of fragment that the peer has said it can receive.
    void LimitFragments(std::uint16_t size);
    platform::TcpSocket& Socket() { return socket_; }

private:
    platform::TcpSocket socket_;
    std::size_t fragmentSize_ = LargestFragment;
};

} // namespace jvx::rpc
