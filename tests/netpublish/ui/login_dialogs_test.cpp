// The login windows, driven with keys and the mouse on a station that was never set up, against
// the document service stand-in behind TLS and the shop's proxy with its password.
#include "netpublish/errors.h"
#include "netpublish/opener.h"
#include "netpublish/publish_service.h"
#include "netpublish/qlns_helper.h"
#include "netpublish/recording_presenter.h"
#include "netpublish/settings.h"
#include "netpublish/ui/login_dialogs.h"
#include "platform/station.h"
#include "prefhost/proxy/proxy_values.h"
#include "support/ui/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <gtest/gtest.h>

namespace netpublish::ui {
namespace {

/// Records what the desktop opener is handed next.
struct NextOpening : test::RecordingOpener {
    NextOpening() { std::filesystem::remove(::test::Scratch("opener.log")); }
};

QStringList Entries(const QComboBox& list)
{
    QStringList entries;
    for (int at = 0; at < list.count(); ++at)
        entries << list.itemText(at);
    return entries;
}

class LoginDialogsTest : public testing::Test {
protected:
    LoginDialogsTest()
    {
        EXPECT_EQ(prefhost::proxy::WriteProxyValues({.type = prefhost::proxy::ProxyType::Named,
                                                     .requiresAuthentication = true,
                                                     .address = "127.0.0.1",
                                                     .port = std::to_string(proxy_.port),
                                                     .user = ::test::ProxyUser,
                                                     .password = ::test::ProxyPassword}),
                  platform::S_OK);
        Settings() = {};
        EXPECT_TRUE(LoadSettings());
    }

    std::string Host() const { return "127.0.0.1:" + std::to_string(service_.Port()); }

    /// Types the login into the dialog as a user would, from the password field it opens in.
    void TypeLogin(QWidget& dialog, const std::string& password, bool remember)
    {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto& host = ::test::Child<QComboBox>(dialog, "host");
        QTest::mouseClick(host.lineEdit(), Qt::LeftButton);
        ::test::Type(host, QString::fromStdString(Host()));
        QTest::keyClick(host.lineEdit(), Qt::Key_Tab);
        auto& user = ::test::Child<QComboBox>(dialog, "user");
        EXPECT_TRUE(user.lineEdit()->hasFocus());
        ::test::Type(user, ::test::ServiceUser);
        QTest::keyClick(user.lineEdit(), Qt::Key_Tab);
        auto& field = ::test::Child<QLineEdit>(dialog, "password");
        EXPECT_TRUE(field.hasFocus());
        ::test::Type(field, QString::fromStdString(password));
        auto& box = ::test::Child<QCheckBox>(dialog, "remember");
        if (box.isChecked() != remember)
            QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(4, box.height() / 2));
        EXPECT_EQ(box.isChecked(), remember);
    }

