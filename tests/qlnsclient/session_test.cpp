#include "session_fixture.h"

#include "qlnsclient/messages.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <thread>

using namespace platform::results;
using platform::HRESULT;
using platform::Ptr;
using platform::Variant;
using test::ConnectionTest;
using test::ReadAll;
using test::SessionTest;
using test::ThreadRecords;

namespace {

TEST_F(SessionTest, LogsOnAndSendsTheFieldsOfEachCall)
{
    Variant timeout;
    ASSERT_EQ(session->get_timeout(&timeout), S_OK);
    EXPECT_EQ(timeout, Variant(20));
    ASSERT_EQ(session->InviteUser(Variant("C1"), Variant("Bob"), Variant("mailto:b"), Variant(3)),
              S_OK);
    // The service parsed every field of each request, byte by byte, and found nothing left.
    const std::string id = SessionId();
    EXPECT_EQ(
        service.Query("[x['fields'] for x in r]"),
        fmt::format("[['alice', 'secret'], ['{0}'], ['{0}', 'C1', 'Bob', 'mailto:b', 3]]\n", id));
    EXPECT_EQ(service.Query("repr((r[0]['content_type'], r[0]['user_agent'], r[0]['expect']))"),
              "('qlns/qlns-data', 'QLNS API/1.6 (Unknown OS)', None)\n");
    // One kept connection serves every call.
    EXPECT_EQ(service.Query("len(set(x['peer'] for x in r))"), "1\n");
}

TEST_F(ConnectionTest, EachLogonGoesToTheServerItNames)
{
    test::DocService first;
    test::DocService second({.folder = "second"});
    Variant session;
    ASSERT_EQ(LogOn(first, "secret", &session), S_OK);
    EXPECT_EQ(LogOn(second, "wrong", &session), DISP_E_EXCEPTION);
    ASSERT_EQ(LogOn(second, "secret", &session), S_OK);
    EXPECT_EQ(first.Operations(), std::vector<std::string>{"Open"});
    EXPECT_EQ(second.Operations(), (std::vector<std::string>{"Open", "Open"}));

    // A session that is known already is taken up with its identifier alone.
    ASSERT_EQ(connection->OpenBySessionID(Variant("127.0.0.1"), Variant("/qlns/service.dll"),
                                          Variant("S1"), Variant(first.port), Variant::Missing(),
                                          &session),
              S_OK);
    EXPECT_EQ(first.Query("(r[-1]['op'], r[-1]['fields'])"), "('OpenBySessionID', ['S1'])\n");
    Variant id;
    const auto opened = SessionIn(session);
    ASSERT_EQ(opened->get_SessionID(&id), S_OK);
    EXPECT_EQ(id, Variant("S1"));

    // A call that needs no session leaves the shared host, object and port as they were.
    Variant client, server, current, url;
    EXPECT_EQ(connection->GetVersionInfo(Variant("nowhere.invalid"), Variant("/v"), &client,
                                         &server, &current),
              DISP_E_EXCEPTION);
    EXPECT_EQ(connection->GetUrl(Variant("nowhere.invalid"), Variant("/u"), Variant("help"), &url),
              DISP_E_EXCEPTION);
    Variant host, object, port, count;
    ASSERT_EQ(opened->get_Host(&host), S_OK);
    ASSERT_EQ(opened->get_Object(&object), S_OK);
    EXPECT_EQ(host, Variant("127.0.0.1"));
    EXPECT_EQ(object, Variant("/qlns/service.dll"));
    ASSERT_EQ(opened->get_SessionInfo(&id), S_OK);
    ASSERT_EQ(
        id.GetIf<Ptr<platform::IDispatch>>()->As<qlnsclient::IQLNSSessionInfo>()->get_Port(&port),
        S_OK);
    EXPECT_EQ(port, Variant(first.port));
    EXPECT_EQ(opened->SyncPrintOrderPending(Variant("V1"), &count), S_OK);
}

TEST_F(SessionTest, CatalogueCallsSendTheirFieldsInOrder)
{
    const std::string sid = SessionId();

    ASSERT_EQ(session->put_timeout(Variant("30")), S_OK);
    Variant time;
    ASSERT_EQ(session->get_ServerTime(&time), S_OK);
    EXPECT_EQ(time, Variant(Variant::Date{46023.5}));
    Variant txtTime("2026-01-01 00:00:00");
    ASSERT_EQ(session->ConvertRzmToMini(Variant("R1"), &txtTime), S_OK);
    EXPECT_EQ(txtTime, Variant("2026-01-02 00:00:00"));
    ASSERT_EQ(session->DeleteContainer(Variant("C9")), S_OK);
    ASSERT_EQ(session->DeleteDiscipline(Variant("D9")), S_OK);
    ASSERT_EQ(session->DeleteDocument(Variant("R9")), S_OK);
    // A date goes as a file time in two halves, low half first, with no zone applied.
    ASSERT_EQ(session->SyncPrintOrderSetComplete(Variant("T1"), Variant(Variant::Date{46000.5})),
              S_OK);
    const std::int64_t ticks = (46000 + 109205) * 864'000'000'000LL + 432'000'000'000LL;
    EXPECT_EQ(service.Query("[x['fields'][1:] for x in r[-7:]]"),
              fmt::format("[[30], [], ['R1', '2026-01-01 00:00:00'], ['C9'], ['D9'], ['R9'], "
                          "['T1', {}, {}]]\n",
                          static_cast<std::int32_t>(ticks & 0xFFFFFFFF),
                          static_cast<std::int32_t>(ticks >> 32)));
    EXPECT_EQ(service.Query("[x['op'] for x in r[-7:]]"),
              "['SetTimeout', 'ServerTime', 'ConvertRzmtoMini', 'DeleteContainer', "
              "'DeleteDiscipline', 'DeleteDocument', 'SyncPrintOrderSetComplete']\n");
    EXPECT_EQ(service.Query("all(x['fields'][0] == '" + sid + "' for x in r[1:])"), "True\n");

    // The members whose reply goes on past the closing field hand the rest out as a stream.
    const struct {
        const char* op;
        std::function<HRESULT(Variant*)> call;
        const char* fields;
    } streams[] = {
        {"GetWorkRequestResource",
         [&](Variant* out) {
             return session->GetWorkRequestResource(Variant("W1"), Variant("logo"), out);
         },
         "['W1', 'logo']"},
        {"SyncGetWorkRequestList",
         [&](Variant* out) { return session->SyncGetWorkRequestList(Variant("W1"), out); },
         "['W1']"},
        {"SyncGetWorkRequest",
         [&](Variant* out) {
             return session->SyncGetWorkRequest(Variant("W1"), Variant("Q7"), Variant(2), out);
         },
         "['W1', 'Q7', 2]"},
        {"GetUserInfo", [&](Variant* out) { return session->get_UserInfo(out); }, "[]"},
        {"GetWorkRequestSources",
         [&](Variant* out) { return session->SyncGetWorkRequestSources(out); }, "[]"},
    };
    for (const auto& c : streams) {
        SCOPED_TRACE(c.op);
        Variant stream;
        ASSERT_EQ(c.call(&stream), S_OK);
        EXPECT_EQ(ReadAll(stream), fmt::format("<list op='{}'/>", c.op));
        EXPECT_EQ(service.Query("(r[-1]['op'], r[-1]['fields'][1:])"),
                  fmt::format("('{}', {})\n", c.op, c.fields));
    }

    // A logon by user identifier sends it alone.
    Variant other;
    ASSERT_EQ(connection->OpenByUserID(Variant("127.0.0.1"), Variant("/qlns/service.dll"),
                                       Variant("U1"), Variant(service.port), Variant::Missing(),
                                       &other),
              S_OK);
    EXPECT_EQ(service.Query("(r[-1]['op'], r[-1]['fields'])"), "('OpenByUserID', ['U1'])\n");
}

TEST_F(SessionTest, FailuresArriveAsOrderedRecords)
{

    service.Fault(R"({"kind": "error", "records": 3})");
    EXPECT_EQ(session->OpenContainer(Variant("C1")), DISP_E_EXCEPTION);
    const auto records = ThreadRecords();
    ASSERT_EQ(records.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].code, static_cast<HRESULT>(0x80040000 + i));
        EXPECT_EQ(records[i].source, "Source" + std::to_string(i));
        EXPECT_EQ(records[i].description, "Line one line two " + std::to_string(i));
    }

    service.Fault(R"({"kind": "404"})");
    EXPECT_EQ(session->OpenContainer(Variant("C1")), DISP_E_EXCEPTION);
    const auto notFound = ThreadRecords();
    ASSERT_EQ(notFound.size(), 1u);
    EXPECT_EQ(notFound[0].code, 404);
    EXPECT_EQ(notFound[0].source, "HTTP");
    EXPECT_EQ(notFound[0].description, "404 The server has not found anything matching the "
                                       "requested URI (Uniform Resource Identifier).");

    // The session keeps the last failure's records, and a success leaves them.
    service.Fault("{}");
    EXPECT_EQ(session->OpenContainer(Variant("C1")), S_OK);
    Variant errors;
    ASSERT_EQ(session->get_Errors(&errors), S_OK);
    EXPECT_TRUE(*errors.GetIf<Ptr<platform::IDispatch>>());
}

