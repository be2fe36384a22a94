#include "orderforms/debug_log.h"
#include "support/folders.h"

#include <gtest/gtest.h>

namespace orderforms {
namespace {

TEST(DbgLog, ALogOverItsLimitKeepsItsLastHalfBeforeTheNextLine)
{
    std::string old;
    for (int i = 0; i < 150000; ++i)
        old += static_cast<char>('a' + i % 23);
    test::WriteScratch("Log/Test.log", old);
    DbgLog log(test::Scratch("Log").string(), "Test");
    log.WriteLine("a failure\r\n\r\n");
    const std::string text = test::Slurp(test::Scratch("Log/Test.log"));
    ASSERT_GT(text.size(), 50000u);
    EXPECT_EQ(text.substr(0, 50000), old.substr(100000));
    const std::string added = text.substr(50000);
    EXPECT_NE(added.find(" -- DbgUtil("), std::string::npos) << added;
    EXPECT_NE(added.find(" : <<< Running Test - "), std::string::npos) << added;
    EXPECT_TRUE(added.ends_with(" -- a failure\r\n")) << added;
    EXPECT_EQ(std::ranges::count(added, '\n'), 2) << "one line each";
}

} // namespace
} // namespace orderforms
