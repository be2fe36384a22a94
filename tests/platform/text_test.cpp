#include "platform/text.h"

#include <gmock/gmock.h>

namespace platform {
namespace {

using testing::ElementsAre;

TEST(Text, FoldsTheLettersOfLatin1)
{
    EXPECT_TRUE(EqualsNoCase("GRÜN.PLT", "grün.plt"));
    EXPECT_FALSE(EqualsNoCase("×", "÷"));
    EXPECT_EQ(ToUpper("café ÷ ß"), "CAFÉ ÷ ß");
    EXPECT_EQ(FindNoCase("Plan-É", "-é"), 4u);
}

TEST(Text, SplitsLinesAtEveryKindOfEnd)
{
    EXPECT_THAT(Lines("a\r\n\nb\rc"), ElementsAre("a", "", "b", "c"));
    EXPECT_THAT(Split(",a,", ','), ElementsAre("", "a", ""));
    EXPECT_THAT(Tokens(" a \t b "), ElementsAre("a", "b"));
}

TEST(Text, ReadsNumbersStrictlyOrForgivingly)
{
    EXPECT_EQ(ParseInteger(" +12 "), 12);
    EXPECT_EQ(ParseInteger("12x"), std::nullopt);
    EXPECT_EQ(ParseReal("nan"), std::nullopt);
    EXPECT_EQ(LeadingInteger(" -7mm"), -7);
    EXPECT_EQ(LeadingInteger("99999999999"), 2147483647);
    EXPECT_EQ(LeadingReal("8.5in"), 8.5);
    EXPECT_EQ(LeadingReal("inf"), 0);
}

TEST(Text, GivesTheOperatorHisDecimalSeparatorInNumbersOnly)
{
    EXPECT_EQ(LocalizeDecimalPoint("2.5 x 1.25 in"), "2.5 x 1.25 in") << "no source, no change";
    SetDecimalSeparatorSource([] { return std::string(","); });
    EXPECT_EQ(LocalizeDecimalPoint("2.5 x 1.25 in"), "2,5 x 1,25 in");
    EXPECT_EQ(LocalizeDecimalPoint("Roll 1. .5 in. 3."), "Roll 1. .5 in. 3.");
    EXPECT_EQ(LocalNumber(1234.5, 3), "1234,500");
    SetDecimalSeparatorSource(nullptr);
    EXPECT_EQ(LocalNumber(1234.5, 3), "1234.500");
}

TEST(Text, ConvertsEncodings)
{
    EXPECT_EQ(DecodeStoredText("\x80 \xE9"), "€ é");
    EXPECT_EQ(DecodeStoredText("€ é"), "€ é");
    EXPECT_EQ(ToWindows1252("€é→"), "\x80\xE9?");
    EXPECT_EQ(ToUtf16("a€😀"), u"a€😀");
    EXPECT_EQ(FromUtf16(u"a€😀"), "a€😀");
    for (const char* malformed : {"\xC0\x80", "\xED\xA0\x80", "\xE2\x82", "\x80"})
        EXPECT_FALSE(IsUtf8(malformed));
}

TEST(Text, TakesCharactersNotBytes)
{
    struct Case {
        std::string_view text;
        std::size_t first, count;
        std::string_view taken;
    };
    constexpr std::size_t Rest = std::string_view::npos;
    for (const auto& [text, first, count, taken] : {
             Case{"PLAN-01", 0, 4, "PLAN"},
             Case{"PLAN-01", 5, Rest, "01"},
             Case{"Größe€😀x", 0, 7, "Größe€😀"},
             Case{"Größe€😀x", 5, 2, "€😀"},
             Case{"ab\xE2\x82", 1, Rest, "bâ‚"}, // the end of a character cut off
             Case{"ab", 0, 9, "ab"},
             Case{"ab", 3, Rest, ""},
         })
        EXPECT_EQ(Characters(text, first, count), taken) << text << ' ' << first;
}

} // namespace
} // namespace platform