TEST_F(SessionTest, GzipRepliesAreInflatedAndTheirTrailerChecked)
{
    service.Fault(R"({"kind": "gzip"})");
    Variant vaults;
    ASSERT_EQ(session->GetOwnedVaults(&vaults), S_OK);
    EXPECT_EQ(vaults, Variant("<vaults><vault id='V1'/></vaults>"));
    EXPECT_EQ(session->Test(), S_OK);
    service.Fault(R"({"kind": "flip"})");
    EXPECT_EQ(session->Test(), DISP_E_EXCEPTION); // its chunks are checked, then dropped
    EXPECT_EQ(ThreadRecords().at(0).code, static_cast<HRESULT>(qlnsclient::msg::CrcFailed));

    service.Fault(R"({"kind": "cut-trailer"})");
    EXPECT_EQ(session->GetOwnedVaults(&vaults), DISP_E_EXCEPTION);
    EXPECT_FALSE(ThreadRecords().empty());
}

TEST_F(SessionTest, ReplyStreamsOutliveTheirCall)
{
    Variant stream;
    ASSERT_EQ(session->GetDropBoxList(Variant::Missing(), &stream), S_OK);
    EXPECT_EQ(ReadAll(stream), "<list op='GetDropBoxList'/>");
    EXPECT_EQ(service.Query("r[-1]['fields'][1:]"), "['']\n");

    // A stream let go of unread ends its exchange, and the calls after it go on.
    Variant unread;
    ASSERT_EQ(session->GetDropBoxList(Variant("box"), &unread), S_OK);
    unread = Variant();
    Variant count;
    EXPECT_EQ(session->SyncPrintOrderPending(Variant("V1"), &count), S_OK);
}

