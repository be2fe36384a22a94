// The login and upload windows, driven with keys and the mouse on a station that was never set up,
// against the document service stand-in behind TLS and the shop's proxy with its password.
#include "imaging/vectorcode/encoder.h"
#include "netpublish/classes.h"
#include "netpublish/errors.h"
#include "netpublish/info_objects.h"
#include "netpublish/opener.h"
#include "netpublish/protected_store.h"
#include "netpublish/publish_interfaces.h"
#include "netpublish/publish_service.h"
#include "netpublish/qlns_helper.h"
#include "netpublish/recording_presenter.h"
#include "netpublish/settings.h"
#include "netpublish/ui/login_dialogs.h"
#include "platform/class_table.h"
#include "platform/station.h"
#include "prefhost/proxy/proxy_values.h"
#include "support/ui/windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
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

    /// Answers the offer to register and the login of a first start of the library.
    void LogInOnce()
    {
        ::test::WhenModal([](QWidget& dialog) {
            EXPECT_EQ(dialog.objectName(), "registerNow");
            ::test::Click(dialog, "login");
        });
        ::test::WhenModal([this](QWidget& dialog) {
            EXPECT_EQ(dialog.objectName(), "login");
            TypeLogin(dialog, ::test::ServicePassword, false);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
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
        EXPECT_EQ(dialog.focusWidget(), &::test::Child<QLineEdit>(dialog, "password"));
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

TEST_F(LoginDialogsTest, ChoosingAnotherUserBringsThatUsersRememberedPassword)
{
    Settings().machineLogin = Host();
    Settings().users = {"alice", "bob"};
    Settings().userLogin = "alice";
    Settings().passCheck = true;
    ProtectedStore store;
    ASSERT_EQ(store.StorePrivateData(RememberedPasswordName("bob"), "bobs-pass"), platform::S_OK);
    LoginForm form(Settings());
    ASSERT_FALSE(form.Prepare());
    CNetPublishLoginDlg dialog(form, nullptr);
    ::test::WhenModal([&](QWidget& shown) {
        auto& user = ::test::Child<QComboBox>(shown, "user");
        auto& password = ::test::Child<QLineEdit>(shown, "password");
        EXPECT_EQ(user.currentText(), "alice");
        EXPECT_EQ(password.text(), "");
        QTest::mouseClick(user.lineEdit(), Qt::LeftButton);
        QTest::keyClick(user.lineEdit(), Qt::Key_Down);
        EXPECT_EQ(user.currentText(), "bob");
        EXPECT_EQ(password.text(), "bobs-pass");
        QTest::keyClick(&shown, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Show(), LoginAnswer::Ok);
    EXPECT_EQ(form.Entry().user, "bob");
    EXPECT_EQ(form.Entry().password, "bobs-pass");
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

TEST_F(LoginDialogsTest, ThePublishingObjectOfTheLibraryLogsInAndRunsItsWizardInTheseWindows)
{
    platform::Ptr<IKzwNetPublish> publish;
    ASSERT_EQ(platform::CreateInstance(CLSID_KzwNetPublish, publish), platform::S_OK);
    // A first start: the offer to register, then the login, both shown by the library.
    LogInOnce();
    platform::Variant names;
    ASSERT_EQ(
        publish->GetDisciplines(platform::Variant(std::string(::test::IssueId)), &names, nullptr),
        platform::S_OK);
    const auto* list = names.GetIf<platform::Variant::Array>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().GetIf<std::string>() ? *list->front().GetIf<std::string>() : "",
              "D1 name");

    const auto wizard = publish.As<IKzwNetPublish3>();
    ASSERT_TRUE(wizard);
    platform::Variant enabled;
    ASSERT_EQ(wizard->EnableTarget(platform::Variant(std::int32_t{2}), &enabled), platform::S_OK);
    EXPECT_EQ(enabled, platform::Variant(std::int32_t{1}));
    ::test::WhenModal([&](QWidget& page) {
        EXPECT_EQ(page.objectName(), "printDestination");
        auto& destinations = ::test::Child<QListWidget>(page, "destinations");
        ASSERT_EQ(destinations.count(), 1);
        EXPECT_EQ(destinations.item(0)->text(), "Mirelda Vault");
        ::test::Click(page, "finish");
    });
    platform::Variant choice;
    ASSERT_EQ(wizard->RunPrintWizard(&choice), platform::S_OK);
    EXPECT_EQ(choice, platform::Variant(std::int32_t{4}));
}

/// Watches for a progress window of the library while the GUI thread works, and cancels it if
/// told.
class ProgressWatch : public QObject {
public:
    explicit ProgressWatch(bool cancel) : cancel_(cancel)
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() == "errorList" && window->isVisible()) {
                    errorsListed = true;
                    window->close();
                }
                if (window->objectName() != "progress" || !window->isVisible())
                    continue;
                shown = true;
                highest = std::max(highest, ::test::Child<QProgressBar>(*window, "bar").value());
                if (auto* step = window->findChild<QLabel*>("step"))
                    steps.insert(step->text());
                if (cancel_)
                    ::test::Click(*window, "cancel");
            }
        });
        timer_.start(1);
    }
    bool shown = false;
    bool errorsListed = false;
    int highest = 0;
    QSet<QString> steps;

private:
    bool cancel_;
    QTimer timer_;
};

