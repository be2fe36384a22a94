#include "imaging/jdxreader/jdx_parser.h"
#include "platform/station.h"
#include "support/folders.h"

#include <fstream>
#include <gtest/gtest.h>

namespace imaging {
namespace {

const std::string Head = "BEGMF \"JDH file\";\r\nMFVERSION 1;\r\n"
                         "MFDESC \"Wuq JDX, Version=2.0, Type=Header, Unit=Inches\";\r\n";

std::string Header(const std::string& records)
{
    return Head + records + "ENDMF;\r\n";
}

JdxParser::Callback ListInto(std::string& list, bool withHeaderRecords = false)
{
    return [&list, withHeaderRecords](std::uint16_t record, std::span<const keyValue> pairs) {
        if (record == JdxParser::HeaderRecord && !withHeaderRecords)
            return;
        list += "[" + std::to_string(record);
        for (const auto& [key, value] : pairs)
            list += " " + key + "=" + value;
        list += "]";
    };
}

std::string Parse(const std::string& text, bool withHeaderRecords = false,
                  std::string_view version = "2.0")
{
    std::string list;
    const bool sound = JdxParser(version).ParseJdxHeader(text, ListInto(list, withHeaderRecords));
    return sound ? list : list + "failed";
}

TEST(JdxParser, ReportsEachHeaderAndStopsAtTheDrawing)
{
    const std::string first = Header("  APPLDATA 002 \"JB=1, CM=0, CO=12\";\r\n"
                                     "  APPLDATA 022 \"FO=1, LE=11.7000\";\r\n");
    std::string second;
    JdxParser::WriteCGMHeader(second, "job");
    JdxParser::WriteCGMVersion(second, 1);
    JdxParser::WriteCGMDesciptor(second, "WUQ JDX", "2.0", "matrixprg", "METRIC");
    JdxParser::WriteAppldata(2, second, "JB=2");
    JdxParser::WriteCGMTrailer(second);
    EXPECT_EQ(second, "BEGMF \"job\";\nMFVERSION 1;\n"
                      "MFDESC 'WUQ JDX,Version=2.0,Type=matrixprg,Unit=METRIC';\n"
                      "APPLDATA 002 \"JB=2\";\nENDMF;\n");

    EXPECT_EQ(Parse(first + second + "%!PS", true),
              "[1111 TYPE=Header][1111 UNIT=Inches][2 JB=1 CM=0 CO=12][22 FO=1 LE=11.7000]"
              "[1111 SIZE=" +
                  std::to_string(first.size()) +
                  "][1111 TYPE=Matrix][1111 UNIT=Metric][2 JB=2][1111 SIZE=" +
                  std::to_string(first.size() + second.size()) + "]");
    EXPECT_EQ(Parse("IN;SP1;", true), "[1111 SIZE=0]");
}

TEST(JdxParser, FollowsTheGrammarOfRecords)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(APPLDATA 1 "";)", "[1]"},
        {R"(APPLDATA 1 " PN=1-15 , A1=two words,PW=<10 20,30 0.35>";)",
         "[1 PN=1-15 A1=two words PW=10 20 30 0.35 ]"},
        {R"(APPLDATA 1 "AA=,BB=2,CC=";)", "[1 BB=2]"},
        {"%one% \nAPPLDATA 1 \"AA=1%two%,BB=50%\";\n%three%\n", "[1 AA=1 BB=50%]"},
        {R"(APPLDATA 1 "TY=0";)", "[1 TY=0][1 TY=0]"},
        {R"(APPLDATA 1 "AA=1"; APPLDATA 2 "AA=1,";)", "[1 AA=1]failed"},
        {R"(APPLDATA 1 "ABC=1";)", "failed"},
        {R"(APPLDATA 1 "1A=1";)", "failed"},
        {R"(APPLDATA 1 "PW=<1 x>";)", "failed"},
        {R"(APPLDATA 1234 "AA=1";)", "failed"},
        {R"(appldata 1 "AA=1";)", "failed"},
    };
    for (const auto& [records, expected] : cases)
        EXPECT_EQ(Parse(Header(records)), expected) << records;
    EXPECT_EQ(Parse(Header(R"(APPLDATA 1 "AA=1"; APPLDATA 2 "TY=0";)"), false, "2.3"), "[2 TY=0]");
}

TEST(JdxParser, FailsOnAHeaderCutAnywhere)
{
    const std::string text = Header("APPLDATA 1 \"CO=25\";");
    for (std::size_t size = 1; size <= text.rfind(';'); ++size) {
        const std::string result = Parse(text.substr(0, size));
        EXPECT_TRUE(result == "failed" || result == "[1 CO=25]failed") << size << result;
    }
}

TEST(JdxParser, FindsScannedDataInEveryForm)
{
    std::string text = Header("APPLDATA 106 \"TY=1,DL=4096\";");
    text.resize(1001, ' ');
    text += std::string(4099, 'B');
    const std::string record = "[106 TY=1 DL=4096]";

    JdxParser parser;
    std::string list;
    ASSERT_TRUE(parser.ParseJdxHeader(text, ListInto(list)));
    EXPECT_EQ(list, record + record);
    EXPECT_EQ(parser.GetDataPosition(), 1004u);
    EXPECT_EQ(parser.GetDataLength(), 4096u);
    EXPECT_EQ(parser.GetDataPointer(), text.data() + 1004);

    std::vector<keyValue> pairs;
    ASSERT_TRUE(parser.ParseJdxHeader(text, pairs));
    EXPECT_EQ(pairs, (std::vector<keyValue>{{"TY", "1"}, {"DL", "4096"}}));
    EXPECT_EQ(parser.GetDataPosition(), 1004u);

    text.replace(text.find("Header, "), 8, "StatusInfo,");
    text.erase(900, 3);
    EXPECT_FALSE(parser.ParseJdxHeader(text, pairs));
    EXPECT_FALSE(parser.ScannedDataAvailable());
    list.clear();
    ASSERT_TRUE(parser.ParseBackFromFile(test::WriteScratch("back", text), ListInto(list, true)));
    EXPECT_EQ(list, record);
    EXPECT_EQ(parser.GetParsePos(), 5100u);
    EXPECT_EQ(parser.GetDataPointer(), nullptr);
}

TEST(JdxParser, ReadsALongHeaderToItsEnd)
{
    std::string records;
    for (int pen = 0; pen < 300; ++pen)
        JdxParser::WriteAppldata(4, records, "PN=" + std::to_string(pen) + ", PW=0.35, PP=16");
    const auto path = test::WriteScratch("long.jdx", Header(records) + std::string(9000, '\0'));

    std::string list;
    EXPECT_TRUE(JdxParser().ParseFromFile(path, ListInto(list)));
    EXPECT_TRUE(list.ends_with("[4 PN=299 PW=0.35 PP=16]"));
    EXPECT_EQ(JdxParser::FindBufferSize(path), 15'000u);
}

TEST(JdxParser, LogsAMissingFileOnlyIntoALogThatExists)
{
    const std::string log = platform::ProgramFolder() + "/scerror.log";
    EXPECT_FALSE(JdxParser().ParseFromFile(test::Scratch("missing"), {}));
    EXPECT_FALSE(std::filesystem::exists(log));
    std::ofstream{log};
    EXPECT_FALSE(JdxParser().ParseFromFile(test::Scratch("missing"), {}));
    EXPECT_EQ(test::Slurp(log),
              "Error: Can't open ParseFile in function JdxParser::FindBufferSize\n");
}

} // namespace
} // namespace imaging
