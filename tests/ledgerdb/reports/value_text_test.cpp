#include "ledgerdb/reports/column_captions.h"
#include "ledgerdb/reports/value_text.h"
#include "platform/clock.h"

#include <gmock/gmock.h>

#include <set>

namespace ledgerdb::reports {
namespace {

Value DateAt(int year, int month, int day, int hour, int minute, int second)
{
    const platform::SystemTime time{.year = std::uint16_t(year),
                                    .month = std::uint16_t(month),
                                    .day = std::uint16_t(day),
                                    .hour = std::uint16_t(hour),
                                    .minute = std::uint16_t(minute),
                                    .second = std::uint16_t(second)};
    return Value(Value::Date{*platform::ToOleDate(time)});
}

TEST(ValueText, FormsOfEachKind)
{
    struct Case {
        Value value;
        std::string markup;
        std::string stored;
    } cases[] = {
        {DateAt(2004, 3, 5, 14, 7, 9), "3-5-2004  14:7:9", "3-5-2004  14:7:9"},
        {Value(Value::Null{}), "N/A", ""},
        {Value("   "), "null", "   "},
        {Value("A&B \"x\" <y>"), "A&amp;B &quot;x&quot; &lt;y&gt;", "A&B \"x\" <y>"},
        {Value("bell\x07"), "bell", "bell\x07"},
        {Value(std::int16_t(-3)), "-3", "-3"},
        {Value(std::uint8_t(200)), "200", "200"},
        {Value(2.5), "2.500000", "2.500000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFieldText(c.value, TextForm::Markup), c.markup);
        EXPECT_EQ(FormatFieldText(c.value, TextForm::Stored), c.stored);
    }
    EXPECT_EQ(ReadFieldInt(Value(-2.9)), -2);
    EXPECT_EQ(ReadFieldInt(Value(Value::Null{})), 0);
    EXPECT_EQ(ReadFieldDouble(Value(7)), 0);
    EXPECT_EQ(ToLatin1Markup("é€"), "\xE9&#8364;");
}

TEST(ValueText, DisplayNamesCodesAndKeepsPaths)
{
    PaperNames papers;
    EXPECT_EQ(DisplayText("Comment", Value("C:\\JOBS\\A.PLT"), papers), "C:\\JOBS\\A.PLT");
    EXPECT_EQ(DisplayText("Comment", Value("two\r\nlines"), papers), "two  lines");
    EXPECT_EQ(DisplayText("PlotterType", Value(0), papers), "N/A");
    EXPECT_EQ(DisplayText("SetAccounting.PlotterType", Value(2), papers), "2");
    EXPECT_EQ(DisplayText("Reason", Value(0), papers), "No");
    EXPECT_EQ(DisplayText("Color", Value(0), papers), "");
    EXPECT_EQ(DisplayText("Type", Value(12), papers), "Multi-Machine");
    EXPECT_EQ(DisplayText("PaperFormat", Value(10), papers), PaperFormatText(999, papers));
    papers.groups[0] = {"ISO A0", "ISO A1"};
    EXPECT_EQ(DisplayText("PaperFormat", Value(11), papers), "ISO A1");
}

TEST(ValueText, EveryOfferedNameFindsItsOwnCode)
{
    PaperNames papers;
    papers.groups[2] = {"ANSI E", "ANSI D"};
    papers.userSizes = {"E", "Wide ANSI E"};
    for (int code = 0; code <= 13; ++code)
        EXPECT_EQ(JobTypeCodeFromText(JobTypeText(code)), std::to_string(code)) << code;
    for (int code = 0; code <= 9; ++code)
        EXPECT_EQ(MediaCodeFromText(MediaText(code)), std::to_string(code)) << code;
    for (int bit : {0x2, 0x4, 0x8, 0x10, 0x40, 0x2000, 0x4000, 0x8000})
        EXPECT_EQ(PlotterTypeBitsFromText(PlotterTypeText(bit)), std::to_string(bit)) << bit;
    // "E" lies inside "ANSI E", which comes first.
    EXPECT_EQ(PaperFormatCodeFromText("E", papers), "100");
    EXPECT_EQ(PaperFormatCodeFromText("ansi d", papers), "31");
    EXPECT_EQ(PaperFormatCodeFromText("Wide", papers), "101");
    EXPECT_EQ(MediaCodeFromText("nothing of the kind"), "");
}

TEST(ColumnCaptions, EveryColumnHasItsOwnCaption)
{
    const ColumnCaptionMap& map = Captions();
    EXPECT_EQ(map.Size(), 143u);
    EXPECT_EQ(map.Name(map.Caption("SetAccounting.UserName")), "SetAccounting.UserName");
    EXPECT_THAT(map.Caption("JobName"), testing::StartsWith("Job Name"));
    EXPECT_THAT(map.Caption("ExtendedAccounting.JobId"), testing::StartsWith("Ext."));
    EXPECT_EQ(map.Caption("NoSuchColumn"), "NoSuchColumn");

    ColumnCaptionMap edited;
    EXPECT_FALSE(edited.Replace("Company", edited.Caption("Project")));
    EXPECT_TRUE(edited.Replace("Company", "Customer"));
    EXPECT_EQ(edited.Name("Customer"), "Company");
    EXPECT_FALSE(edited.Name("Company").has_value());
}

} // namespace
} // namespace ledgerdb::reports
