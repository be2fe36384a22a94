#include "basekit/error_records.h"
#include "netpublish/error_records.h"
#include "netpublish/text_buffer.h"
#include "netpublish/text_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace netpublish {
namespace {

using platform::Guid;
using platform::Variant;

TEST(TextBuffer, EscapesForXmlAndStopsAtAZeroByte)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a<b", "a&lt;b"},
        {"R&D", "R&amp;D"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"it's > 2", "it&apos;s &gt; 2"},
        {"a\tb\nc\x1f", "a&#x09;b&#x0a;c&#x1f;"},
        {"caf\u00e9 \xff", "caf\u00e9 \xff"},
        {std::string("cut\0here", 8), "cut"},
    };
    for (const auto& [text, escaped] : cases) {
        TextBuffer buffer;
        buffer.AppendEscaped(text);
        EXPECT_EQ(buffer.View(), escaped);
    }
}

TEST(TextBuffer, GrowsByTheLargerOfTheAppendAndFourKilobytes)
{
    TextBuffer buffer;
    buffer.Append("<doc id=\"");
    EXPECT_EQ(buffer.Capacity(), TextBuffer::MinimumGrowth);
    buffer.AppendNumber(std::int64_t{-42});
    buffer.AppendNumber(std::uint64_t{4294967295u});
    buffer.AppendReal(8.5);
    EXPECT_EQ(buffer.View(), "<doc id=\"-424294967295"
                             "8.500000");
    const std::string big(10000, 'x');
    buffer.Append(big);
    EXPECT_EQ(buffer.Capacity(), TextBuffer::MinimumGrowth + big.size());
    EXPECT_EQ(buffer.Size(), 30 + big.size());
}

TEST(HexDecodeBytes, PairsDigitsHighHalfFirst)
{
    EXPECT_EQ(HexDecodeBytes("0AF0"), (platform::Bytes{0x0A, 0xF0}));
    EXPECT_EQ(HexDecodeBytes("ABC"), (platform::Bytes{0xAB, 0xC0}));
    // Only upper-case digits count, as the older versions wrote them.
    EXPECT_EQ(HexDecodeBytes("a1Z9"), (platform::Bytes{0x01, 0x09}));
    EXPECT_EQ(HexDecodeBytes(""), platform::Bytes{});
}

TEST(GuidFromVariant, TakesATextInRegistryFormWithoutBraces)
{
    constexpr Guid id = Guid::Of("{87640185-40A7-11D4-86FD-00B0D0235AEA}");
    EXPECT_EQ(GuidFromVariant(Variant(" 87640185-40a7-11d4-86fd-00b0d0235aea\t")), id);
    EXPECT_FALSE(GuidFromVariant(Variant("{87640185-40A7-11D4-86FD-00B0D0235AEA}")));
    EXPECT_FALSE(GuidFromVariant(Variant("87640185-40A7-11D4-86FD-00B0D0235AE")));
    EXPECT_FALSE(GuidFromVariant(Variant(std::int32_t{5})));
    EXPECT_FALSE(GuidFromVariant(Variant()));
}

TEST(ErrorRecords, ListEveryRecordOfAChainNewestFirst)
{
    const auto chain = basekit::MakeCollection();
    ASSERT_EQ(chain->AddErrorInfo(
                  basekit::MakeRecord(platform::E_ACCESSDENIED, "Service", "No right to publish", 1)
                      .Get()),
              platform::S_OK);
    ASSERT_EQ(chain->AddErrorInfo(basekit::MakeRecord(platform::MakeHResult(0x80040205), "Publish",
                                                      "Send failed", 1)
                                      .Get()),
              platform::S_OK);
    const std::vector<ErrorLine> expected = {
        {platform::MakeHResult(0x80040205), "Publish", "Send failed"},
        {platform::E_ACCESSDENIED, "Service", "No right to publish"}};
    EXPECT_EQ(ErrorLines(chain.Get()), expected);
    EXPECT_TRUE(
        ErrorChainContains(basekit::ComError{platform::E_FAIL, chain}, platform::E_ACCESSDENIED));
    EXPECT_FALSE(ErrorChainContains(chain.Get(), platform::E_FAIL));

    // A plain record is one line without a code of its own.
    const auto plain = platform::MakeErrorInfo("Viewer", "Cannot open");
    const std::vector<ErrorLine> plainLines = {
        {platform::DISP_E_EXCEPTION, "Viewer", "Cannot open"}};
    EXPECT_EQ(ErrorLines(plain.Get()), plainLines);
    EXPECT_TRUE(ErrorLines(nullptr).empty());
    EXPECT_FALSE(
        ErrorChainContains(basekit::ComError{platform::E_FAIL, nullptr}, platform::E_FAIL));
}

TEST(ErrorRecords, ACodeWithoutRecordsHasAMessage)
{
    EXPECT_EQ(ErrorMessage(platform::MakeHResult(0x80040205)), "IDispatch error #5");
    EXPECT_EQ(ErrorMessage(platform::MakeHResult(0x8FFF0001)), "Unknown error 0x8FFF0001");
    EXPECT_FALSE(ErrorMessage(platform::E_ACCESSDENIED).empty());
}

TEST(TrimmedTextsOf, GivesTheServicesNamesTrimmedAndWithoutWhatIsNoText)
{
    const Variant names(Variant::Array{Variant("Civil "), Variant(std::int32_t{7}), Variant(),
                                       Variant("\tHVAC"), Variant("  ")});
    EXPECT_EQ(TrimmedTextsOf(names), (std::vector<std::string>{"Civil", "HVAC", ""}));
    EXPECT_TRUE(TrimmedTextsOf(Variant()).empty());
    EXPECT_TRUE(TrimmedTextsOf(Variant("Civil")).empty());
}

} // namespace
} // namespace netpublish
