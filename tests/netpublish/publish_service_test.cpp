// The stand-in as publishing meets it: behind TLS from the test authority and the shop's proxy,
// with the service's rules on rights, disciplines and print order.
#include "publish_service.h"

#include "qlnsclient/document_interfaces.h"
#include "qlnsclient/session.h"

#include <gtest/gtest.h>

namespace {

using platform::HRESULT;
using platform::Ptr;
using platform::Variant;
using qlnsclient::IQLNSSession;

HRESULT Open(const test::PublishService& service, const test::Proxy& proxy, Variant& session)
{
    auto connection = platform::MakeObject<qlnsclient::Connection>();
    EXPECT_EQ(connection->SetProxyInfo(Variant(1), Variant("127.0.0.1"), Variant(proxy.port),
                                       Variant(test::ProxyUser), Variant(test::ProxyPassword)),
              platform::S_OK);
    return connection->Open(Variant("127.0.0.1"), Variant("/qlns"), Variant(test::ServiceUser),
                            Variant(test::ServicePassword), Variant(service.Port()), Variant(1),
                            &session);
}

TEST(PublishService, TheClientReachesItThroughTheProxyOnlyWithTheTestAuthority)
{
    test::PublishService service;
    test::Proxy proxy;
    Variant session;
    ASSERT_EQ(Open(service, proxy, session), platform::S_OK);
    EXPECT_NE(test::Slurp(test::Scratch("proxy.log")).find("CONNECT"), std::string::npos);

    // Without the authority the certificate is a stranger's.
    ::unsetenv("SSL_CERT_FILE");
    EXPECT_TRUE(platform::Failed(Open(service, proxy, session)));
    (void)platform::TakeErrorInfo();
}

TEST(PublishService, DisciplinesNeedTheirRightAndListApart)
{
    test::PublishService service(test::FiveLevelStore(0x1000));
    test::Proxy proxy;
    Variant value;
    ASSERT_EQ(Open(service, proxy, value), platform::S_OK);
    const auto* dispatch = value.GetIf<Ptr<platform::IDispatch>>();
    ASSERT_TRUE(dispatch);
    const auto session = dispatch->As<IQLNSSession>();
    ASSERT_TRUE(session);

    Variant created;
    EXPECT_TRUE(platform::Failed(
        session->CreateDiscipline(Variant(test::IssueId), Variant("Civil"), &created)));
    (void)platform::TakeErrorInfo();
    Variant list;
    ASSERT_EQ(session->GetDisciplineList(Variant(test::IssueId), &list), platform::S_OK);
    ASSERT_TRUE(list.GetIf<Variant::Array>());
    EXPECT_EQ(list.GetIf<Variant::Array>()->size(), 1u);
    ASSERT_EQ(session->GetContainerList(Variant(test::IssueId), &list), platform::S_OK);
    EXPECT_TRUE(!list.GetIf<Variant::Array>() || list.GetIf<Variant::Array>()->empty());

    service.Service().Fault(R"({"refuse": {"listing": "I1"}})");
    EXPECT_TRUE(platform::Failed(session->GetDocumentList(Variant(test::IssueId), &list)));
    (void)platform::TakeErrorInfo();
}

} // namespace
