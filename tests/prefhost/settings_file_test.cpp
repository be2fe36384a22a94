#include "platform/files.h"
#include "server_fixture.h"
#include "support/full_disk.h"
#include "support/recording_sink.h"
#include "support/shell.h"

#include <clocale>
#include <cstdlib>

namespace prefhost {
namespace {

using namespace platform::results;
using namespace std::chrono_literals;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

const std::string Header = "<?xml version='1.0' encoding='ISO-8859-1'?>\n";

class SettingsFile : public ServerTest {
protected:
    /// A server on a file with this content.
    HRESULT Load(std::string_view content)
    {
        config = NewServer();
        test::WriteScratch("job.xml", content);
        return config->Create(file, "");
    }

    const std::string backup = file + ".bak";
};

TEST_F(SettingsFile, EveryTypeSurvivesASaveAndALoad)
{
    const struct {
        const char* definition;
        const char* value;
    } cases[] = {
        {"DATE | | | 2-29-2000", "2-29-2004"},
        {"TIME | | | 10:20:30", " 9: 5: 0"},
        {"BOOL | | | TRUE", "FALSE"},
        {"INT | | | 1 | 6 | -6", "-5"},
        {"FLOAT | | | 0.5 | 10 | -2 | 3", "1.125"},
        {"FLOAT | | | 3 | | 2", "2.50"},
        {"STRING | | | a & b | 80", " <é> & Ωмега €😀 "},
        {"STRING", "  "},
        {"FILE", "two\r\nlines\tand a tab"},
        {"DIR | | | C:\\JUV", ""},
        {"FILELIST | | | 2 | a | b", "x | y | z"},
        {"LIST | | | 1 | a", ""},
        {"RADIO | | | 1 | 100 | 200", "-1"},
        {"IP | | | 10.0.0.1", "192.168.0.1"},
    };
    const auto path = [&](const auto& each) { return "K" + std::to_string(&each - cases); };
    for (const auto& each : cases)
        ASSERT_EQ(config->SetValues(path(each), 1, 2, 3, each.definition, each.value), CFG_OK);
    const auto keysInFile = [&] {
        const std::string content = test::Slurp(file);
        return content.substr(0, content.find("<MODIFIED>"));
    };

    Reopen();
    const std::string first = keysInFile();
    for (const auto& each : cases)
        EXPECT_EQ(Define(path(each), each.definition), each.value);
    EXPECT_EQ(config->SetValueDouble("K4", 10.5), CFG_BAD_VALUE);
    EXPECT_EQ(config->SetValueDouble("K5", 1e9), CFG_OK);
    config->SetValueDouble("K5", 2.5);
    ASSERT_EQ(config->Save(), S_OK);
    EXPECT_EQ(keysInFile(), first) << "defaults, limits, options and attributes";
    EXPECT_EQ(test::Shell("xmllint --xpath 'concat(//K6//VAL, //K13//VAL/FIELD3)' job.xml"),
              " <é> & Ωмега €😀 192\n");
}

TEST_F(SettingsFile, NumbersKeepTheirPointUnderADecimalCommaLocale)
{
    test::Shell("mkdir -p locales && localedef -i de_DE -f UTF-8 locales/de_DE.UTF-8");
    ::setenv("LOCPATH", test::Scratch("locales").c_str(), 1);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    ASSERT_EQ(config->SetValues("K", 1, 2, 3, "FLOAT | | | 0.5 | 10.5 | -2.25 | 3", "1.125"),
              CFG_OK);
    EXPECT_EQ(config->SetValueDouble("K", 10.75), CFG_BAD_VALUE);
    Reopen();
    EXPECT_EQ(Define("K", "FLOAT"), "1.125");
    EXPECT_EQ(config->SetValueDouble("K", 10.75), CFG_BAD_VALUE) << "the limits came back";
    EXPECT_EQ(config->SetValueDouble("K", -2.5), CFG_BAD_VALUE);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(test::Shell("xmllint --xpath 'string(//K/DATA/VAL)' job.xml"), "1.125\n");
}

TEST_F(SettingsFile, IsWrittenBackExactlyAsItIsLaidOut)
{
    const std::string keys = Header + R"(<MAIN>
    <RES>UiStrings.dll</RES>
    <QUEUE>
        <DESC>1</DESC>
        <NAME>62288</NAME>
        <ICON>838</ICON>
        <VIEW>6</VIEW>
        <RES>this</RES>
        <SIZES>
            <DATA>
                <TYPE>6</TYPE>
                <LIST>
                    <ITEM>
                        <NAME>A &amp; B</NAME>
                        <WIDTH>3400</WIDTH>
                        <HEIGHT>4400</HEIGHT>
                        <UNITS>1</UNITS>
                    </ITEM>
                </LIST>
            </DATA>
        </SIZES>
        <SHARE>
            <DATA>
                <TYPE>7</TYPE>
                <SIG_DIG>1</SIG_DIG>
                <VAL>12.5</VAL>
                <LIM>
                    <MIN>0.0</MIN>
                    <MAX>100.0</MAX>
                </LIM>
            </DATA>
        </SHARE>
    </QUEUE>
)";
    ASSERT_EQ(Load(keys + "<!-- edited by hand --><?note x?></MAIN>"), S_OK);
    std::int32_t percent = 0;
    EXPECT_EQ(config->GetValueInt("QUEUE/SHARE", percent), CFG_OK);
    EXPECT_EQ(percent, 12);
    ASSERT_EQ(config->Save(), S_OK);
    EXPECT_THAT(test::Slurp(file),
                testing::StartsWith(keys + "    <MODIFIED>\n        <VIEW>9</VIEW>\n"));
    EXPECT_NE(Text("MODIFIED/LAST_MODIFIED"), "New");
}

TEST_F(SettingsFile, GetsAHeaderOnlyWhenItHasNone)
{
    const std::string old = "<MAIN><K><DATA><TYPE>8</TYPE><VAL>\xE9</VAL></DATA></K></MAIN>";
    ASSERT_EQ(Load(old), S_OK);
    EXPECT_EQ(test::Slurp(file), Header + old);
    EXPECT_EQ(Text("K"), "é");

    const std::string other =
        "<?xml version=\"1.0\"?><main><K><DATA><TYPE>19</TYPE></DATA></K></main>";
    ASSERT_EQ(Load(other), S_OK);
    EXPECT_EQ(test::Slurp(file), other);
    EXPECT_EQ(config->DeleteKey("K"), CFG_OK);
}

TEST_F(SettingsFile, BackupIsRefreshedOnceADay)
{
    for (const auto& [age, kept] : {std::pair(23h, true), std::pair(25h, false)}) {
        test::WriteScratch("job.xml.bak", "yesterday");
        platform::SetModifiedTime(backup, platform::Now() - age);
        Load(Header + "<MAIN/>");
        EXPECT_EQ(test::Slurp(backup), kept ? "yesterday" : Header + "<MAIN/>");
    }
}

TEST_F(SettingsFile, DamageIsReportedAndOverwritesNothing)
{
    {
        const test::RecordingSink sink;
        EXPECT_EQ(Load("<MAIN"), S_FALSE);
        EXPECT_THAT(sink.Texts(), testing::ElementsAre(Not(HasSubstr(".bak"))))
            << "a backup that does not exist is not offered";
        config.Reset();
    }
    test::WriteScratch("job.xml.bak", "the good copy");
    platform::SetModifiedTime(backup, platform::Now() - 48h);
    for (const std::string& damaged :
         {Header + "<MAIN><JOB>", std::string("<MAIN"), std::string()}) {
        const test::RecordingSink sink;
        EXPECT_EQ(Load(damaged), S_FALSE);
        EXPECT_THAT(sink.Texts(), testing::ElementsAre(AllOf(HasSubstr(file), HasSubstr(backup))));
        EXPECT_LT(config->Save(), 0);
        config.Reset();
        EXPECT_EQ(test::Slurp(file), damaged);
        EXPECT_EQ(test::Slurp(backup), "the good copy");
    }
}

TEST_F(SettingsFile, AFullDiskFailsTheSaveAndKeepsTheFile)
{
    ASSERT_EQ(config->Save(), S_OK);
    const std::string before = test::Slurp(file);
    config->ConvertIniFile();
    const test::FullDisk full(4096);
    EXPECT_LT(config->Save(), 0);
    config.Reset();
    EXPECT_EQ(test::Slurp(file), before);
}

} // namespace
} // namespace prefhost
