#include "session_fixture.h"

#include "platform/station.h"
#include "qlnsclient/messages.h"

#include <filesystem>

using namespace platform::results;
using platform::HRESULT;
using platform::Variant;
using test::ReadAll;
using test::SessionTest;
using test::ThreadRecords;

namespace {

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
