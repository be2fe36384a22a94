#include "doc_service.h"
#include "error_records.h"
#include "test_proxy.h"

#include "platform/error_info.h"
#include "platform/files.h"
#include "platform/log.h"
#include "qlnsclient/messages.h"
#include "qlnsclient/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace platform::results;
using platform::HRESULT;
using platform::Variant;

namespace {

using test::Proxy;
using test::ThreadRecords;

HRESULT LogOn(qlnsclient::Connection& connection, const test::DocService& service, Variant* session)
{
    return connection.Open(Variant("127.0.0.1"), Variant("/qlns"), Variant("alice"),
                           Variant("secret"), Variant(service.port), Variant::Missing(), session);
}

HRESULT LogOn(qlnsclient::Connection& connection, const test::DocService& service)
{
    Variant session;
    return LogOn(connection, service, &session);
}

/// Names the proxy with its user and the given password, or with no user at all.
void UseProxy(qlnsclient::Connection& connection, const Proxy& proxy, const char* password)
{
    EXPECT_EQ(connection.SetProxyInfo(Variant(1), Variant("127.0.0.1"), Variant(proxy.port),
                                      password ? Variant("shop") : Variant::Missing(),
                                      password ? Variant(password) : Variant::Missing()),
              S_OK);
}

HRESULT OpenThrough(qlnsclient::Connection& connection, const test::DocService& service,
                    const Proxy& proxy, const char* password)
{
    UseProxy(connection, proxy, password);
    return LogOn(connection, service);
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
    EXPECT_EQ(OpenThrough(*connection, service, proxy, "wrong-secret"), DISP_E_EXCEPTION);
    EXPECT_EQ(ThreadRecords().at(0).description,
              "401 The requested resource requires user authentication.");
    EXPECT_EQ(OpenThrough(*connection, service, proxy, nullptr), DISP_E_EXCEPTION);
    EXPECT_EQ(ThreadRecords().at(0).description, "407 Proxy authentication required.");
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

TEST(ProxyTest, TheSystemSettingsAreTheEnvironmentsProxy)
{
    test::DocService service;
    Proxy proxy;
    auto connection = platform::MakeObject<qlnsclient::Connection>();
    // A new connection takes the system's settings, which here are the environment's.
    setenv("http_proxy", fmt::format("http://shop:floor-secret@127.0.0.1:{}", proxy.port).c_str(),
           1);
    setenv("no_proxy", "", 1);
    EXPECT_EQ(LogOn(*connection, service), S_OK);
    unsetenv("http_proxy");
    unsetenv("no_proxy");
    EXPECT_NE(service.Query("r[-1]['proxy']"), "None\n"); // the proxy marked the request

    // A proxy type that no setting stands for fails the call.
    ASSERT_EQ(connection->SetProxyInfo(Variant(3), Variant::Missing(), Variant::Missing(),
                                       Variant::Missing(), Variant::Missing()),
              S_OK);
    EXPECT_EQ(LogOn(*connection, service), DISP_E_EXCEPTION);
    EXPECT_EQ(ThreadRecords().at(0).code, E_INVALIDARG);
    EXPECT_EQ(service.Operations().size(), 1u);
}

/// A web server's request that holds an order, which can be read once.
class OrderRequest final : public platform::Object<qlnsclient::IRequest> {
public:
    explicit OrderRequest(std::string order) : order_(std::move(order)) {}
    HRESULT get_TotalBytes(std::int32_t* total) override
    {
        *total = static_cast<std::int32_t>(order_.size());
        return S_OK;
    }
    HRESULT BinaryRead(Variant* count, Variant* bytes) override
    {
        std::int32_t wanted = 0;
        if (count->ConvertTo(wanted) != S_OK || wanted < 0)
            return E_INVALIDARG;
        const std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(wanted), order_.size() - read);
        *bytes = Variant(platform::ToBytes(order_.substr(read, n)));
        *count = Variant(static_cast<std::int32_t>(n));
        read += n;
        return S_OK;
    }
    std::size_t read = 0;

private:
    std::string order_;
};

/// A session logged on through the proxy, and an order for it.
class ProxyOrderTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseProxy(*connection, proxy, "floor-secret");
        Variant opened;
        ASSERT_EQ(LogOn(*connection, service, &opened), S_OK);
        session =
            opened.GetIf<platform::Ptr<platform::IDispatch>>()->As<qlnsclient::IQLNSSession4>();
    }

    test::DocService service;
    Proxy proxy;
    platform::Ptr<qlnsclient::Connection> connection =
        platform::MakeObject<qlnsclient::Connection>();
    platform::Ptr<qlnsclient::IQLNSSession4> session;
    const std::string order = "<order>" + std::string(20'000, 'x') + "</order>";
};

