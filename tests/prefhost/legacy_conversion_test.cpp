#include "platform/files.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "prefhost/builtin_keys.h"
#include "prefhost/lock_password.h"
#include "prefhost/plain_value.h"
#include "server_fixture.h"
#include "support/shell.h"

#include <fmt/format.h>

namespace prefhost {
namespace {

using LegacyConversion = ServerTest;

int Count(std::string_view elements)
{
    return std::stoi(
        test::Shell(fmt::format("xmllint --xpath 'count(/MAIN/*[name()!=\"COMM\" and "
                                "name()!=\"MODIFIED\"]/descendant-or-self::{})' job.xml",
                                elements)));
}

TEST_F(LegacyConversion, ANewStationGetsEveryKeyWithAUsableDefault)
{
    ASSERT_EQ(config->ConvertIniFile(), platform::S_OK);
    Reopen();

    EXPECT_EQ(Count("*[NAME and DESC and ICON and not(DATA)]"), 64);
    const std::pair<KeyType, int> counts[] = {
        {KeyType::String, 83}, {KeyType::Check, 83}, {KeyType::Int, 48},   {KeyType::File, 39},
        {KeyType::Dir, 21},    {KeyType::Combo, 20}, {KeyType::Radio, 13},
    };
    for (const auto& [type, count] : counts)
        EXPECT_EQ(Count(fmt::format("*[DATA/TYPE={}]", static_cast<int>(type))), count);

    EXPECT_EQ(Text("DEFAULT_DIRECTORIES/JUVPATH"), "C:\\JUV\\");
    EXPECT_TRUE(platform::FolderExists(Text("DEFAULT_DIRECTORIES/JOBPATH")));
    EXPECT_TRUE(platform::FileExists(Text("JOB/JOBDEFAULTS/PENSET")));
    EXPECT_EQ(config->SetValueInt("QUEUE/ADMIN/QUEUETIMER", 600001), CFG_BAD_VALUE);
    EXPECT_EQ(Flag("COMM/METHOD0/COMPRESSION"), "TRUE");
    EXPECT_EQ(config->DeleteKey("COMM/METHOD1"), CFG_NO_PARENT);
}

TEST_F(LegacyConversion, TakesOverTheRegistryAndJobIni)
{
    const platform::RegistryKey install(platform::RegistryRoot::LocalMachine,
                                        R"(SOFTWARE\Varnlow\Sarnet\Install)");
    install.WriteString("DefaultDir", R"(D:\SHOP)");
    install.WriteString("JuvPath", R"(D:\WORK)");
    platform::ReplaceFile(platform::WindowsFolder() + "/job.ini", R"([Info]
UserName=Ada
Archive=yes
[JOB]
Units=2
Copies=-1
InfoBarWidth=0
AllowAutoRotate=true
AlternateFill=
PreprocessorDumpCGM=E:\CGM
SystemLockedPW=Sesame
[PLOTTER]
LptPort=9
PostScript Margin=25
[Recent Log Files]
Log2=b.log
[COMM]
Modem=C:\modem.exe
[TERMINAL1]
Exe Name=Modem
Script=C:\a folder with a very long name\dial.scr
Compression=No
[TERMINAL3]
Exe Name=Behind a gap
)");
    config->ConvertIniFile();
    Reopen();

    const std::tuple<const char*, const char*, const char*> expected[] = {
        {"DEFAULT_DIRECTORIES/JOBPATH", "DIR", R"(D:\SHOP)"},
        {"JOB/JOBDEFAULTS/PENSET", "FILE", R"(D:\SHOP\standard.pen)"},
        {"FILE_PROCESSING/CGM/PREPROCESSORDUMP", "DIR", R"(E:\CGM)"},
        {"FILE_PROCESSING/DWF/PREPROCESSORDUMP", "DIR", R"(D:\WORK)"},
        {"JOB/DEFAULTS/CONTACT/USERNAME", "STRING", "Ada"},
        {"JOB/DEFAULTS/JOBINFO/ARCHIVE", "CHECK", "TRUE"},
        {"JOB/SETTINGS/ALLOWAUTOROTATE", "CHECK", "FALSE"},
        {"PEN/DEFAULTS/ALTERNATEFILL", "CHECK", "TRUE"},
        {"GENERAL/SETTINGS/UNITS", "RADIO", "0"},
        {"JOB/JOBDEFAULTS/COPIES", "INT", "1"},
        {"JOB/SETTINGS/INFOBARWIDTH", "INT", "0"},
        {"PRINT/SETTINGS/OUTPUT/LPTPORT", "INT", "9"},
        {"PRINT/SETTINGS/OPTIONS/POSTSCRIPT_MARGIN", "INT", "25"},
        {"GENERAL/MRU/LOGFILE2", "FILE", "b.log"},
        {"COMM/METHOD1/EXE_FILE", "FILE", R"(C:\modem.exe)"},
        {"COMM/METHOD1/SCRIPT", "FILE", R"(C:\a folder with a very long name\dial.scr)"},
        {"COMM/METHOD1/COMPRESSION", "CHECK", "FALSE"},
    };
    for (const auto& [path, type, value] : expected)
        EXPECT_EQ(Define(path, type), value) << path;
    EXPECT_EQ(config->DeleteKey("COMM/METHOD3"), CFG_NO_PARENT);

    const std::string stored = Text("GENERAL/SETTINGS/SYSTEMLOCKEDPW");
    EXPECT_THAT(test::Slurp(file), testing::Not(testing::HasSubstr("Sesame")));
    EXPECT_TRUE(LockPasswordMatches(stored, "SESAME"));
}

/// The tokens of a definition as the tree reads them: trimmed, "<EMPTY>" as nothing, the view as
/// its code, and without the empty ones at the end.
std::vector<std::string> Tokens(std::string_view definition)
{
    std::vector<std::string> tokens;
    for (int number = 1; number <= std::ranges::count(definition, '|') + 1; ++number)
        tokens.emplace_back(GetToken(definition, number, '|'));
    for (std::string& token : tokens) {
        if (token == "<EMPTY>")
            token.clear();
    }
    if (tokens.size() > 2) {
        const std::string& view = tokens[2];
        tokens[2] = view == "VIEW_NEVER"      ? "9"
                    : view == "VIEW_READONLY" ? "3"
                    : view == "VIEW_ADMIN"    ? "6"
                                              : "0";
    }
    while (!tokens.empty() && tokens.back().empty())
        tokens.pop_back();
    return tokens;
}

TEST(BuiltInKeys, CarryTheDefinitionsThatOtherComponentsQuote)
{
    const std::pair<const char*, const char*> quoted[] = {
        {"FILE_PROCESSING", "KEY | UiStrings.dll | VIEW_ALWAYS"},
        {"QUEUE/ADMIN/QUEUETIMER", "INT | <EMPTY> | VIEW_ALWAYS | 30000 | 600000 | 1"},
        {"PRINT/SETTINGS/OUTPUT/LPTPORT", "INT | <EMPTY> | VIEW_ALWAYS | 1 | 6 | 1"},
        {"JOB/JOBDEFAULTS/MEDIA", "COMBO  | <EMPTY> | VIEW_ALWAYS | 1 | 321 | 60165 | 60166 | "
                                  "60167 | 60265 | 62612 | 62614 | 62613 | 62617 | 62618"},
        {"GENERAL/SETTINGS/UNITS", "RADIO | <EMPTY> | VIEW_ALWAYS | 1 | 63420 | 63421"},
        {"SCAN/SETTINGS/TEMPLATE1", "STRING | <EMPTY> | VIEW_ADMIN | FILE####.TIF"},
        {"FILE_PROCESSING/ASCII/FONTNAME", "STRING | <EMPTY> | VIEW_ALWAYS | Times New Roman"},
        {"JOB/JOBDEFAULTS/SCALE", "STRING | <EMPTY> | READ_ONLY | 1.0"},
        {"GENERAL/SETTINGS/SYSTEMLOCKEDPW", "STRING | <EMPTY> | VIEW_NEVER | "},
        {"GENERAL/SETTINGS/BANDSIZE", "INT | <EMPTY> | VIEW_READONLY | 4194304"},
        {"JOB/JOBDEFAULTS/DRAWINGHEIGHT", "STRING  | <EMPTY> | VIEW_READONLY | 24.0"},
        {"JOB/JOBDEFAULTS/PENSET", "FILE | <EMPTY> | VIEW_ALWAYS | STANDARD.PEN"},
        {"FILE_PROCESSING/ASCII/FILLTEXT", "RADIO | <EMPTY> | VIEW_ALWAYS | 0 | 60228 | 60227"},
        {"FILE_PROCESSING/TARNIX/DEFAULTS/PLOTBY/PLOTBY",
         "COMBO | <EMPTY> | VIEW_ALWAYS | 0 | 63392 | 63394 | 63393 | 62282 | 63872"},
        {"FILE_PROCESSING/TARNIX/DEFAULTS/ADVANCED/TILEMODE",
         "COMBO | <EMPTY> | VIEW_ALWAYS | 0 | 12 | 63397 | 63398"},
        {"FILE_PROCESSING/TARNIX/SETTINGS/USER14",
         "RADIO | <EMPTY> | VIEW_ALWAYS | 0 | 63406 | 63405"},
        {"FILE_PROCESSING/CALCOMP/RESOLUTION", "INT | <EMPTY> | VIEW_READONLY | 2032"},
        {"DEFAULT_DIRECTORIES/JUVPATH", R"(DIR | <EMPTY> | VIEW_ALWAYS | C:\JUV\)"},
        {"DEFAULT_DIRECTORIES/SCANPATH", R"(DIR  | <EMPTY> | VIEW_ALWAYS | C:\TEMPSCAN)"},
        {"SCAN/DEFAULTS/FILEFORMAT",
         "COMBO | <EMPTY> | VIEW_ALWAYS | 1 | 60453 | 63538 | 63539 | 63540 | 63541"},
        {"VIEWER/GRAYSCALEVIEWER", "CHECK | <EMPTY> | VIEW_NEVER | TRUE"},
        {"JOB/DEFAULTS/JOBINFO/LASTSCRIPT", "INT | <EMPTY> | VIEW_NEVER | -1"},
    };
    const std::vector<BuiltInKey> keys = BuiltInKeys();
    for (const auto& [path, definition] : quoted) {
        const auto key = std::ranges::find(keys, path, &BuiltInKey::path);
        ASSERT_NE(key, keys.end()) << path;
        EXPECT_EQ(Tokens(key->definition), Tokens(definition)) << path;
    }
}

TEST(LockPassword, IsSaltedAndFitsItsField)
{
    const std::string stored = ProtectLockPassword("Sesame");
    EXPECT_EQ(stored.size(), 32u);
    EXPECT_NE(stored, ProtectLockPassword("Sesame"));
    EXPECT_FALSE(LockPasswordMatches(stored, "Sesam"));
    EXPECT_FALSE(LockPasswordMatches(stored, stored));
    EXPECT_TRUE(LockPasswordMatches("in the clear", "In The Clear"));
}

} // namespace
} // namespace prefhost