    ::test::Proxy proxy_;
    ::test::PublishService service_;
    test::RecordingPresenter errors_;
    LoginDialogs windows_;
};

TEST_F(LoginDialogsTest, AFirstStartRegistersThenLogsInThroughTheProxyAndRemembersNoClearPassword)
{
    NextOpening opener;
    bool registered = false;
    bool loggedIn = false;
    // The first start has no host: the offer to register comes first.
    ::test::WhenModal([&](QWidget& dialog) {
        registered = true;
        EXPECT_EQ(dialog.objectName(), "registerNow");
        EXPECT_FALSE(::test::Child<QLabel>(dialog, "message").text().isEmpty());
        EXPECT_TRUE(::test::Child<QPushButton>(dialog, "registerNow").isVisible());
        ::test::Snapshot(dialog, "register_now");
        QTest::mouseClick(&::test::Child<QPushButton>(dialog, "login"), Qt::LeftButton);
    });
    ::test::WhenModal([&](QWidget& dialog) {
        loggedIn = true;
        EXPECT_EQ(dialog.objectName(), "login");
        auto& host = ::test::Child<QComboBox>(dialog, "host");
        EXPECT_TRUE(Entries(host).contains(QString::fromStdString(DefaultServiceHost())));
        // The first load of the settings turns the secure connection on.
        EXPECT_TRUE(::test::Child<QCheckBox>(dialog, "secure").isChecked());
        EXPECT_TRUE(::test::Child<QLineEdit>(dialog, "password").hasFocus());
        EXPECT_EQ(::test::Child<QLineEdit>(dialog, "password").echoMode(), QLineEdit::Password);
        EXPECT_EQ(host.lineEdit()->maxLength(), 50);
        TypeLogin(dialog, ::test::ServicePassword, true);
        ::test::Snapshot(dialog, "login");
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    QLNSHelper helper;
    ASSERT_EQ(helper.InitConnection(&windows_), platform::S_OK);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(loggedIn);
    ASSERT_TRUE(helper.Session());
    EXPECT_TRUE(errors_.shown.empty());
    EXPECT_EQ(Settings().machineLogin, Host());
    EXPECT_EQ(Settings().machines[0], Host());
    EXPECT_EQ(Settings().userLogin, ::test::ServiceUser);
    EXPECT_TRUE(Settings().passCheck);

    // The login went through the proxy, as a tunnel to the service.
    EXPECT_NE(::test::TryShell("grep -c CONNECT proxy.log").output, "0\n");
    SaveSettings(Settings());
    EXPECT_EQ(::test::TryShell(fmt::format("grep -rl -e '{}' -e '{}' '{}'", ::test::ServicePassword,
                                           ::test::ProxyPassword, platform::StationFolder()))
                  .output,
              "");

    // The next login offers the remembered password for the last user: Enter is enough.
    ::test::WhenModal([&](QWidget& dialog) {
        EXPECT_EQ(::test::Child<QComboBox>(dialog, "host").currentText().toStdString(), Host());
        EXPECT_EQ(::test::Child<QComboBox>(dialog, "user").currentText(), ::test::ServiceUser);
        EXPECT_EQ(::test::Child<QLineEdit>(dialog, "password").text(), ::test::ServicePassword);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    QLNSHelper again;
    EXPECT_EQ(again.InitConnection(&windows_), platform::S_OK);
    EXPECT_TRUE(again.Session());
}

TEST_F(LoginDialogsTest, AWrongPasswordShowsTheDialogAgainWithWhatWasTypedAndCancelEndsTheLogin)
{
    Settings().machineLogin = Host();
    std::vector<QString> shownPasswords;
    ::test::WhenModal([&](QWidget& dialog) {
        TypeLogin(dialog, "wrong-one", false);
        QTest::mouseClick(&::test::Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
    });
    ::test::WhenModal([&](QWidget& dialog) {
        auto& field = ::test::Child<QLineEdit>(dialog, "password");
        EXPECT_EQ(field.text(), "wrong-one");
        EXPECT_EQ(field.cursorPosition(), field.text().size());
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QLNSHelper helper;
    EXPECT_EQ(helper.InitConnection(&windows_), NETPUB_E_ABORTWIZARD);
    EXPECT_FALSE(helper.Session());
    ASSERT_EQ(errors_.shown.size(), 1u);
    EXPECT_EQ(errors_.shown[0][0].code, platform::MakeHResult(0x80040001));
}

TEST_F(LoginDialogsTest, HelpAndTheRegistrationPageOpenInTheBrowser)
{
    // The login dialog's help is its own topic; the register button ends the dialog with 206.
    {
        NextOpening opener;
        Settings().machineLogin = Host();
        LoginForm form(Settings());
        ASSERT_FALSE(form.Prepare());
        CNetPublishLoginDlg dialog(form, nullptr);
        ::test::WhenModal([&](QWidget& shown) {
            QTest::mouseClick(&::test::Child<QPushButton>(shown, "help"), Qt::LeftButton);
            const auto page = opener.Arguments();
            ASSERT_TRUE(page);
            EXPECT_TRUE(page->back().ends_with("login.html")) << page->back();
            ::test::Child<QCheckBox>(shown, "secure").setChecked(false);
            ::test::Click(shown, "register");
        });
        EXPECT_EQ(dialog.Show(), LoginAnswer::Register);
        EXPECT_FALSE(Settings().secureConnection);
    }
    {
        NextOpening opener;
        ::test::WhenModal([&](QWidget& dialog) {
            EXPECT_EQ(dialog.objectName(), "connectionHelp");
            EXPECT_EQ(dialog.windowTitle().toStdString(), "Tessary");
            EXPECT_FALSE(::test::Child<QLabel>(dialog, "proxy").text().isEmpty());
            ::test::Snapshot(dialog, "connection_help");
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            QTest::keyClick(&dialog, Qt::Key_F1);
            const auto page = opener.Arguments();
            ASSERT_TRUE(page);
            EXPECT_TRUE(page->back().ends_with("connection.html")) << page->back();
            QTest::keyClick(&dialog, Qt::Key_Return);
            EXPECT_FALSE(dialog.isVisible());
        });
        windows_.ShowConnectionHelp();
    }
    {
        NextOpening opener;
        ::test::WhenModal([&](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
        EXPECT_EQ(windows_.ShowRegisterNow(), RegisterAnswer::Closed);
        const auto page = opener.Arguments();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->back(),
                  "http://" + DefaultServiceHost() + "/Login/Login.asp?action=NewUser");
    }
}

} // namespace
} // namespace netpublish::ui
