#include "netpublish/errors.h"
#include "platform/station.h"
#include "service_fixture.h"
#include "support/folders.h"
#include "support/shell.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace netpublish {
namespace {

using test::Alice;
using test::ScriptedLogin;

class LoginTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("SSL_CERT_FILE", ::test::Scratch("cert.pem").c_str(), 1);
        ASSERT_TRUE(LoadSettings());
    }
    void TearDown() override { unsetenv("SSL_CERT_FILE"); }

    ::test::DocService service{{.tls = true}};
    ScriptedLogin windows;
    test::RecordingPresenter presenter;
    QLNSHelper helper;
};

TEST_F(LoginTest, AFirstRunRegistersThenLogsInOverTLSAfterAWrongPassword)
{
    windows.registerAnswers = {RegisterAnswer::NewUserLogin};
    windows.entries = {Alice(service, "wrong"), Alice(service)};
    windows.entries[0]->rememberPassword = windows.entries[1]->rememberPassword = true;
    windows.entries[0]->secureConnection = windows.entries[1]->secureConnection = true;
    ASSERT_EQ(helper.InitConnection(&windows), platform::S_OK);
    ASSERT_TRUE(helper.Session());
    EXPECT_EQ(helper.LastUser(), "alice");

    // The registration came first, then the service host was offered.
    ASSERT_EQ(windows.hostLists.size(), 2u);
    EXPECT_EQ(windows.hostLists[0][0], DefaultServiceHost());
    // The refusal was shown, and the second showing kept what was typed.
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0][0].code, platform::MakeHResult(0x80040001));
    EXPECT_EQ(windows.offered[1].host, Alice(service).host);
    EXPECT_EQ(windows.offered[1].password, "wrong");

    EXPECT_EQ(helper.InitConnection(&windows), platform::S_FALSE);
    EXPECT_EQ(windows.offered.size(), 2u);
    EXPECT_EQ(Settings().machines[0], Alice(service).host);
    EXPECT_EQ(Settings().machineLogin, Alice(service).host);

    // Neither password reached the station's files in the clear.
    SaveSettings(Settings());
    EXPECT_EQ(
        ::test::TryShell(fmt::format("grep -rl -e secret -e wrong '{}'", platform::StationFolder()))
            .output,
        "");
}

TEST_F(LoginTest, ACancelGivesUpAndAnUnreachableHostOffersTheConnectionHelp)
{
    Settings().machineLogin = "127.0.0.1";
    LoginEntry nowhere = Alice(service);
    nowhere.host = "127.0.0.1:1";
    nowhere.secureConnection = true;
    windows.entries = {nowhere, std::nullopt};
    EXPECT_EQ(helper.InitConnection(&windows), NETPUB_E_ABORTWIZARD);
    EXPECT_EQ(windows.connectionHelps, 1);
    EXPECT_EQ(windows.offered.size(), 2u);
    EXPECT_FALSE(helper.Connected());
    EXPECT_EQ(helper.LastHost(), "127.0.0.1:1");

    // Without windows nobody can be asked.
    EXPECT_EQ(helper.InitConnection(nullptr), NETPUB_E_ABORTWIZARD);
}

TEST_F(LoginTest, TheServiceCertificateMustBeTrusted)
{
    unsetenv("SSL_CERT_FILE");
    EXPECT_TRUE(platform::Failed(helper.TryLogin("alice", "secret", Alice(service).host, true)));
    EXPECT_FALSE(helper.Session());
}

} // namespace
} // namespace netpublish
