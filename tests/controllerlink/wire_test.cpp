// Client and simulator are both ours, so tshark judges what passes between them.

#include "controllerlink/job_ticket.h"
#include "controllerlink/lpd_connection.h"
#include "controllerlink/settings.h"
#include "peers/controller/controller_simulator.h"
#include "support/folders.h"
#include "support/shell.h"
#include "support/stand_in.h"

#include <gmock/gmock.h>

namespace controllerlink {
namespace {

using testing::HasSubstr;

class WireTap {
public:
    explicit WireTap(std::uint16_t target)
        : process_("the wire tap", {"python3",
                                    {test::SourcePath("tests/controllerlink/wire_tap.py"),
                                     std::to_string(target), test::Scratch()}}),
          port_(static_cast<std::uint16_t>(
              std::stoi(process_.WaitForOutput("^(\\d+)\n", "the wire tap to tell its port"))))
    {}

    std::uint16_t Port() const { return port_; }

    /// What tshark makes of all connections, as if they had gone to `port`.
    static std::string Decode(int port, std::string_view arguments)
    {
        return test::Shell(fmt::format(
            "for dump in *.dump; do text2pcap -q -D -T $((40000 + ${{dump%.*}})),{} $dump "
            "$dump.pcap; "
            "done >/dev/null 2>&1; mergecap -a -w all *.pcap && tshark -r all {} 2>/dev/null",
            port, arguments));
    }

private:
    test::StandIn process_;
    std::uint16_t port_;
};

TEST(Wire, TheLpdHandshakeIsWellFormed)
{
    const peers::ControllerSimulator controller(test::Scratch("jobs"));
    const WireTap tap(controller.Ports().lpd);
    LpdConnection connection({.address = "127.0.0.1", .port = tap.Port()});
    connection.WriteText(JobEndMarker);
    connection.Finish();

    const std::string decoded = WireTap::Decode(515, "-O lpd");
    EXPECT_THAT(decoded, testing::ContainsRegex("transfer a printer job.*: KLV\n"));
    EXPECT_THAT(decoded, testing::ContainsRegex("receive data file.*: 0 dfA000"));
    EXPECT_THAT(decoded, testing::ContainsRegex("(Response: Success.*){5}"));
}

TEST(Wire, ASessionIsWellFormedRpcWithTheProceduresOfItsServersVersion)
{
    ControllerKey().WriteDword("JVXDelay", 0);
    StoreControllerPrinterSetting(TextSetting::Address, "127.0.0.1");
    for (const auto& [version, procedures] : {std::pair("220.0.2001.001", "0 1 2 3 5 17 31 33 35 "),
                                              {"500.2.2002.041", "0 1 2 5 31 33 35 51 53 "}}) {
        test::Shell("rm -f *.dump *.pcap");
        const peers::ControllerSimulator controller(test::Scratch("jobs"), {.version = version});
        const WireTap tap(controller.Ports().rpc);
        setenv("Jvx_TcpIp_Port", std::to_string(tap.Port()).c_str(), 1);
        JVX_Control_Class control;
        const bool connected = control.ConnectAnonymously();
        unsetenv("Jvx_TcpIp_Port");
        ASSERT_TRUE(connected && control.RefreshAll() && control.CloseConnection());

        const std::string decoded = WireTap::Decode(65200, "-d tcp.port==65200,dcerpc");
        EXPECT_THAT(decoded, HasSubstr("5fc39280-4f9a-11d1-ad4f-08002be729d4 V1.0"));
        EXPECT_THAT(decoded, Not(HasSubstr("Malformed")));
        EXPECT_EQ(
            test::Shell(
                "tshark -r all -d tcp.port==65200,dcerpc -Y 'dcerpc.opnum && !mgmt' -T fields "
                "-e dcerpc.opnum 2>/dev/null | sort -nu | tr '\\n' ' '"),
            procedures);
    }
}

} // namespace
} // namespace controllerlink
