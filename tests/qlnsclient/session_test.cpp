#include "doc_service.h"
#include "error_records.h"

#include "platform/file.h"
#include "platform/files.h"
#include "platform/station.h"
#include "qlnsclient/messages.h"
#include "qlnsclient/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <thread>

using namespace platform::results;
using platform::HRESULT;
using platform::Ptr;
using platform::Variant;
using qlnsclient::IQLNSSession4;

namespace {

using test::ThreadRecords;

/// A connection that goes to the stand-in directly, whatever proxy the environment names.
class ConnectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        connection = platform::MakeObject<qlnsclient::Connection>();
        ASSERT_EQ(connection->SetProxyInfo(Variant(0), Variant::Missing(), Variant::Missing(),
                                           Variant::Missing(), Variant::Missing()),
                  S_OK);
    }

    HRESULT LogOn(const test::DocService& service, const char* password, Variant* session,
                  bool tls = false)
    {
        return connection->Open(Variant("127.0.0.1"), Variant("/qlns/service.dll"),
                                Variant("alice"), Variant(password), Variant(service.port),
                                Variant(tls ? 1 : 0), session);
    }

    /// A session logged on with the right password, or none.
    Ptr<IQLNSSession4> Open(const test::DocService& service, bool tls = false)
    {
        Variant session;
        if (LogOn(service, "secret", &session, tls) != S_OK)
            return nullptr;
        return SessionIn(session);
    }

    static Ptr<IQLNSSession4> SessionIn(const Variant& session)
    {
        return session.GetIf<Ptr<platform::IDispatch>>()->As<IQLNSSession4>();
    }

    static std::string Random(std::size_t size)
    {
        std::mt19937 generator(static_cast<unsigned>(size));
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(generator());
        return bytes;
    }

    Ptr<qlnsclient::Connection> connection;
};

/// A session logged on to a stand-in of its own.
class SessionTest : public ConnectionTest {
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        session = Open(service);
        ASSERT_TRUE(session);
    }

    std::string SessionId()
    {
        Variant id;
        EXPECT_EQ(session->get_SessionID(&id), S_OK);
        const auto* text = id.GetIf<std::string>();
        return text ? *text : "(none)";
    }

    /// Advises an event sink on the session and gives its cookie.
    std::uint32_t Advise(platform::IUnknown* sink)
    {
        std::uint32_t cookie = 0;
        EXPECT_EQ(EventPoint()->Advise(sink, &cookie), S_OK);
        return cookie;
    }
    void Unadvise(std::uint32_t cookie) { EXPECT_EQ(EventPoint()->Unadvise(cookie), S_OK); }

    /// The upload of a two-phase operation ended after phase 1: it was aborted on the service,
    /// which keeps nothing of it.
    void ExpectAbortedAfterPhaseOne(const char* op)
    {
        const auto ops = service.Operations();
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.back(), "ChunkedRequestAbort");
        EXPECT_EQ(std::count(ops.begin(), ops.end(), op), 1);
        EXPECT_EQ(test::Shell("ls service/uploads | wc -l"), "0\n");
    }

    test::DocService service;
    Ptr<IQLNSSession4> session;

private:
    Ptr<qlnsclient::IConnectionPoint> EventPoint()
    {
        Ptr<qlnsclient::IConnectionPoint> point;
        EXPECT_EQ(session.As<qlnsclient::IConnectionPointContainer>()->FindConnectionPoint(
                      qlnsclient::IQLNSSessionEvents::Iid, point.Put()),
                  S_OK);
        return point;
    }
};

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