/// The library's publishing object, and prepared documents of a drawing for the issue.
class LibraryPublishing : public LoginDialogsTest {
protected:
    LibraryPublishing()
    {
        EXPECT_EQ(platform::CreateInstance(CLSID_KzwNetPublish, publish_), platform::S_OK);
        constexpr int Inch = 400;
        imaging::Encoder code(Inch, "A-101", 0);
        code.IncludeInExtents(0, 0);
        code.IncludeInExtents(36 * Inch, 24 * Inch);
        // Enough lines for an upload of several pieces.
        for (int line = 0; line < 400; ++line)
            code.Polygon(std::vector<imaging::JuvVertex>{{{line * 20, Inch}, true},
                                                         {{3 * Inch + line * 17, 20 * Inch}},
                                                         {{Inch, 3 * Inch + line * 13}}});
        const platform::Bytes bytes = code.Finish();
        drawing_ = ::test::WriteScratch("a.juv", std::string(bytes.begin(), bytes.end())).string();
    }

    /// A description for the issue, and the document that WriteRzm makes of the drawing for it.
    std::pair<platform::Ptr<IKzwRZMInfo>, platform::Variant> Prepare()
    {
        platform::Ptr<IKzwRZMInfo> info;
        EXPECT_EQ(platform::CreateInstance("NetPublish.KzwRZMInfo.1", info), platform::S_OK);
        EXPECT_EQ(info->put_PaperWidth(platform::Variant(36.0)), platform::S_OK);
        EXPECT_EQ(info->put_PaperHeight(platform::Variant(24.0)), platform::S_OK);
        EXPECT_EQ(info->put_OrigDrawingFilename(platform::Variant("A-101")), platform::S_OK);
        EXPECT_EQ(info->put_ContainerGuid(platform::Variant(std::string(::test::IssueId))),
                  platform::S_OK);
        EXPECT_EQ(info->put_DisciplineGuid(platform::Variant(std::string(::test::DisciplineId))),
                  platform::S_OK);
        platform::Variant file;
        EXPECT_EQ(publish_->WriteRzm(platform::Variant(""), platform::Variant(drawing_),
                                     platform::Variant(info.As<platform::IDispatch>()), &file),
                  platform::S_OK);
        return {info, file};
    }

    HRESULT Send()
    {
        const auto [info, file] = Prepare();
        platform::Variant guid;
        return publish_->SendRzm(file, platform::Variant(info.As<platform::IDispatch>()), &guid);
    }

    /// The next result box: the library's box that closes by itself, above the other windows
    /// since the host gave none, answered with its one button.
    void AnswerResultBox(const QString& text)
    {
        ::test::WhenModal([this, text](QWidget& box) {
            ++resultBoxes_;
            EXPECT_EQ(box.objectName(), "timedBox");
            EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
            EXPECT_EQ(::test::Child<QLabel>(box, "message").text(), text);
            EXPECT_EQ(::test::Child<QPushButton>(box, "button0").text(), "OK");
            ::test::Click(box, "button0");
        });
    }

    /// The documents of the issue in the stand-in.
    int Published() const
    {
        return std::stoi(service_.Store(
            fmt::format("len([d for d in s['documents'].values() if d.get('parent') == '{}'])",
                        ::test::IssueId)));
    }

    platform::Ptr<IKzwNetPublish> publish_;
    std::string drawing_;
    int resultBoxes_ = 0;
};

TEST_F(LibraryPublishing, AnUploadShowsItsProgressAndACancelPublishesNothing)
{
    LogInOnce();
    {
        ProgressWatch watch(false);
        AnswerResultBox("Publishing is done: the document service has everything that was sent.");
        EXPECT_EQ(Send(), platform::S_OK);
        EXPECT_EQ(resultBoxes_, 1);
        EXPECT_TRUE(watch.shown);
        EXPECT_GT(watch.highest, 0);
    }
    EXPECT_EQ(Published(), 1);

    // The stopped transfer is the user's cancel, not a failure of the service to list.
    ProgressWatch watch(true);
    AnswerResultBox("Publishing did not finish: the document service does not have everything "
                    "that was sent. Check the connection and your rights on the chosen container, "
                    "then try again.");
    EXPECT_EQ(Send(), NETPUB_S_CANCELWIZARD);
    EXPECT_EQ(resultBoxes_, 2);
    EXPECT_FALSE(watch.errorsListed);
    EXPECT_TRUE(watch.shown);
    EXPECT_EQ(Published(), 1);
}

TEST_F(LibraryPublishing, ABatchCountsItsDocumentsInItsProgressWindow)
{
    LogInOnce();
    platform::Variant::Array infos;
    for (int count = 0; count < 2; ++count) {
        const auto [info, file] = Prepare();
        EXPECT_EQ(info->put_TransRZMFilename(file), platform::S_OK);
        infos.emplace_back(info.As<platform::IDispatch>());
    }
    const auto batch = publish_.As<IKzwNetPublish2>();
    ASSERT_TRUE(batch);
    ProgressWatch watch(false);
    AnswerResultBox("Publishing is done: the document service has everything that was sent.");
    EXPECT_EQ(batch->SendMultiRzm(platform::Variant(infos), nullptr), platform::S_OK);
    EXPECT_EQ(resultBoxes_, 1);
    EXPECT_TRUE(watch.shown);
    EXPECT_TRUE(watch.steps.contains("Sending documents to the document service (2 of 2)"))
        << QStringList(watch.steps.values()).join(" | ").toStdString();
    EXPECT_EQ(watch.highest, 100);
    EXPECT_EQ(Published(), 2);
}

} // namespace
} // namespace netpublish::ui
