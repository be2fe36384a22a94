#include "platform/process.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "prefhost/proxy/proxy_values.h"
#include "support/folders.h"
#include "support/own_display.h"
#include "support/recording_sink.h"
#include "tools/gatewayprefs/ui/gateway_prefs_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace gatewayprefs {
namespace {

using prefhost::proxy::ProxyType;
using prefhost::proxy::ProxyValues;

void MakeRegistryReadOnly()
{
    std::filesystem::permissions(platform::StationFolder() + "/registry.txt",
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
}

/// Whether any file of the station folder holds `text`.
bool StationHolds(const std::string& text)
{
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(platform::StationFolder())) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(file), {}};
        if (content.find(text) != std::string::npos)
            return true;
    }
    return false;
}

class GatewayPrefsDialog : public ::testing::Test {
protected:
    /// Opens the dialog as the program does, after the station's values are in place.
    void Open()
    {
        dialog_ = std::make_unique<GatewayPrefsDlg>();
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }

    template <class W>
    W* Find(const char* name)
    {
        W* widget = dialog_->findChild<W*>(name);
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    void Type(const char* name, const QString& text)
    {
        QLineEdit* edit = Find<QLineEdit>(name);
        edit->clear();
        // Qt Test types only ASCII; the rest is pasted.
        const bool ascii = std::ranges::all_of(text, [](QChar c) { return c.unicode() < 0x80; });
        ascii ? QTest::keyClicks(edit, text) : edit->insert(text);
    }
    /// A radio button or check box answers a click on its mark or its text, not on the room after.
    static void Click(QWidget* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    void Ok() { QTest::mouseClick(Find<QPushButton>("ok"), Qt::LeftButton); }

    /// A named proxy with authentication, filled in by hand.
    void FillNamedProxy(const QString& port)
    {
        Click(Find<QRadioButton>("named"));
        Type("address", "proxy.example");
        Type("port", port);
        if (!Find<QCheckBox>("requiresAuthentication")->isChecked())
            Click(Find<QCheckBox>("requiresAuthentication"));
        Type("user", "ANNA");
        Type("password", QString::fromUtf8("p\xC3\xA4ss w\xC3\xB6rd"));
        Type("confirmation", QString::fromUtf8("p\xC3\xA4ss w\xC3\xB6rd"));
        Type("domain", "Shop");
    }

    std::unique_ptr<GatewayPrefsDlg> dialog_;
};

TEST_F(GatewayPrefsDialog, SavedValuesReadBackThroughTheSharedModuleAndNoPasswordIsLeftReadable)
{
    // An older installation left the password in the scrambled form.
    const std::string password = "p\xC3\xA4ss w\xC3\xB6rd";
    platform::RegistryKey(platform::RegistryRoot::LocalMachine, prefhost::proxy::ProxyKey)
        .WriteString("Password", prefhost::proxy::ScrambleBytes("old secret"));
    Open();
    FillNamedProxy("8080");
    const test::RecordingSink boxes;
    Ok();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);

    MakeRegistryReadOnly();
    ProxyValues read;
    ASSERT_EQ(prefhost::proxy::ReadProxyValues(read), platform::S_OK);
    EXPECT_EQ(read, (ProxyValues{ProxyType::Named, true, "proxy.example", "8080", R"(Shop\anna)",
                                 password}));
    EXPECT_FALSE(
        platform::RegistryKey(platform::RegistryRoot::LocalMachine, prefhost::proxy::ProxyKey)
            .Read("Password"));
    EXPECT_FALSE(StationHolds(password));
    EXPECT_FALSE(StationHolds(prefhost::proxy::ScrambleBytes(password)));
}

TEST_F(GatewayPrefsDialog, ANamedProxyIsCheckedBeforeAnythingIsWritten)
{
    const struct {
        const char* port;
        const char* confirmation;
        std::uint32_t message;
    } cases[] = {
        {"65536", nullptr, 108}, {"-1", nullptr, 108},   {"80x", nullptr, 108},
        {"", nullptr, 103},      {"8080", "other", 106},
    };
    for (const auto& refused : cases) {
        Open();
        FillNamedProxy(refused.port);
        if (refused.confirmation)
            Type("confirmation", refused.confirmation);
        const test::RecordingSink boxes;
        Ok();
        EXPECT_EQ(boxes.Numbers(), std::vector<std::uint32_t>{refused.message}) << refused.port;
        EXPECT_TRUE(dialog_->isVisible()) << refused.port;
        EXPECT_FALSE(
            platform::RegistryKey(platform::RegistryRoot::LocalMachine, prefhost::proxy::ProxyKey)
                .Exists());
        if (refused.confirmation) {
            EXPECT_TRUE(Find<QLineEdit>("password")->text().isEmpty());
            EXPECT_TRUE(Find<QLineEdit>("confirmation")->text().isEmpty());
        }
    }

    Open();
    FillNamedProxy("65535");
    Type("domain", R"(Sh\op)");
    const test::RecordingSink boxes;
    Ok();
    EXPECT_EQ(boxes.Numbers(), std::vector<std::uint32_t>{107});
    Type("domain", "");
    Type("user", "");
    Ok();
    EXPECT_EQ(boxes.Numbers(), (std::vector<std::uint32_t>{107, 104}));
    Type("user", "anna");
    Ok();
    EXPECT_EQ(boxes.Numbers().size(), 2u);
    EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(GatewayPrefsDialog, OtherTypesAreStoredUncheckedAndEnableNoProxyFields)
{
    Open();
    EXPECT_TRUE(Find<QRadioButton>("system")->isChecked());
    EXPECT_FALSE(Find<QLineEdit>("address")->isEnabled());
    Click(Find<QRadioButton>("named"));
    EXPECT_TRUE(Find<QLineEdit>("address")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>("user")->isEnabled());
    Type("port", "99999");
    Click(Find<QRadioButton>("direct"));
    EXPECT_FALSE(Find<QLineEdit>("port")->isEnabled());
    Ok();
    std::string port;
    ASSERT_EQ(prefhost::proxy::ReadProxyValue("Port", port), platform::S_OK);
    EXPECT_EQ(port, "99999");

    // A stored name that begins with a backslash has no domain.
    platform::RegistryKey(platform::RegistryRoot::LocalMachine, prefhost::proxy::ProxyKey)
        .WriteString("Username", R"(\anna)");
    Open();
    EXPECT_EQ(Find<QLineEdit>("user")->text(), R"(\anna)");
    EXPECT_EQ(Find<QLineEdit>("domain")->text(), "");
    EXPECT_TRUE(Find<QRadioButton>("direct")->isChecked());
}

TEST_F(GatewayPrefsDialog, WithoutTheRightToChangeTheRegistryItOpensWithTheDefaultsAndCannotSave)
{
    ASSERT_EQ(prefhost::proxy::WriteProxyValues(
                  {ProxyType::Named, false, "proxy.example", "8080", "anna", "secret"}),
              platform::S_OK);
    MakeRegistryReadOnly();
    Open();
    EXPECT_TRUE(Find<QRadioButton>("system")->isChecked());
    EXPECT_TRUE(Find<QLineEdit>("address")->text().isEmpty());
    const test::RecordingSink boxes;
    Ok();
    EXPECT_EQ(boxes.Numbers(), std::vector<std::uint32_t>{105});
    EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(GatewayPrefsDialog, HelpWithoutItsBookSaysSo)
{
    Open();
    const test::RecordingSink boxes;
    QTest::mouseClick(Find<QPushButton>("help"), Qt::LeftButton);
    ASSERT_EQ(boxes.Numbers(), std::vector<std::uint32_t>{109});
    EXPECT_EQ(boxes.Boxes()[0].caption, "Wuq Tessary GatewayPrefs");
}

TEST(GatewayPrefsProgram, EndsOnSigtermWhileItsDialogIsOpen)
{
    const std::optional<test::OwnDisplay> display = test::StartDisplay();
    if (!display)
        GTEST_SKIP() << "needs a display of Xvfb";
    platform::Process program({test::BinaryPath("GatewayPrefs").string(),
                               {},
                               {},
                               {{"DISPLAY", display->name}, {"QT_QPA_PLATFORM", "xcb"}}});
    // Long enough for the dialog to be up and the signal to be caught.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(program.IsRunning()) << program.ErrorOutput();
    ::kill(program.Id(), SIGTERM);
    EXPECT_TRUE(program.Wait(std::chrono::seconds(10))) << "the dialog went on";
}

} // namespace
} // namespace gatewayprefs