/// The rest of a reply stream, read in small pieces.
std::string ReadAll(const Variant& stream)
{
    const auto* unknown = stream.GetIf<Ptr<platform::IUnknown>>();
    const auto reader = unknown ? unknown->As<qlnsclient::ISequentialStream>() : nullptr;
    if (!reader)
        return "(no stream)";
    std::string text;
    char buffer[7];
    std::uint32_t read = 0;
    do {
        if (reader->Read(buffer, sizeof buffer, &read) != S_OK)
            return "(read failed)";
        text.append(buffer, read);
    } while (read > 0);
    return text;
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

TEST_F(SessionTest, TransferAndSmallFormatFilesGoBothWays)
{
    const auto drawing = test::WriteScratch("in/sheet1.rzm", Random(20'000));
    const auto transfer = test::WriteScratch("in/sheet1.trn", Random(9'000));
    platform::CreateFolders(test::Scratch("out").string());

    Variant txtTime, guid;
    ASSERT_EQ(session->SyncPutRzm(Variant("C1"), Variant("D1"), Variant(drawing.string()), &txtTime,
                                  &guid),
              S_OK);
    const std::string rzm = *guid.GetIf<std::string>();

    // A transfer record from memory goes up, and the document comes back in the same exchange.
    const platform::Bytes record = platform::ToBytes(std::string("transfer record"));
    ASSERT_EQ(session->SyncExchangeTransferRzm(
                  guid, Variant(test::Scratch("out/back.rzm").string()), Variant(record), &txtTime),
              S_OK);
    EXPECT_EQ(test::TryShell("cmp in/sheet1.rzm out/back.rzm").exitCode, 0);
    EXPECT_EQ(test::Slurp(test::Scratch("service/documents/" + rzm + ".transfer")),
              "transfer record");
    EXPECT_EQ(session->SyncExchangeTransferRzm(guid, Variant(test::Scratch("out/x").string()),
                                               Variant("not an array"), &txtTime),
              DISP_E_EXCEPTION);

    // Transfer files go up in two phases around a chunked upload.
    txtTime = Variant("2026-01-01 00:00:00");
    ASSERT_EQ(session->SyncPutTransferRzm(guid, Variant(transfer.string()), &txtTime), S_OK);
    EXPECT_EQ(test::TryShell("cmp in/sheet1.trn service/transfer/" + rzm).exitCode, 0);
    EXPECT_NE(service.Query("r[-1]['fields']").find("'2026-01-01 00:00:00'"), std::string::npos);
    test::TryShell("rm service/transfer/" + rzm);
    ASSERT_EQ(session->PutTransferRzm(guid, Variant(transfer.string())), S_OK);
    EXPECT_EQ(test::TryShell("cmp in/sheet1.trn service/transfer/" + rzm).exitCode, 0);

    // A small-format document goes up with its meta text and comes back under the given name.
    Variant sfdTime, sfd, meta;
    ASSERT_EQ(
        session->SyncPutSfd(Variant("C1"), Variant(drawing.string()), Variant("m"), &sfdTime, &sfd),
        S_OK);
    EXPECT_EQ(service.Query("r[-1]['fields'][3:]"), "['C1', 'm', 'sheet1.rzm']\n");
    ASSERT_EQ(session->SyncGetSfd(sfd, Variant(test::Scratch("out/small.rzm").string()), &meta),
              S_OK);
    EXPECT_EQ(meta, Variant("meta"));
    EXPECT_EQ(test::TryShell("cmp in/sheet1.rzm out/small.rzm").exitCode, 0);

    // One XML file goes up and another comes back in one exchange.
    const auto clientXml = test::WriteScratch("in/client.xml", "<client/>");
    ASSERT_EQ(session->SyncExchangeXml(Variant(clientXml.string()),
                                       Variant(test::Scratch("out/server.xml").string())),
              S_OK);
    EXPECT_EQ(test::Slurp(test::Scratch("service/xml/client.xml")), "<client/>");
    EXPECT_EQ(test::Slurp(test::Scratch("out/server.xml")), "<server/>");
    EXPECT_EQ(service.Query("all(x['crc_ok'] for x in r)"), "True\n");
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
    EXPECT_EQ(notFound[0].description, qlnsclient::HttpStatusText(404));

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

TEST_F(SessionTest, FilesGoUpAndComeBackWhole)
{
    platform::CreateFolders(test::Scratch("in").string());
    platform::CreateFolders(test::Scratch("out").string());
    for (const std::size_t size : {0u, 8176u, 8177u, 3'000'001u}) {
        SCOPED_TRACE(size);
        const std::string name = fmt::format("f{}.bin", size);
        const auto sent = test::WriteScratch("in/" + name, Random(size));
        ASSERT_EQ(session->PutFile(Variant(sent.string())), S_OK);
        ASSERT_EQ(session->GetFile(Variant("some\\folder\\" + name),
                                   Variant(test::Scratch("out").string())),
                  S_OK);
        EXPECT_EQ(test::TryShell("cmp in/" + name + " out/" + name).exitCode, 0);

        // The same through chunked uploads and a whole-file download.
        Variant time, guid;
        ASSERT_EQ(
            session->SyncPutRzm(Variant("C1"), Variant("D1"), Variant(sent.string()), &time, &guid),
            S_OK);
        std::string id;
        ASSERT_EQ(guid.ConvertTo(id), S_OK);
        ASSERT_EQ(session->SyncGetRzm(Variant(id), Variant(test::Scratch("out/r" + name).string()),
                                      &time),
                  S_OK);
        EXPECT_EQ(test::TryShell("cmp in/" + name + " out/r" + name).exitCode, 0);
    }
    // Each part's checksum and the whole file's were checked by the service.
    EXPECT_EQ(service.Query("all(x['crc_ok'] for x in r)"), "True\n");
    EXPECT_EQ(service.Query("sum(1 for x in r if x['op'] == 'ChunkedRequestContinue')"),
              "370\n"); // 0 + 1 + 2 + 367 parts
}

TEST_F(SessionTest, AFailedDownloadLeavesTheOldFileAndNoOther)
{
    const auto source = test::WriteScratch("in/doc.bin", Random(100'000));
    ASSERT_EQ(session->PutFile(Variant(source.string())), S_OK);
    test::WriteScratch("out/doc.bin", "the old file");
    const std::string out = test::Scratch("out").string();

    for (const char* fault :
         {R"({"kind": "flip"})", R"({"kind": "cut"})", R"({"kind": "chunk", "chunk": 0})"}) {
        SCOPED_TRACE(fault);
        service.Fault(fault);
        EXPECT_EQ(session->GetFile(Variant("doc.bin"), Variant(out)), DISP_E_EXCEPTION);
        EXPECT_EQ(test::Slurp(test::Scratch("out/doc.bin")), "the old file");
        EXPECT_EQ(test::Shell("ls out"), "doc.bin\n");
    }
    service.Fault(R"({"kind": "flip"})");
    EXPECT_EQ(session->GetFile(Variant("doc.bin"), Variant("")), DISP_E_EXCEPTION);

    // So does a document that comes back with a transfer record.
    service.Fault("{}");
    Variant time, guid;
    ASSERT_EQ(
        session->SyncPutRzm(Variant("C1"), Variant("D1"), Variant(source.string()), &time, &guid),
        S_OK);
    service.Fault(R"({"kind": "flip"})");
    EXPECT_EQ(session->SyncExchangeTransferRzm(guid, Variant(test::Scratch("out/doc.bin").string()),
                                               Variant(platform::Bytes{1, 2, 3}), &time),
              DISP_E_EXCEPTION);
    EXPECT_EQ(test::Slurp(test::Scratch("out/doc.bin")), "the old file");
    EXPECT_EQ(test::Shell("ls out"), "doc.bin\n");
}

TEST_F(SessionTest, AServerChosenNameStaysInTheFolder)
{
    Variant time, guid;
    const auto source = test::WriteScratch("in/doc.bin", "drawing");
    ASSERT_EQ(
        session->SyncPutRzm(Variant("C1"), Variant("D1"), Variant(source.string()), &time, &guid),
        S_OK);
    platform::CreateFolders(test::Scratch("out").string());
    for (const char* name : {"../escaped.bin", "..", "", "sub/x.bin", "C:evil.bin"}) {
        SCOPED_TRACE(name);
        service.Fault(fmt::format(R"({{"kind": "name", "name": "{}"}})", name));
        EXPECT_EQ(session->SyncGetRzm(guid, Variant(test::Scratch("out").string()), &time),
                  DISP_E_EXCEPTION);
        const auto records = ThreadRecords();
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records[0].code, static_cast<HRESULT>(qlnsclient::msg::InvalidData));
    }
    EXPECT_EQ(test::Shell("ls out; ls escaped.bin 2>&1 || true"),
              "ls: cannot access 'escaped.bin': No such file or directory\n");
    // The name that the service sends is used when it is a plain one.
    service.Fault(R"({"kind": "name", "name": "plain.bin"})");
    EXPECT_EQ(session->SyncGetRzm(guid, Variant(test::Scratch("out").string()), &time), S_OK);
    EXPECT_EQ(test::Slurp(test::Scratch("out/plain.bin")), "drawing");
}

class StopAtSecondPart final : public platform::Object<qlnsclient::IQLNSSessionEvents> {
public:
    HRESULT DataAvailable() override { return S_OK; }
    HRESULT Progress(std::int32_t current, std::int32_t) override
    {
        return current > qlnsclient::UploadChunkSize ? S_FALSE : S_OK;
    }
};

TEST_F(SessionTest, AStoppedUploadIsAbortedOnTheService)
{
    Advise(platform::MakeObject<StopAtSecondPart>().Get());

    const auto source = test::WriteScratch("in/big.bin", Random(30'000));
    Variant guid;
    EXPECT_EQ(session->PutSfd(Variant("C1"), Variant(source.string()), Variant("m"), &guid),
              DISP_E_EXCEPTION);
    const auto records = ThreadRecords();
    ASSERT_EQ(records.size(), 1u); // the abort itself went through
    EXPECT_EQ(records[0].description, "Operation aborted.");
    ExpectAbortedAfterPhaseOne("PutSfd2");
}

/// A sink that cuts the file being sent once the transfer has begun.
class ShrinkTheSource final : public platform::Object<qlnsclient::IQLNSSessionEvents> {
public:
    explicit ShrinkTheSource(std::string path) : path_(std::move(path)) {}
    HRESULT DataAvailable() override { return S_OK; }
    HRESULT Progress(std::int32_t, std::int32_t) override
    {
        if (!cut_)
            platform::File(path_, platform::OpenMode::Update).Resize(100);
        cut_ = true;
        return S_OK;
    }

private:
    std::string path_;
    bool cut_ = false;
};

TEST_F(SessionTest, UploadFailuresComeFirstAndAShortFileIsNeverComplete)
{
    // The stop comes first, the failure of the abort that follows it second.
    const std::uint32_t stopper = Advise(platform::MakeObject<StopAtSecondPart>().Get());
    service.Fault(R"({"op": "ChunkedRequestAbort", "kind": "404"})");
    const auto source = test::WriteScratch("in/big.bin", Random(30'000));
    Variant guid;
    EXPECT_EQ(session->PutSfd(Variant("C1"), Variant(source.string()), Variant("m"), &guid),
              DISP_E_EXCEPTION);
    const auto records = ThreadRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].description, "Operation aborted.");
    EXPECT_EQ(records[1].code, 404);
    Unadvise(stopper);
    service.Fault("{}");

    // A file that shrinks while it goes up fails as a short read, whole or in parts.
    for (const bool chunked : {false, true}) {
        SCOPED_TRACE(chunked);
        test::WriteScratch("in/big.bin", Random(30'000));
        const std::uint32_t cookie =
            Advise(platform::MakeObject<ShrinkTheSource>(source.string()).Get());
        EXPECT_EQ(
            chunked ? session->PutSfd(Variant("C1"), Variant(source.string()), Variant("m"), &guid)
                    : session->PutFile(Variant(source.string())),
            DISP_E_EXCEPTION);
        EXPECT_EQ(ThreadRecords().at(0).code, static_cast<HRESULT>(qlnsclient::msg::FileReadError));
        Unadvise(cookie);
    }
    // A file too large for the size field is refused before anything is sent.
    const auto huge = test::Scratch("in/huge.bin");
    platform::File(huge.string(), platform::OpenMode::CreateAlways).Resize(1ull << 31);
    const std::size_t before = service.Operations().size();
    EXPECT_EQ(session->PutFile(Variant(huge.string())), DISP_E_EXCEPTION);
    EXPECT_EQ(ThreadRecords().at(0).code, static_cast<HRESULT>(qlnsclient::msg::FileReadError));
    EXPECT_EQ(service.Operations().size(), before);

    // Nothing was stored as if it were whole.
    EXPECT_FALSE(std::filesystem::exists(test::Scratch("service/files/big.bin")));
    EXPECT_FALSE(std::filesystem::exists(test::Scratch("service/sfd")));
}

TEST_F(SessionTest, ConfigurationSyncSendsOnlyListedFiles)
{
    test::WriteScratch("config/a.ini", "a=1");
    test::WriteScratch("config/b.ini", "b=2");
    test::WriteScratch("secret.txt", "not for the service");
    const std::string folder = test::Scratch("config").string();
    EXPECT_EQ(session->SyncConfig(Variant("V1"), Variant(test::Scratch("none").string())), S_OK);
    EXPECT_TRUE(service.Operations().size() == 1); // only the logon

    ASSERT_EQ(session->SyncConfig(Variant("V1"), Variant(folder)), S_OK);
    EXPECT_EQ(test::Slurp(test::Scratch("service/config/V1/b.ini")), "b=2");

    service.Fault(R"({"kind": "ask", "ask": "../secret.txt"})");
    EXPECT_EQ(session->SyncConfig(Variant("V1"), Variant(folder)), DISP_E_EXCEPTION);
    service.Fault(R"({"kind": "ask", "ask": "a.ini", "code": 3})");
    EXPECT_EQ(session->SyncConfig(Variant("V1"), Variant(folder)), DISP_E_EXCEPTION);
    EXPECT_EQ(ThreadRecords().at(0).code,
              static_cast<HRESULT>(qlnsclient::msg::UnrecognizedCommand));
    EXPECT_EQ(service.Query("sum(1 for x in r if x['op'] == 'SyncConfigUpload')"), "1\n");
}

TEST_F(SessionTest, AnOrderIsStoredWholeOrNotAtAll)
{
    const std::string order = "<order>" + std::string(50'000, 'x') + "</order>";
    test::WriteScratch("service/orders/V1/T1", order);
    test::WriteScratch("order.xml", std::string(100'000, 'o'));
    const std::string local = test::Scratch("order.xml").string();

    service.Fault(R"({"kind": "cut-trailer"})");
    Variant tracking;
    EXPECT_EQ(session->SyncPrintOrderGetNext(Variant("V1"), Variant(local), &tracking),
              DISP_E_EXCEPTION);
    EXPECT_EQ(test::Slurp(local), std::string(100'000, 'o'));

    service.Fault(R"({"kind": "gzip"})");
    ASSERT_EQ(session->SyncPrintOrderGetNext(Variant("V1"), Variant(local), &tracking), S_OK);
    EXPECT_EQ(tracking, Variant("T1"));
    EXPECT_EQ(test::Slurp(local), order);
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
            if (session->PutRzm(Variant("C1"), Variant("D"), Variant(""), Variant(source.string()),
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
    EXPECT_TRUE(Open(service));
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

/// The "~wr" archives left in the temporary folder.
std::size_t WorkRequestArchives()
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(platform::TempFolder()))
        count += entry.path().filename().string().starts_with("~wr");
    return count;
}

TEST_F(SessionTest, AWorkRequestGoesUpAsOneArchiveOfItsFilesUnderTheirBaseNames)
{
    const auto request =
        test::WriteScratch("jobs/wr.xml", "<work-request guid='G-7'><job/></work-request>");
    const std::string a = test::WriteScratch("data/one/a.plt", Random(20'000)).string();
    const std::string b = test::WriteScratch("data/two/b.tif", "").string();
    const Variant files(Variant::Array{Variant(a), Variant(b)});

    Variant stream;
    const HRESULT sent =
        session->SendWorkRequest2(Variant("J1"), Variant(request.string()), files, &stream);
    ASSERT_EQ(sent, S_OK) << (sent == S_OK ? "" : ThreadRecords().at(0).description);
    EXPECT_EQ(ReadAll(stream), "<work-request-reply guid='G-7'/>");
    EXPECT_EQ(WorkRequestArchives(), 0u);

    // Phase 1 announces the archive's size and the count of data files; phase 2 names the upload
    // and the work request's identifier.
    const auto size = std::filesystem::file_size(test::Scratch("service/workrequests/G-7.zip"));
    const std::string sizeHex = test::Shell(fmt::format(
        "python3 -c \"import struct; print(struct.pack('<q', {}).hex(), end='')\"", size));
    EXPECT_EQ(service.Query("[x['fields'][1:] for x in r if x['op'] == 'SendWorkRequest']"),
              fmt::format("[[1, 'J1', '{}', 2], [2, '{}', 'J1', 'G-7']]\n", sizeHex,
                          service
                              .Query("[x['fields'] for x in r if x['op'] == "
                                     "'ChunkedRequestContinue'][0][0]")
                              .substr(0, 32)));
    const std::string check = test::Shell("unzip -t service/workrequests/G-7.zip");
    EXPECT_NE(check.find("No errors detected"), std::string::npos) << check;
    EXPECT_EQ(test::Shell("zipinfo -1 service/workrequests/G-7.zip"), "wr.xml\na.plt\nb.tif\n");
    EXPECT_EQ(test::Shell("unzip -p service/workrequests/G-7.zip a.plt"), test::Slurp(a));

    // SendWorkRequest sends the same and keeps no stream.
    ASSERT_EQ(session->SendWorkRequest(Variant("J2"), Variant(request.string()), files), S_OK);
    EXPECT_EQ(service.Query("[[x['fields'][1]] + x['fields'][-3 if x['fields'][1] == 1 else -2:] "
                            "for x in r if x['op'] == 'SendWorkRequest'][2:]"),
              fmt::format("[[1, 'J2', '{}', 2], [2, 'J2', 'G-7']]\n", sizeHex));
    EXPECT_EQ(WorkRequestArchives(), 0u);
}

TEST_F(SessionTest, AWorkRequestThatCannotBePackedIsRefusedBeforeAnythingIsSent)
{
    const std::string good = test::WriteScratch("wr.xml", "<work-request guid='G'/>").string();
    const std::string a = test::WriteScratch("one/a.plt", "a").string();
    const std::string sameName = test::WriteScratch("two/a.plt", "b").string();
    struct Case {
        const char* what;
        std::string request;
        Variant files;
        HRESULT code;
        std::string inText;
    };
    const std::vector<Case> cases = {
        {"another root element", test::WriteScratch("other.xml", "<order/>").string(),
         Variant::Array{}, DISP_E_TYPEMISMATCH, ""},
        {"a malformed file", test::WriteScratch("bad.xml", "<work-request><a></b>").string(),
         Variant::Array{}, static_cast<HRESULT>(qlnsclient::msg::XmlParseError), "bad.xml: "},
        {"a missing file", test::Scratch("none.xml").string(), Variant::Array{},
         static_cast<HRESULT>(qlnsclient::msg::XmlParseError), "Error 0x80070002"},
        {"files as a text", good, Variant(a), DISP_E_TYPEMISMATCH, ""},
        {"files as bytes", good, Variant(Variant::ByteArray{1, 2}), DISP_E_TYPEMISMATCH, ""},
        {"two files of one base name", good, Variant::Array{Variant(a), Variant(sameName)},
         E_INVALIDARG, ""},
        {"a data file named as the request", good,
         Variant::Array{Variant(test::WriteScratch("x/wr.xml", "").string())}, E_INVALIDARG, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Variant stream;
        EXPECT_EQ(session->SendWorkRequest2(Variant("J"), Variant(c.request), c.files, &stream),
                  DISP_E_EXCEPTION);
        const auto records = ThreadRecords();
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records[0].code, c.code);
        EXPECT_NE(records[0].description.find(c.inText), std::string::npos)
            << records[0].description;
        EXPECT_TRUE(stream.IsEmpty());
    }
    EXPECT_EQ(service.Operations(), std::vector<std::string>{"Open"});
    EXPECT_EQ(WorkRequestArchives(), 0u);
}

class StopAtOnce final : public platform::Object<qlnsclient::IQLNSSessionEvents> {
public:
    HRESULT DataAvailable() override { return S_OK; }
    HRESULT Progress(std::int32_t current, std::int32_t total) override
    {
        told.emplace_back(current, total);
        return S_FALSE;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> told;
};

TEST_F(SessionTest, AProgressSinkStopsAWorkRequestWhileItIsPacked)
{
    const auto sink = platform::MakeObject<StopAtOnce>();
    Advise(sink.Get());
    const std::string request = test::WriteScratch("wr.xml", "<work-request guid='G'/>").string();
    Variant stream;
    EXPECT_EQ(session->SendWorkRequest2(Variant("J"), Variant(request), Variant(Variant::Array{}),
                                        &stream),
              DISP_E_EXCEPTION);
    EXPECT_EQ(ThreadRecords().at(0).code, E_ABORT);
    // The packing tells the overall percentage out of 100.
    EXPECT_EQ(sink->told, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 100}}));
    EXPECT_EQ(service.Operations(), std::vector<std::string>{"Open"});
    EXPECT_EQ(WorkRequestArchives(), 0u);
}

TEST_F(SessionTest, AWorkRequestWithoutItsIdentifierIsAbortedAfterItsUpload)
{
    const std::string request = test::WriteScratch("wr.xml", "<work-request/>").string();
    Variant stream;
    EXPECT_EQ(session->SendWorkRequest2(Variant("J"), Variant(request), Variant(Variant::Array{}),
                                        &stream),
              DISP_E_EXCEPTION);
    EXPECT_EQ(ThreadRecords().at(0).code, DISP_E_TYPEMISMATCH);
    ExpectAbortedAfterPhaseOne("SendWorkRequest");
    EXPECT_EQ(WorkRequestArchives(), 0u);
}

} // namespace
