#include "platform/files.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "prefhost/lock_password.h"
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
