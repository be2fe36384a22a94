#include "error_records.h"
#include "service_session.h"

#include "qlnsclient/http_exchange.h"
#include "qlnsclient/messages.h"
#include "qlnsclient/request.h"
#include "qlnsclient/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::results;
using platform::HRESULT;
using platform::Ptr;
using platform::Variant;
using namespace qlnsclient;
namespace flags = qlnsclient::header_flags;

namespace {

class RequestTest : public test::ServiceSessionTest {
protected:
    Ptr<IQLNSRequest> Open()
    {
        Variant made;
        EXPECT_EQ(session->OpenRequest(Variant("X"), &made), S_OK);
        return test::As<IQLNSRequest>(made);
    }

    /// The headers of the last request that the service took, as "Name: value" lines, leaving
    /// out those that the transport adds for every request.
    std::string HeadersSent() const
    {
        return service.Query("'|'.join(n + ': ' + v for n, v in r[-1]['headers'] if n not in "
                             "('Host', 'Content-Length', 'User-Agent', 'Pragma', "
                             "'Cache-Control', 'Content-Type'))");
    }
};

/// The code of the record that a failed member left, or 0.
HRESULT RecordCode()
{
    const auto records = test::ThreadRecords();
    return records.empty() ? 0 : records.front().code;
}

struct HeaderStep {
    const char* header;
    std::uint32_t flags;
    HRESULT recorded = S_OK; ///< the code of the failure's record, or S_OK for success
};

struct HeaderCase {
    const char* what;
    std::vector<HeaderStep> steps;
    const char* sent;
};

constexpr HRESULT Exists = net::HeaderAlreadyExists;
constexpr HRESULT Absent = net::HeaderNotFound;

TEST_F(RequestTest, AddedHeadersGoOutAsTheirFlagsAsk)
{
    const HeaderCase cases[] = {
        {"add or replace replaces",
         {{"X-Sheet: 1", flags::AddOrReplace}, {"x-sheet: 2", flags::AddOrReplace}},
         "Accept: */*|x-sheet: 2"},
        {"add always adds another line",
         {{"X-Sheet: 1", flags::Add}, {"X-Sheet: 2", flags::Add}},
         "Accept: */*|X-Sheet: 1|X-Sheet: 2"},
        {"no modifier adds",
         {{"X-Sheet: 1", 0}, {"X-Sheet: 2", 0}},
         "Accept: */*|X-Sheet: 1|X-Sheet: 2"},
        {"add if new fails on a name that is there",
         {{"X-Sheet: 1", flags::AddIfNew}, {"x-sheet: 2", flags::AddIfNew, Exists}},
         "Accept: */*|X-Sheet: 1"},
        {"replace fails when absent", {{"X-Sheet: 1", flags::Replace, Absent}}, "Accept: */*"},
        {"replace replaces the value",
         {{"X-Sheet: 1", flags::Add}, {"X-Sheet:  2 ", flags::Replace}},
         "Accept: */*|X-Sheet: 2"},
        {"replace with an empty value removes, even a header the transport would add itself",
         {{"Accept:", flags::Replace}, {"X-Sheet: 1", flags::Add}, {"X-Sheet:", flags::Replace}},
         ""},
        {"add or replace with an empty value removes",
         {{"Accept:", flags::AddOrReplace}, {"X-Sheet:", flags::AddOrReplace}},
         ""},
        {"coalesce with a comma",
         {{"X-Sheet: 1", flags::Add}, {"X-Sheet: 2", flags::CoalesceWithComma}},
         "Accept: */*|X-Sheet: 1, 2"},
        {"coalesce with a semicolon",
         {{"Accept: text/plain", flags::AddOrReplace},
          {"accept: image/png", flags::CoalesceWithSemicolon}},
         "Accept: text/plain; image/png"},
        {"coalesce onto nothing adds",
         {{"X-Sheet: 2", flags::Coalesce | flags::Add}, {"X-Copies: 3", flags::Coalesce}},
         "Accept: */*|X-Sheet: 2|X-Copies: 3"},
        {"several lines at once",
         {{"X-Sheet: 1\r\nX-Copies: 3\r\n", flags::AddIfNew}},
         "Accept: */*|X-Sheet: 1|X-Copies: 3"},
        {"a refused line leaves the lines before it out too",
         {{"X-Sheet: 1", flags::Add}, {"X-Copies: 3\r\nX-Sheet: 2", flags::AddIfNew, Exists}},
         "Accept: */*|X-Sheet: 1"},
        {"unknown flags and combinations are refused",
         {{"X-Sheet: 1", 0x00000001, E_INVALIDARG},
          {"X-Sheet: 1", flags::Add | flags::AddIfNew, E_INVALIDARG},
          {"X-Sheet: 1", flags::Replace | flags::AddIfNew, E_INVALIDARG},
          {"X-Sheet: 1", flags::Replace | flags::Coalesce, E_INVALIDARG},
          {"X-Sheet: 1", flags::CoalesceWithComma | flags::CoalesceWithSemicolon, E_INVALIDARG},
          {"X-Sheet: 1", 0x02000000, E_INVALIDARG}},
         "Accept: */*"},
        {"malformed lines are refused",
         {{"", flags::Add, E_INVALIDARG},
          {"\r\n", flags::Add, E_INVALIDARG},
          {"X-Sheet", flags::Add, E_INVALIDARG},
          {": 1", flags::Add, E_INVALIDARG},
          {"X Sheet: 1", flags::Add, E_INVALIDARG},
          {"X-Sheet: 1\nX-Copies: 3", flags::Add, E_INVALIDARG},
          {"X-Sheet: 1\rX-Copies: 3", flags::Add, E_INVALIDARG},
          {"X-Sheet: 1\r\n\r\nX-Copies: 3", flags::Add, E_INVALIDARG}},
         "Accept: */*"},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto request = Open();
        ASSERT_TRUE(request);
        for (const HeaderStep& step : c.steps) {
            SCOPED_TRACE(step.header);
            const HRESULT result = request->AddHeaderEx(step.header, step.flags, 7);
            if (step.recorded == S_OK) {
                EXPECT_EQ(result, S_OK);
            } else {
                EXPECT_EQ(result, DISP_E_EXCEPTION);
                EXPECT_EQ(RecordCode(), step.recorded);
            }
        }
        ASSERT_EQ(request->Send(), S_OK);
        EXPECT_EQ(HeadersSent(), std::string(c.sent) + "\n");
    }

    // AddHeader adds or replaces.
    const auto request = Open();
    ASSERT_EQ(request->AddHeader("X-Sheet: 1"), S_OK);
    ASSERT_EQ(request->AddHeader("X-Sheet: 2\r\nAccept: image/png"), S_OK);
    EXPECT_EQ(request->AddHeader(nullptr), DISP_E_EXCEPTION);
    EXPECT_EQ(RecordCode(), E_INVALIDARG);
    ASSERT_EQ(request->Send(), S_OK);
    EXPECT_EQ(HeadersSent(), "Accept: image/png|X-Sheet: 2\n");
}

TEST_F(RequestTest, StreamedBytesFollowTheBufferedFieldsUpToTheAnnouncedLength)
{
    // ContentLength announces what the caller writes itself; Send then starts the request and
    // leaves its end to EndRequest, once the bytes are written.
    const auto request = Open();
    ASSERT_TRUE(request);
    ASSERT_EQ(request->ContentLength(10), S_OK);
    ASSERT_EQ(request->Send(), S_OK);
    ASSERT_EQ(request->write("\x03\x00\x00\x00", 4), S_OK);
    // Five bytes are left; six, one more than announced, are refused, and none of them go out.
    EXPECT_EQ(request->write("abcde", 5), DISP_E_EXCEPTION);
    EXPECT_EQ(RecordCode(), static_cast<HRESULT>(msg::WriteFailed));
    // Ending the request before the announced bytes are all there fails and sends no short body.
    EXPECT_EQ(request->EndRequest(), DISP_E_EXCEPTION);
    EXPECT_EQ(RecordCode(), static_cast<HRESULT>(msg::WriteFailed));
    ASSERT_EQ(request->write("abcd", 4), S_OK);
    ASSERT_EQ(request->EndRequest(), S_OK);
    // Each write is its tag byte and its bytes: 00 03000000, then 00 "abcd".
    EXPECT_EQ(service.Query("(r[-1]['op'], r[-1]['fields'][1:])"),
              "('GenericRequest', ['X', '00030000000061626364'])\n");
    char echoed[4] = {};
    ASSERT_EQ(request->read(echoed, 4), S_OK); // the count of the echoed bytes
    EXPECT_EQ(echoed[0], 10);

    // Before Send there is no request to write onto; a negative length is refused.
    const auto early = Open();
    EXPECT_EQ(early->write("a", 1), DISP_E_EXCEPTION);
    EXPECT_EQ(RecordCode(), static_cast<HRESULT>(msg::WriteFailed));
    EXPECT_EQ(early->EndRequest(), DISP_E_EXCEPTION);
    EXPECT_EQ(RecordCode(), static_cast<HRESULT>(msg::WriteFailed));
    EXPECT_EQ(early->ContentLength(-1), DISP_E_EXCEPTION);
    EXPECT_EQ(RecordCode(), E_INVALIDARG);
}

} // namespace
