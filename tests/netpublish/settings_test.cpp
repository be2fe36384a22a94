#include "netpublish/login.h"
#include "netpublish/settings.h"
#include "platform/registry.h"
#include "platform/secrets.h"
#include "platform/station.h"
#include "prefhost/proxy/proxy_values.h"
#include "support/folders.h"

#include <gtest/gtest.h>

namespace netpublish {
namespace {

using platform::RegistryKey;
using platform::RegistryRoot;

RegistryKey Own(std::string_view sub = {})
{
    const RegistryKey root(RegistryRoot::CurrentUser, SettingsKey);
    return sub.empty() ? root : root.SubKey(sub);
}

TEST(Settings, AFirstLoadHasTheDefaultsAndTurnsTheSecureConnectionOnOnce)
{
    ASSERT_TRUE(LoadSettings());
    const NetPublishSettings& loaded = Settings();
    EXPECT_EQ(loaded.navigationRadio, 2);
    EXPECT_TRUE(loaded.showThumbnails);
    EXPECT_FALSE(loaded.closeUploadComplete);
    EXPECT_TRUE(loaded.secureConnection);
    EXPECT_EQ(loaded.columnWidths[0], 238);
    EXPECT_EQ(loaded.commonFolder, platform::ProgramFolder());
    EXPECT_EQ(Own().ReadDword("VerMinor"), 4u);

    // The user turns it off; the next load keeps that.
    Settings().secureConnection = false;
    SaveSettings(Settings());
    ASSERT_TRUE(LoadSettings());
    EXPECT_FALSE(Settings().secureConnection);

    // An older layout is upgraded.
    Own().WriteDword("VerMinor", 3);
    ASSERT_TRUE(LoadSettings());
    EXPECT_TRUE(Settings().secureConnection);
    EXPECT_EQ(Own().ReadDword("VerMinor"), 4u);
}

TEST(Settings, SavingNumbersTheHostsWithoutGapsAndDropsWhatWasRemoved)
{
    ASSERT_TRUE(LoadSettings());
    NetPublishSettings& record = Settings();
    record.machines = {"a.example", "", "www.HOLLENBY.com", "b.example", "c.example"};
    record.users = {"anna", "", "bert"};
    SaveSettings(record);
    EXPECT_EQ(record.machines[2], "");

    record.machines = {"b.example"};
    record.users = {"bert"};
    SaveSettings(record);
    ASSERT_TRUE(LoadSettings());
    const std::array<std::string, HistorySize> machines = {"b.example"};
    const std::array<std::string, HistorySize> users = {"bert"};
    EXPECT_EQ(Settings().machines, machines);
    EXPECT_EQ(Settings().users, users);
}

TEST(Settings, AnOlderPartnerLayoutIsImportedOnce)
{
    const RegistryKey partner(RegistryRoot::LocalMachine, PartnerSettingsKey);
    partner.SubKey("LastSettings").WriteString("LastContainer", "C-ISSUE");
    partner.SubKey("LastSettings").WriteString("NavigationRadio", "1");
    partner.SubKey("LastSettings").WriteString("PassCheck", "1");
    partner.SubKey(R"(LastSettings\Machines)").WriteString("MachineLogin0", "old.example");
    partner.SubKey("Pens").WriteString("DefaultPen", "hpglauto.pen");
    partner.SubKey("Thumbnails").WriteString("ShowThumbnails", "0");
    RegistryKey(RegistryRoot::CurrentUser, PartnerColumnsKey).WriteDword("COL3", 99);
    // A text longer than the record keeps is cut on a character boundary.
    partner.SubKey("LastSettings").WriteString("LastUser", std::string(258, 'x') + "\u00e9");

    ASSERT_TRUE(LoadSettings());
    const NetPublishSettings& loaded = Settings();
    EXPECT_EQ(loaded.lastContainer, "C-ISSUE");
    EXPECT_EQ(loaded.navigationRadio, 1);
    EXPECT_TRUE(loaded.passCheck);
    EXPECT_EQ(loaded.machines[0], "old.example");
    EXPECT_EQ(loaded.defaultPen, "hpglauto.pen");
    EXPECT_FALSE(loaded.showThumbnails);
    EXPECT_EQ(loaded.columnWidths[3], 99);
    EXPECT_EQ(loaded.lastUser, std::string(258, 'x'));
    EXPECT_EQ(Own("LastSettings").ReadString("LastContainer"), "C-ISSUE");

    // Later changes of the partner's layout are not read again.
    partner.SubKey("LastSettings").WriteString("LastContainer", "OTHER");
    ASSERT_TRUE(LoadSettings());
    EXPECT_EQ(Settings().lastContainer, "C-ISSUE");
}

class LoginFormTest : public testing::Test {
protected:
    NetPublishSettings settings;
};

TEST_F(LoginFormTest, AFirstRunGoesToRegistrationOnceThenOffersTheServiceHost)
{
    LoginForm form(settings);
    EXPECT_EQ(form.Prepare(), LoginAnswer::Register);
    EXPECT_EQ(form.Prepare(), std::nullopt);
    ASSERT_FALSE(form.HostList().empty());
    EXPECT_EQ(form.HostList()[0], DefaultServiceHost());
    EXPECT_EQ(form.SelectedHost(), 0u);
    EXPECT_EQ(settings.machines[0], DefaultServiceHost());
}

TEST_F(LoginFormTest, AFullHistoryWithoutTheServiceHostLosesItsOldestEntry)
{
    for (std::size_t at = 0; at < HistorySize; ++at)
        settings.machines[at] = "host" + std::to_string(at);
    settings.machineLogin = "host0";
    LoginForm form(settings);
    ASSERT_EQ(form.Prepare(), std::nullopt);
    EXPECT_EQ(form.HostList().front(), "host0");
    EXPECT_EQ(form.HostList().back(), DefaultServiceHost());
    EXPECT_EQ(settings.machines.back(), DefaultServiceHost());
    EXPECT_EQ(form.Entry().host, "host0");
}

TEST_F(LoginFormTest, ThePartnersFormerHostIsShownAsTheServiceHostOverTLS)
{
    settings.machines[0] = "www.hollenby.com";
    settings.machineLogin = "WWW.Hollenby.com";
    LoginForm form(settings);
    ASSERT_EQ(form.Prepare(), std::nullopt);
    EXPECT_EQ(form.Entry().host, DefaultServiceHost());
    EXPECT_TRUE(form.Entry().secureConnection);
    EXPECT_TRUE(settings.secureConnection);
}

TEST_F(LoginFormTest, OkDropsAWebPrefixAndALaterShowingKeepsWhatWasTyped)
{
    settings.machines = {"a.example", "b.example"};
    settings.machineLogin = "a.example";
    LoginForm form(settings);
    ASSERT_EQ(form.Prepare(), std::nullopt);
    form.Accept({.host = "HTTP://new.example",
                 .user = "carl",
                 .password = "pw",
                 .secureConnection = false,
                 .rememberPassword = true});
    EXPECT_EQ(form.Entry().host, "new.example");
    EXPECT_TRUE(settings.passCheck);
    EXPECT_FALSE(settings.secureConnection);

    // The login failed: the dialog comes again with what was typed.
    ASSERT_EQ(form.Prepare(), std::nullopt);
    EXPECT_EQ(form.Entry().host, "new.example");
    EXPECT_EQ(form.Entry().user, "carl");
    EXPECT_EQ(form.Entry().password, "pw");
}

TEST_F(LoginFormTest, ASuccessfulLoginLeadsTheHistoriesAndKeepsTheirOrderForAKnownHost)
{
    settings.machines = {"a.example", "b.example"};
    settings.users = {"anna"};
    settings.machineLogin = "a.example";
    {
        LoginForm form(settings);
        ASSERT_EQ(form.Prepare(), std::nullopt);
        form.Accept({.host = "c.example", .user = "bert", .password = "pw"});
        form.SaveLoginHistory();
    }
    EXPECT_EQ(settings.machines[0], "c.example");
    EXPECT_EQ(settings.machines[1], "a.example");
    EXPECT_EQ(settings.machines[2], "b.example");
    EXPECT_EQ(settings.users[0], "bert");
    EXPECT_EQ(settings.users[1], "anna");
    EXPECT_EQ(settings.machineLogin, "c.example");

    const auto before = settings.machines;
    LoginForm again(settings);
    ASSERT_EQ(again.Prepare(), std::nullopt);
    again.Accept({.host = "b.example", .user = "anna", .password = "pw"});
    again.SaveLoginHistory();
    EXPECT_EQ(settings.machines, before);
    EXPECT_EQ(settings.userLogin, "anna");
}

TEST_F(LoginFormTest, ARememberedPasswordIsStoredProtectedAndForgottenWhenUnticked)
{
    settings.machines = {"a.example"};
    settings.machineLogin = "a.example";
    settings.users = {"anna"};
    settings.userLogin = "anna";
    {
        LoginForm form(settings);
        ASSERT_EQ(form.Prepare(), std::nullopt);
        EXPECT_EQ(form.Entry().password, "");
        form.Accept({.host = "a.example",
                     .user = "anna",
                     .password = "Geheim-42",
                     .rememberPassword = true});
        form.SaveLoginHistory();
    }
    EXPECT_EQ(::test::Slurp(platform::StationFolder() + "/registry.txt").find("Geheim-42"),
              std::string::npos);
    {
        LoginForm form(settings);
        ASSERT_EQ(form.Prepare(), std::nullopt);
        EXPECT_EQ(form.Entry().password, "Geheim-42");
        form.Accept({.host = "a.example", .user = "anna", .password = "Geheim-42"});
        form.SaveLoginHistory();
    }
    LoginForm form(settings);
    ASSERT_EQ(form.Prepare(), std::nullopt);
    EXPECT_EQ(form.Entry().password, "");
}

TEST_F(LoginFormTest, OlderScrambledPasswordsAreStillRead)
{
    settings.machines = {"a.example"};
    settings.machineLogin = "a.example";
    settings.users = {"anna"};
    settings.userLogin = "anna";
    const RegistryKey last = Own("LastSettings");
    last.WriteString("LastSocket", prefhost::proxy::ScrambleBytes("plain-old"));
    {
        LoginForm form(settings);
        ASSERT_EQ(form.Prepare(), std::nullopt);
        EXPECT_EQ(form.Entry().password, "plain-old");
    }
    // Hex digits, high half first, of the scrambled bytes.
    std::string hex;
    for (const char c : prefhost::proxy::ScrambleBytes("hex-old"))
        hex += fmt::format("{:02X}", static_cast<unsigned char>(c));
    last.WriteString("LastServSocket", hex);
    LoginForm form(settings);
    ASSERT_EQ(form.Prepare(), std::nullopt);
    EXPECT_EQ(form.Entry().password, "hex-old");
}

} // namespace
} // namespace netpublish
