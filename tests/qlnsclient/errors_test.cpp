#include "qlnsclient/errors.h"
#include "qlnsclient/messages.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace qlnsclient;

/// The one entry that a raising helper throws.
QlnsErrorEntry Raised(const std::function<void()>& raise)
{
    try {
        raise();
    } catch (const cmnlib::exception& error) {
        EXPECT_EQ(error.Entries().size(), 1u);
        return error.Entries().at(0);
    }
    ADD_FAILURE() << "nothing was raised";
    return {};
}

TEST(ErrorsTest, MessagesCarryTheirInserts)
{
    struct Case {
        std::function<void()> raise;
        std::uint32_t code;
        const char* description;
    };
    const Case cases[] = {
        {[] { ThrowFileMessage(msg::CannotOpenFile, 2); }, msg::CannotOpenFile,
         "Can not open file.  System error code 2: The file was not found."},
        {[] { ThrowFileMessage(msg::FileMoveError, 0x7FFF1234); }, msg::FileMoveError,
         "Error moving file.  System error code 2147422772: Unknown error #7fff1234"},
        {[] {
             ThrowMessage(msg::XmlParseError, {"-2147467259", "C:\\in\\wr.xml", "no root"});
         },
         msg::XmlParseError, "Error 0x80004005 Parsing XML file C:\\in\\wr.xml: no root."},
        {[] {
             ThrowMessage(msg::XmlParseError, {"255", "wr.xml", "cut"});
         },
         msg::XmlParseError, "Error 0x000000ff Parsing XML file wr.xml: cut."},
        {[] { ThrowMessage(msg::OperationAborted, {}); }, msg::OperationAborted,
         "Operation aborted."},
    };
    for (const Case& c : cases) {
        const QlnsErrorEntry entry = Raised(c.raise);
        EXPECT_EQ(static_cast<std::uint32_t>(entry.code), c.code);
        EXPECT_EQ(entry.source, "COM");
        EXPECT_EQ(entry.description, c.description);
    }
}

TEST(ErrorsTest, AnHttpStatusIsDescribedByItsOwnText)
{
    const std::pair<int, const char*> cases[] = {
        {100, "100 The request can be continued."},
        {307, "307 The redirected request keeps the same verb. HTTP/1.1 behavior."},
        {449, "449 The request should be retried after doing the appropriate action."},
        {500, "500 The server encountered an unexpected condition that prevented it from "
              "fulfilling the request."},
        {505, "505 The server does not support, or refuses to support, the HTTP protocol version "
              "that was used in the request message."},
        {306, "Unknown"},
        {418, "Unknown"},
    };
    for (const auto& [status, text] : cases) {
        const QlnsErrorEntry entry = Raised([status] { ThrowHttpStatus(status); });
        EXPECT_EQ(entry.code, status);
        EXPECT_EQ(entry.source, "HTTP");
        EXPECT_EQ(entry.description, text);
    }
}

} // namespace
