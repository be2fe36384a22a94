#include "doc_service.h"

#include "platform/error_info.h"
#include "platform/files.h"
#include "platform/log.h"
#include "qlnsclient/messages.h"
#include "qlnsclient/session.h"

#include <gtest/gtest.h>

using namespace platform::results;
using platform::HRESULT;
using platform::Variant;

namespace {

/// A proxy of the test's own that asks for a user name and password.
class Proxy {
public:
    Proxy()
    {
        port = std::stoi(
            test::Shell("python3 -c \"import socket\ns=socket.socket()\ns.bind(('127.0.0.1',0))\n"
                        "print(s.getsockname()[1])\""));
        test::WriteScratch("proxy.conf",
                           fmt::format("Port {}\nListen 127.0.0.1\nTimeout 60\nMaxClients 20\n"
                                       "Allow 127.0.0.1\nBasicAuth shop floor-secret\n"
                                       "LogFile \"{}\"\nLogLevel Info\n",
                                       port, test::Scratch("proxy.log").string()));
        test::Shell(
            fmt::format("tinyproxy -d -c proxy.conf > proxy.out 2>&1 & echo $! > proxy.pid;"
                        "until python3 -c \"import socket; socket.create_connection(("
                        "'127.0.0.1', {}))\" 2>/dev/null; do kill -0 $! || {{ cat proxy.out;"
                        " exit 1; }}; sleep 0.05; done",
                        port));
    }
    ~Proxy() { test::TryShell("kill -9 $(cat proxy.pid)"); }
    int port = 0;
};

HRESULT OpenThrough(qlnsclient::Connection& connection, const test::DocService& service,
                    const Proxy& proxy, const char* password)
{
    EXPECT_EQ(connection.SetProxyInfo(Variant(1), Variant("127.0.0.1"), Variant(proxy.port),
                                      Variant("shop"), Variant(password)),
              S_OK);
    Variant session;
    return connection.Open(Variant("127.0.0.1"), Variant("/qlns"), Variant("alice"),
                           Variant("secret"), Variant(service.port), Variant::Missing(), &session);
}

TEST(ProxyTest, TheRightPasswordPassesAndAWrongOneEndsInTheChallenge)
{
    test::DocService service;
    Proxy proxy;
    auto connection = platform::MakeObject<qlnsclient::Connection>();
    EXPECT_EQ(OpenThrough(*connection, service, proxy, "floor-secret"), S_OK);
    EXPECT_EQ(service.Operations(), std::vector<std::string>{"Open"});

    // This proxy refuses a wrong password with 401, and challenges a request without one with
    // 407, which is sent again four times before it fails.
    const auto refusal = [&](const char* password) {
        EXPECT_EQ(OpenThrough(*connection, service, proxy, password), DISP_E_EXCEPTION);
        const auto records = platform::TakeErrorInfo();
        std::string description;
        if (records)
            records->GetDescription(&description);
        return description;
    };
    EXPECT_EQ(refusal("wrong-secret"), qlnsclient::HttpStatusText(401));
    EXPECT_EQ(connection->SetProxyInfo(Variant(1), Variant("127.0.0.1"), Variant(proxy.port),
                                       Variant::Missing(), Variant::Missing()),
              S_OK);
    Variant session;
    EXPECT_EQ(connection->Open(Variant("127.0.0.1"), Variant("/qlns"), Variant("alice"),
                               Variant("secret"), Variant(service.port), Variant::Missing(),
                               &session),
              DISP_E_EXCEPTION);
    std::string description;
    platform::TakeErrorInfo()->GetDescription(&description);
    EXPECT_EQ(description, "407 Proxy authentication required.");
    // One logon, one wrong password, and the challenged request sent five times.
    EXPECT_EQ(test::Shell("grep -c 'Request (file descriptor' proxy.log"), "7\n");
    EXPECT_EQ(service.Operations().size(), 1u); // nothing got past the proxy

    // A named proxy without a server is refused.
    EXPECT_EQ(connection->SetProxyInfo(Variant(1), Variant::Missing(), Variant::Missing(),
                                       Variant::Missing(), Variant::Missing()),
              DISP_E_EXCEPTION);
    platform::SetErrorInfo(nullptr);

    // No password reaches the station's log.
    const std::string log = platform::FileExists(platform::LogPath())
                                ? platform::ReadTextFile(platform::LogPath())
                                : std::string();
    EXPECT_EQ(log.find("secret"), std::string::npos);
}

} // namespace
