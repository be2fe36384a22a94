#include "plotengine/print/controller_link.h"

#include "controllerlink/settings.h"
#include "platform/error.h"
#include "platform/icmp.h"
#include "platform/tcp.h"

#include <fmt/format.h>

namespace plotengine {
namespace {

enum PingMethod : std::uint32_t { NoPing = 0, Icmp = 1, Tcp = 2, IcmpThenTcp = 3 };

constexpr std::uint32_t DefaultPingPort = 20;
constexpr std::chrono::seconds PingLimit{5};

bool AnswersEcho(const std::string& address)
{
    return platform::Echo(address, PingLimit).roundTrip.has_value();
}

bool AcceptsConnection(const std::string& address)
{
    const auto port = static_cast<std::uint16_t>(
        controllerlink::ControllerKey().ReadDword("Ping_Port").value_or(DefaultPingPort));
    return platform::Guarded(false, [&] {
        platform::TcpSocket::Connect(address, port, PingLimit).Shutdown();
        return true;
    });
}

bool IsReachable(const std::string& address)
{
    switch (controllerlink::ControllerKey().ReadDword("Ping_Method").value_or(Icmp)) {
    case NoPing: return true;
    case Icmp: return AnswersEcho(address);
    case Tcp: return AcceptsConnection(address);
    case IcmpThenTcp: return AnswersEcho(address) || AcceptsConnection(address);
    default: return false;
    }
}

} // namespace

std::string ReachablePrinterAddress(ControllerLink& link)
{
    const std::optional<std::string> address = link.PrinterAddress();
    if (!address)
        throw platform::Error("The printer has no network address. Enter it in its settings.");
    if (!IsReachable(*address))
        throw platform::Error(fmt::format(
            "The printer at {} does not answer. Check that it is on and connected.", *address));
    return *address;
}

} // namespace plotengine
