#include "session_fixture.h"

#include "platform/file.h"
#include "platform/files.h"
#include "qlnsclient/messages.h"

#include <filesystem>

using namespace platform::results;
using platform::HRESULT;
using platform::Variant;
using test::SessionTest;
using test::ThreadRecords;

namespace {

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
    // A republished transfer is kept as the next state of a document in the store.
    ASSERT_EQ(session->PutTransferRzm(Variant("R1"), Variant(transfer.string())), S_OK);
    EXPECT_EQ(test::TryShell("cmp in/sheet1.trn service/transfer/R1.1").exitCode, 0);

    // A small-format document goes up with its meta text and comes back under the given name.
    Variant sfdTime, sfd, meta;
    ASSERT_EQ(
        session->SyncPutSfd(Variant("C1"), Variant(drawing.string()), Variant("m"), &sfdTime, &sfd),
        S_OK);
    EXPECT_EQ(service.Query("r[-1]['fields'][3:]"), "['C1', 'm', 'sheet1.rzm']\n");
    // Each member is its own operation in both phases, whether the time is asked for or not.
    Variant untimed, plain;
    ASSERT_EQ(session->SyncPutSfd(Variant("C1"), Variant(drawing.string()), Variant("m"), nullptr,
                                  &untimed),
              S_OK);
    ASSERT_EQ(session->PutSfd(Variant("C1"), Variant(drawing.string()), Variant("m"), &plain),
              S_OK);
    EXPECT_EQ(service.Query("[(x['op'], x['fields'][1]) for x in r if 'Sfd2' in x['op']]"),
              "[('SyncPutSfd2', 1), ('SyncPutSfd2', 2), ('SyncPutSfd2', 1), ('SyncPutSfd2', 2), "
              "('PutSfd2', 1), ('PutSfd2', 2)]\n");
    // Of the same drawing in the same container: the identifier, not the time, comes back.
    EXPECT_EQ(untimed, sfd);
    EXPECT_EQ(plain, sfd);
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
         {R"({"kind": "flip"})", R"({"kind": "cut"})", R"({"kind": "chunk", "chunk": 0})",
          R"({"kind": "endless"})", R"({"kind": "length"})"}) {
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

} // namespace