TEST_F(ProxyOrderTest, AnOrderFromARequestIsNotSentAgainAfterAChallenge)
{

    // Without credentials the proxy challenges; the order, read once, is not sent again.
    UseProxy(*connection, proxy, nullptr);
    auto spent = platform::MakeObject<OrderRequest>(order);
    EXPECT_EQ(session->SubmitXmlOrder(Variant("I1"), Variant("T1"),
                                      Variant(platform::Ptr<platform::IUnknown>(spent))),
              DISP_E_EXCEPTION);
    // The challenge is the failure, not a short read of a source that was spent.
    EXPECT_EQ(ThreadRecords().at(0).description, "407 Proxy authentication required.");
    EXPECT_EQ(spent->read, order.size());
    EXPECT_EQ(service.Operations(), std::vector<std::string>{"Open"});

    UseProxy(*connection, proxy, "floor-secret");
    auto fresh = platform::MakeObject<OrderRequest>(order);
    ASSERT_EQ(session->SubmitXmlOrder(Variant("I1"), Variant("T2"),
                                      Variant(platform::Ptr<platform::IUnknown>(fresh))),
              S_OK);
    EXPECT_EQ(test::Slurp(test::Scratch("service/submitted/T2")), order);
}

/// A web server's request that is also a stream of the order, which can be wound back.
class OrderStream final : public platform::Object<qlnsclient::IRequest, qlnsclient::IStream> {
public:
    explicit OrderStream(std::string order) : order_(std::move(order)) {}
    HRESULT get_TotalBytes(std::int32_t* total) override
    {
        *total = static_cast<std::int32_t>(order_.size());
        return S_OK;
    }
    HRESULT BinaryRead(Variant*, Variant*) override { return E_UNEXPECTED; } // not as a stream
    HRESULT Read(void* buffer, std::uint32_t count, std::uint32_t* read) override
    {
        const std::size_t n = std::min<std::size_t>(count, order_.size() - at);
        std::memcpy(buffer, order_.data() + at, n);
        at += n;
        *read = static_cast<std::uint32_t>(n);
        return S_OK;
    }
    HRESULT Write(const void*, std::uint32_t, std::uint32_t*) override { return E_NOTIMPL; }
    HRESULT Seek(std::int64_t move, std::uint32_t origin, std::uint64_t* position) override
    {
        if (origin != SeekSet || move < 0 || static_cast<std::uint64_t>(move) > order_.size())
            return E_INVALIDARG;
        at = static_cast<std::size_t>(move);
        ++rewound;
        if (position)
            *position = at;
        return S_OK;
    }
    std::size_t at = 0;
    int rewound = 0;

private:
    std::string order_;
};

TEST_F(ProxyOrderTest, AnOrderFromARequestThatIsAStreamIsSentFromItsStartAtEveryAttempt)
{
    auto source = platform::MakeObject<OrderStream>(order);
    source->at = 100; // read before by its owner

    // Each of the five sends of a challenged request reads the order anew from its start.
    UseProxy(*connection, proxy, nullptr);
    EXPECT_EQ(session->SubmitXmlOrder(Variant("I1"), Variant("T1"),
                                      Variant(source.As<platform::IUnknown>())),
              DISP_E_EXCEPTION);
    EXPECT_EQ(ThreadRecords().at(0).description, "407 Proxy authentication required.");
    EXPECT_EQ(source->rewound, 5);
    EXPECT_EQ(test::Shell("grep -c 'Request (file descriptor' proxy.log"), "6\n");

    UseProxy(*connection, proxy, "floor-secret");
    ASSERT_EQ(session->SubmitXmlOrder(Variant("I1"), Variant("T2"),
                                      Variant(source.As<platform::IUnknown>())),
              S_OK);
    EXPECT_EQ(test::Slurp(test::Scratch("service/submitted/T2")), order);
}

} // namespace
