#include "child_process.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "platform/secrets.h"
#include "platform/station.h"
#include "support/folders.h"

#include <gmock/gmock.h>

#include <list>

namespace platform {
namespace {

using testing::ElementsAre;

TEST(IniFile, ReadsForgivingly)
{
    const IniFile ini =
        IniFile::Parse("\xEF\xBB\xBF[ Queue ]\r\n; Path=comment\r\n path = C:\\new\\t \r\n"
                       "PATH=second\r\nName=\" M\xFCller \"\r\nCount=12 sheets\r\nMask=0x1F\r\n"
                       "Low=-3\r\nHigh=4294967295\r\nWord=x\r\nNone=\r\n[queue]\r\nLate=1");
    EXPECT_EQ(ini.GetString("QUEUE", "Path"), "C:\\new\\t");
    EXPECT_EQ(ini.GetString("queue", "name"), " Müller ");
    const std::pair<const char*, int> numbers[] = {{"Count", 12}, {"Mask", 31}, {"Low", -3},
                                                   {"High", -1},  {"Word", 0},  {"None", 7},
                                                   {"Late", 7}};
    for (const auto& [key, value] : numbers)
        EXPECT_EQ(ini.GetInt("Queue", key, 7), value) << key;
}

TEST(IniFile, ChangesOnlyWhatItIsTold)
{
    IniFile ini =
        IniFile::Parse("; top\n[A]\nKey =1\nodd \xFC line\nLast=1\n\n; about B\n[B]\nx=1\n");
    ini.SetInt("a", "KEY", 2);
    ini.SetString("A", "New", "one\r\n[B]");
    ini.SetString("D", "y", "");
    EXPECT_EQ(ini.Text(), "; top\n[A]\nKey =2\nodd \xFC line\nLast=1\nNew=one  [B]\n\n; about "
                          "B\n[B]\nx=1\n[D]\ny=\n");
}

TEST(Registry, KeepsEveryTypeAndAwkwardNames)
{
    const RegistryKey key(RegistryRoot::LocalMachine, "Software\\Shop]\\");
    const std::pair<std::string, RegistryValue> values[] = {
        {"", std::string(" C:\\a%41=\n")},
        {"[a=b]", 0xFFFFFFFFu},
        {";bytes", Bytes{0, 255}},
        {"list", std::vector<std::string>{"a|b", ""}},
        {"no list", std::vector<std::string>{}}};
    for (const auto& [name, value] : values)
        key.Write(name, value);

    const RegistryKey same(RegistryRoot::LocalMachine, "SOFTWARE\\shop]");
    for (const auto& [name, value] : values)
        EXPECT_EQ(same.Read(name), value) << name;
    EXPECT_EQ(same.ReadString("[A=B]"), std::nullopt);
    EXPECT_FALSE(RegistryKey(RegistryRoot::CurrentUser, "Software").Exists());
}

TEST(Registry, KeysFormATree)
{
    const RegistryKey software(RegistryRoot::CurrentUser, "Software");
    software.SubKey("Shop\\A\\Deep").WriteDword("n", 1);
    software.SubKey("Shop\\B").Create();
    software.SubKey("Shopping").Create();
    EXPECT_THAT(software.SubKey("shop").SubKeyNames(), ElementsAre("A", "B"));

    EXPECT_TRUE(software.SubKey("Shop").DeleteTree());
    EXPECT_FALSE(software.SubKey("Shop\\A").Exists());
    EXPECT_THAT(software.SubKeyNames(), ElementsAre("Shopping"));
}

TEST(Registry, ADamagedFileIsReportedAndNotOverwritten)
{
    const std::string path = StationFolder() + "/registry.txt";
    ReplaceFile(path, "[HKEY_USERS]\nn=dword:ten\n");
    EXPECT_THROW(RegistryKey(RegistryRoot::Users, "").WriteDword("m", 1), FormatError);
    EXPECT_EQ(test::Slurp(path), "[HKEY_USERS]\nn=dword:ten\n");
}

TEST(StoredSettings, SeveralProcessesLoseNoChange)
{
    constexpr int writers = 4;
    constexpr int changes = 10;
    const RegistryKey key(RegistryRoot::CurrentUser, "Software\\Shop");
    std::list<test::ChildProcess> children;
    for (int writer = 0; writer < writers; ++writer) {
        children.emplace_back([&] {
            for (int i = 0; i < changes; ++i) {
                key.WriteDword(std::to_string(writer * changes + i), 1);
                IniFile::Update("Job.ini", [](IniFile& ini) {
                    ini.SetInt("S", "n", ini.GetInt("S", "n") + 1);
                });
            }
        });
    }
    for (test::ChildProcess& child : children)
        EXPECT_TRUE(child.Succeeds());
    for (int name = 0; name < writers * changes; ++name)
        EXPECT_EQ(key.ReadDword(std::to_string(name)), 1u) << name;
    EXPECT_EQ(IniFile::Load(WindowsFolder() + "/JOB.INI").GetInt("S", "n"), writers * changes);
}

TEST(Secrets, OnlyThisStationReadsThemAndOnlyUnchanged)
{
    const std::string stored = ProtectText("hunter2");
    EXPECT_NE(stored, ProtectText("hunter2"));
    EXPECT_EQ(UnprotectText(stored), "hunter2");
    EXPECT_EQ(UnprotectText(ProtectText("")), "");
    EXPECT_EQ(UnprotectText("hunter2"), std::nullopt);

    Bytes bytes = ProtectBytes(AsBytes("hunter2"));
    EXPECT_EQ(AsText(bytes).find("hunter2"), std::string::npos);
    for (std::uint8_t& byte : bytes) {
        byte ^= 1;
        EXPECT_EQ(UnprotectBytes(bytes), std::nullopt);
        byte ^= 1;
    }

    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(StationFolder() + "/secret.key").permissions(),
              perms::owner_read | perms::owner_write);
    setenv("SHOPFLOOR_HOME", test::Scratch("other").c_str(), 1);
    EXPECT_EQ(UnprotectText(stored), std::nullopt);
}

} // namespace
} // namespace platform