TEST_F(SessionTest, ArgumentsAreCheckedBeforeAnythingIsSent)
{
    EXPECT_EQ(session->SyncPrintOrderSetComplete(Variant("T1"), Variant("2026-01-01")),
              DISP_E_EXCEPTION);
    EXPECT_EQ(ThreadRecords().at(0).code, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(session->SyncPrintOrderSetComplete(
                  Variant("T1"), Variant(Variant::Array{Variant(Variant::Date{46000})})),
              DISP_E_EXCEPTION);
    EXPECT_EQ(session->SetRzmSearchCriteria(Variant("R1"), Variant::Missing(), Variant::Missing(),
                                            Variant::Missing(), Variant::Missing()),
              DISP_E_EXCEPTION);
    EXPECT_EQ(ThreadRecords().at(0).code, DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(session->SubmitXmlOrder(Variant("I"), Variant("T"), Variant("<order/>")),
              DISP_E_EXCEPTION);
    EXPECT_EQ(session->SyncRequestDelta(Variant(), Variant(), Variant(), Variant()), E_NOTIMPL);
    EXPECT_EQ(session->UpdateStamp(Variant()), CO_E_NOT_SUPPORTED);
    EXPECT_EQ(service.Operations().size(), 1u);

    ASSERT_EQ(session->SetRzmSearchCriteria(Variant("R1"), Variant::Missing(), Variant::Missing(),
                                            Variant::Missing(), Variant("V")),
              S_OK);
    EXPECT_EQ(service.Query("r[-1]['fields'][1:]"), "['R1', '', '', '', 'V']\n");
    ASSERT_EQ(session->SubmitXmlOrder(Variant("I"), Variant("T9"),
                                      Variant(platform::ToBytes(std::string(8193, 'q')))),
              S_OK);
    EXPECT_EQ(test::Slurp(test::Scratch("service/submitted/T9")), std::string(8193, 'q'));

    // After Close the session has nothing to call with.
    ASSERT_EQ(session->Close(), S_OK);
    EXPECT_EQ(session->OpenContainer(Variant("C1")), DISP_E_EXCEPTION);
    EXPECT_EQ(ThreadRecords().at(0).code, E_UNEXPECTED);
}

TEST_F(SessionTest, TwoThreadsShareOneSession)
{
    const auto source = test::WriteScratch("in/t.bin", Random(40'000));
    std::atomic<int> failures = 0;
    std::thread uploader([&] {
        for (int i = 0; i < 3; ++i) {
            Variant guid;
            if (session->PutRzm(Variant("C1"), Variant("D1"), Variant(""), Variant(source.string()),
                                &guid) != S_OK)
                ++failures;
        }
    });
    std::thread caller([&] {
        for (int i = 0; i < 20; ++i) {
            Variant count;
            if (session->SyncPrintOrderPending(Variant("V1"), &count) != S_OK)
                ++failures;
        }
    });
    uploader.join();
    caller.join();
    EXPECT_EQ(failures, 0);
}

TEST_F(ConnectionTest, TlsNeedsATrustedCertificate)
{
    test::DocService service({.tls = true});
    unsetenv("SSL_CERT_FILE");
    EXPECT_FALSE(Open(service, true));
    EXPECT_EQ(ThreadRecords().at(0).code, qlnsclient::net::InvalidCertificateAuthority);

    setenv("SSL_CERT_FILE", test::Scratch("cert.pem").c_str(), 1);
    const auto session = Open(service, true);
    ASSERT_TRUE(session);
    Variant count;
    EXPECT_EQ(session->SyncPrintOrderPending(Variant("V1"), &count), S_OK);
    unsetenv("SSL_CERT_FILE");
}

TEST_F(ConnectionTest, ARefusedConnectionIsTriedAgainWithPauses)
{
    test::DocService service({.refuseFor = 1.5});
    const std::clock_t busyBefore = std::clock();
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(Open(service));
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    const double busy = static_cast<double>(std::clock() - busyBefore) / CLOCKS_PER_SEC;
    // The client waited out the refusals idle, between tries, not in a loop of them.
    EXPECT_LT(busy, waited / 4) << "busy " << busy << " s of " << waited << " s";
}

TEST_F(ConnectionTest, UrlsAndVersionsComeFromTheServiceThatTheCallNames)
{
    // The stand-in, named as the proxy, takes the request as a proxy would be handed it, so
    // that the calls can name a host of their own on the service's port 80, which a URL leaves
    // unwritten.
    test::DocService service;
    ASSERT_EQ(connection->SetProxyInfo(Variant(1), Variant("127.0.0.1"), Variant(service.port),
                                       Variant::Missing(), Variant::Missing()),
              S_OK);
    Variant url, client, server, current;
    ASSERT_EQ(connection->GetUrl(Variant("docs.example"), Variant("/u"), Variant("help"), &url),
              S_OK);
    EXPECT_EQ(url, Variant("https://service.example/help"));
    ASSERT_EQ(connection->GetVersionInfo(Variant("docs.example"), Variant("/v"), &client, &server,
                                         &current),
              S_OK);
    EXPECT_EQ(client, Variant("1.6"));
    EXPECT_EQ(server, Variant("2.0"));
    EXPECT_EQ(current, Variant("1.6"));
    EXPECT_EQ(service.Query("[(x['op'], x['fields'], x['path']) for x in r]"),
              "[('GetURL', ['help'], 'http://docs.example/u'), "
              "('GetVersionInfo', [], 'http://docs.example/v')]\n");
}

TEST_F(ConnectionTest, AFailedLogonNamesTheServiceReason)
{
    test::DocService service;
    Variant session;
    EXPECT_EQ(LogOn(service, "wrong", &session), DISP_E_EXCEPTION);
    EXPECT_EQ(ThreadRecords().at(0).description, "The user name or password is wrong.");
    // An empty host fails before any network activity.
    EXPECT_EQ(connection->Open(Variant(""), Variant("/q"), Variant("alice"), Variant("secret"),
                               Variant::Missing(), Variant::Missing(), &session),
              DISP_E_EXCEPTION);
    EXPECT_EQ(ThreadRecords().at(0).code, qlnsclient::net::NameNotResolved);
}

} // namespace
