#include "platform/files.h"
#include "platform/message_window.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "platform/text.h"
#include "support/folders.h"
#include "support/recording_sink.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace {

using platform::RegistryKey;
using platform::RegistryRoot;

/// The installer's view of a library: loaded by name, its functions found by name.
class Library {
public:
    explicit Library(const char* name)
        : module_(platform::Module::Load(test::BinaryPath(name).string()))
    {
        EXPECT_TRUE(module_) << name;
    }

    template <class Function>
    Function* Find(const char* name) const
    {
        auto* function = module_ ? module_->Find<Function>(name) : nullptr;
        EXPECT_TRUE(function) << name;
        return function;
    }

private:
    std::optional<platform::Module> module_;
};

/// Once the page that a call opens shows, looks at it and presses one of its buttons.
void PressOnPage(const char* button, std::function<void(QWidget&)> look = {})
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, button, look] {
        QWidget* page = QApplication::activeModalWidget();
        if (!page || !page->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        if (look)
            look(*page);
        auto* pressed = page->findChild<QAbstractButton*>(button);
        ASSERT_TRUE(pressed) << button;
        pressed->click();
    });
    timer->start(10);
}

/// A missing child ends the test, with its name.
template <class W>
W& Child(QWidget& page, const char* name)
{
    W* child = page.findChild<W*>(name);
    if (!child)
        throw std::runtime_error(std::string("no ") + name);
    return *child;
}

class SetupHelpHost : public ::testing::Test {
protected:
    Library setupHelp_{"libSetupHelp.so"};
};

TEST_F(SetupHelpHost, TheFolderPagesAnswerTheCodesOfTheirButtons)
{
    auto* folders =
        setupHelp_.Find<int(char*, char*, char*, char*, int, int)>("GetAllFolderLocations");
    char install[260] = "C:\\Wuq", fonts[260] = "C:\\Tarnix\\fonts", juv[260] = "C:\\JUV",
         common[260] = "C:\\Common";
    const struct {
        const char* button;
        int code;
    } pressed[] = {{"next", 0},
                   {"installFolderBrowse", 1},
                   {"fontFolderBrowse", 2},
                   {"juvFolderBrowse", 3},
                   {"cancel", 5},
                   {"back", 6}};
    for (const auto& each : pressed) {
        bool fourthOff = false;
        PressOnPage(each.button, [&](QWidget& page) {
            fourthOff = !Child<QAbstractButton>(page, "commonPathBrowse").isEnabled();
            EXPECT_EQ(Child<QLabel>(page, "fontFolder").text(), "C:\\Tarnix\\fonts");
        });
        EXPECT_EQ(folders(install, fonts, juv, common, 0, 1), each.code) << each.button;
        EXPECT_TRUE(fourthOff);
        EXPECT_STREQ(juv, "C:\\JUV");
    }

    auto* network = setupHelp_.Find<int(char*, char*, int, int)>("GetNetworkFolderLocations");
    for (const auto& [button, code] :
         std::initializer_list<std::pair<const char*, int>>{{"jobProgramFolderBrowse", 1},
                                                            {"commonPathBrowse", 4},
                                                            {"next", 0},
                                                            {"cancel", 5},
                                                            {"back", 6}}) {
        PressOnPage(button);
        EXPECT_EQ(network(install, common, 0, 0), code) << button;
    }
}

TEST_F(SetupHelpHost, TheOtherSettingsPageReportsOnlyForNext)
{
    auto* other = setupHelp_.Find<int(int*, int*, int*, int*, int*, int, int, int, int)>(
        "GetOtherInstallSettings");
    int units = 1, place = 2, driver = 2, folding = 0, desktop = 1;
    PressOnPage("next", [](QWidget& page) {
        EXPECT_FALSE(Child<QWidget>(page, "shortcutGroup").isEnabled());
        EXPECT_TRUE(Child<QAbstractButton>(page, "desktopShortcut").isEnabled());
        EXPECT_FALSE(Child<QAbstractButton>(page, "desktopShortcut").isChecked());
        Child<QAbstractButton>(page, "metricUnits").click();
        Child<QAbstractButton>(page, "foldingColumn").click();
    });
    EXPECT_EQ(other(&units, &place, &driver, &folding, &desktop, 1, 0, 0, 0), 0);
    EXPECT_EQ(std::vector({units, place, driver, folding, desktop}), std::vector({2, 2, 2, 1, 0}));

    PressOnPage("next", [](QWidget& page) {
        EXPECT_TRUE(Child<QWidget>(page, "shortcutGroup").isEnabled());
        Child<QAbstractButton>(page, "personalGroup").click();
        Child<QAbstractButton>(page, "usUnits").click();
    });
    desktop = 1;
    EXPECT_EQ(other(&units, &place, &driver, &folding, &desktop, 1, 1, 0, 0), 0);
    EXPECT_EQ(place, 1);

    for (const auto& [button, code] :
         std::initializer_list<std::pair<const char*, int>>{{"back", 1}, {"cancel", 2}}) {
        PressOnPage(button,
                    [](QWidget& page) { Child<QAbstractButton>(page, "metricUnits").click(); });
        EXPECT_EQ(other(&units, &place, &driver, &folding, &desktop, 1, 1, 0, 0), code);
        EXPECT_EQ(units, 1) << button;
    }
}

TEST_F(SetupHelpHost, TheSystemPageShowsItsFindings)
{
    auto* config =
        setupHelp_.Find<int(int, int, int, int, const char*, const char*)>("GetSystemConfig");
    const struct {
        int kilobytes;
        const char* shown;
    } memories[] = {{130000, "126 MB"}, {131072, "128 MB"}, {63 * 1024, "64 MB"}};
    for (const auto& memory : memories) {
        QString found, system, drives;
        PressOnPage("continue", [&](QWidget& page) {
            found = Child<QLabel>(page, "finding1").text();
            system = Child<QLabel>(page, "finding0").text();
            drives = Child<QPlainTextEdit>(page, "requirement4").toPlainText();
        });
        EXPECT_EQ(config(5, 3, memory.kilobytes, 1, "Plovi Desk", " 2.0"), 1);
        EXPECT_EQ(found, QString("Total System RAM : ") + memory.shown + ".");
        EXPECT_EQ(system, "Operating System : Windows 2000 Service Pack 3.");
        EXPECT_TRUE(drives.startsWith("Drive C\t\t")) << drives.toStdString();
    }
    PressOnPage("exit");
    EXPECT_EQ(config(6, 0, 0, 0, "Plovi Desk", ""), 2);
}

// The browser's version class comes from the version that the registry records; without one the
// page names the hosted browser.
TEST_F(SetupHelpHost, TheSystemPageClassesTheRecordedBrowserVersion)
{
    auto* config =
        setupHelp_.Find<int(int, int, int, int, const char*, const char*)>("GetSystemConfig");
    const auto shown = [&] {
        QString finding, requirement;
        PressOnPage("continue", [&](QWidget& page) {
            finding = Child<QLabel>(page, "finding3").text();
            requirement = Child<QPlainTextEdit>(page, "requirement3").toPlainText();
        });
        EXPECT_EQ(config(6, 0, 131072, 0, "Plovi Desk", ""), 1);
        return std::pair{finding.toStdString(), requirement.toStdString()};
    };
    const RegistryKey browser(RegistryRoot::LocalMachine,
                              R"(Software\Microsoft\Internet Explorer)");
    const struct {
        const char* version;
        const char* finding;
    } cases[] = {
        {"6.0.2800.1106", "Microsoft Internet Explorer 6.1+ Installed."},
        {"6.0.2600.0000", "Microsoft Internet Explorer 6.0 Installed."},
        {"5.50.4807.2300", "Microsoft Internet Explorer 5.5 Installed."},
        {"5.00.2920.0000", "Microsoft Internet Explorer 5.0 Installed."},
        {"4.72.3110.0", "Microsoft Internet Explorer 5.0+ Not installed."},
        {"6.0.28", "Microsoft Internet Explorer 5.0+ Not installed."},
        {"v6.0.2800.1106", "Microsoft Internet Explorer 5.0+ Not installed."},
    };
    for (const auto& each : cases) {
        browser.WriteString("Version", each.version);
        const auto [finding, requirement] = shown();
        EXPECT_EQ(finding, each.finding) << each.version;
        EXPECT_EQ(requirement, "Plovi Desk requires Version 5.5 or newer.");
    }
    browser.DeleteTree();
    const std::string hosted = shown().first;
    EXPECT_TRUE(hosted.starts_with("Qt WebEngine")) << hosted;
}

TEST_F(SetupHelpHost, SharesAreTheirExactBytesInTheStationsRegistry)
{
    auto* win2000 = setupHelp_.Find<int(const char*, const char*)>("Set2KExplorerShare");
    auto* nt = setupHelp_.Find<int(const char*, const char*)>("SetNtExplorerShare");
    const RegistryKey shares(RegistryRoot::LocalMachine,
                             R"(System\CurrentControlSet\Services\LanmanServer\Shares)");
    const auto size = [&](const char* name) {
        const auto value = shares.Read(name);
        const auto* bytes = value ? std::get_if<platform::Bytes>(&*value) : nullptr;
        return bytes ? int(bytes->size()) : -1;
    };
    // The newer form is a list of texts: as wide texts, 132 bytes and two for each character of
    // the path.
    const auto wideSize = [&](const char* name) {
        const auto value = shares.Read(name);
        const auto* texts = value ? std::get_if<std::vector<std::string>>(&*value) : nullptr;
        if (!texts)
            return -1;
        int size = 2;
        for (const std::string& text : *texts)
            size += 2 * int(platform::ToUtf16(text).size() + 1);
        return size;
    };
    for (const std::string path : {"C:\\", "C:\\Wuq\\Jobs", "D:\\A folder of some length"}) {
        EXPECT_EQ(win2000("Jobs2000", path.c_str()), 0);
        EXPECT_EQ(wideSize("Jobs2000"), 132 + 2 * int(path.size())) << path;
        EXPECT_EQ(nt("JobsNt", path.c_str()), 0);
        EXPECT_EQ(size("JobsNt"), 49 + int(path.size())) << path;
    }
    const auto value = shares.Read("JobsNt");
    const auto& bytes = std::get<platform::Bytes>(*value);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              std::string("MaxUses=4294967295\0Path=D:\\A folder of some length\0Permissions=127\0"
                          "Type=0\0\0",
                          49 + 26));

    EXPECT_EQ(std::get<std::vector<std::string>>(*shares.Read("Jobs2000")),
              (std::vector<std::string>{"CSCFlags=0", "MaxUses=4294967295",
                                        "Path=D:\\A folder of some length", "Permissions=0",
                                        "Remark=", "Type=0"}));

    EXPECT_EQ(win2000("", "C:\\Wuq"), 1);
    EXPECT_EQ(win2000("Short", "C:"), 2);
    EXPECT_EQ(win2000("Long", std::string(261, 'a').c_str()), 4);
    EXPECT_EQ(size("Short"), -1);

    std::filesystem::permissions(platform::StationFolder() + "/registry.txt",
                                 std::filesystem::perms::owner_read);
    EXPECT_EQ(win2000("Other", "C:\\Wuq"), 5);
    EXPECT_EQ(nt("Other", "C:\\Wuq"), 2);
}

TEST_F(SetupHelpHost, TheFontFolderComesFromTheSettingsOrTheDrives)
{
    auto* fontFolder = setupHelp_.Find<int(char*, const char*)>("GetTrnxDirectory");
    char buffer[260] = "";
    // Nothing anywhere; the second drive is the Windows drive.
    EXPECT_EQ(fontFolder(buffer, "C"), 2);
    EXPECT_EQ(fontFolder(buffer, "D"), 3);

    // A value that does not fit the installer's buffer is passed over.
    const RegistryKey install(RegistryRoot::LocalMachine, R"(SOFTWARE\Varnlow\Sarnet\Install)");
    install.WriteString("TrnxFontPath", "C:\\" + std::string(300, 'f'));
    EXPECT_EQ(fontFolder(buffer, "C"), 2);

    const std::string program = platform::DriveFolder('C') + "/Program Files/Tarnix 2002/fonts";
    platform::CreateFolders(program);
    platform::ReplaceFile(program + "/SIMPLEX.SHX", "font");
    EXPECT_EQ(fontFolder(buffer, "C"), 0);
    EXPECT_STREQ(buffer, "C:\\program files\\Tarnix 2002\\fonts");

    const std::string root = platform::DriveFolder('C') + "/Tarnix 2002/fonts";
    platform::CreateFolders(root);
    platform::ReplaceFile(root + "/txt.shx", "font");
    EXPECT_EQ(fontFolder(buffer, "C"), 0);
    EXPECT_STREQ(buffer, "C:\\Tarnix 2002\\fonts");

    RegistryKey(RegistryRoot::LocalMachine, R"(software\dravik\Tarnix\R15.0\TRNX-5001:409)")
        .WriteString("TrnxLocation", "E:\\Tarnix\\");
    EXPECT_EQ(fontFolder(buffer, "C"), 0);
    EXPECT_STREQ(buffer, "E:\\Tarnix\\fonts");

    install.WriteString("TrnxFontPath", "F:\\Fonts");
    EXPECT_EQ(fontFolder(buffer, "C"), 0);
    EXPECT_STREQ(buffer, "F:\\Fonts");
}

TEST_F(SetupHelpHost, TheMainProgramIsKnownByItsTagAndClassesByTheClassTable)
{
    auto* find = setupHelp_.Find<int()>("FindPloviDesk");
    const auto ignore = [](const platform::WindowMessage&) { return std::int64_t{0}; };
    {
        const platform::MessageWindow impostor(ignore, 0, "Plovi Desk");
        EXPECT_EQ(find(), 0);
    }
    {
        const platform::MessageWindow frame(ignore, platform::MainFrameTag);
        EXPECT_EQ(find(), 1);
    }

    auto* registered = setupHelp_.Find<int(const char*, int*)>("GetFileRegStatus");
    int answer = -1;
    EXPECT_EQ(registered("No.Such.Class", &answer), 0);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(registered("DRAWINGPANE.DrawingPaneCtrl.1", &answer), 0);
    EXPECT_EQ(answer, 1);

    EXPECT_EQ(setupHelp_.Find<int()>("PropagateInstallPathChange")(), 0);
}

/// An INF script of the plotter driver, as the installation media bring it.
void WriteMedia(const std::filesystem::path& folder, std::string_view infClass = "Printer")
{
    test::WriteScratch(
        "media/qyv2000.inf",
        fmt::format("; The plotter driver\r\n[Version]\r\nSignature=\"$Windows NT$\"\r\n"
                    "Class={}\r\n\r\n[DestinationDirs]\r\nDefaultDestDir=11\r\n"
                    "DriverFiles=12\r\n\r\n[DriverFiles]\r\nqyv2000.sys\r\n",
                    infClass));
    test::WriteScratch("media/qyv2000.sys", "driver, new");
    (void)folder;
}

TEST(DriverInstall, TheDriverIsCopiedAsTheScriptSaysAndANewerOneIsKept)
{
    Library driverInstall("libDriverInstall.so");
    auto* execute = driverInstall.Find<int(const char*, const char*, const char*)>(
        "ExecuteWzxPloviInstallScript");
    const std::string media = test::Scratch("media").string();
    WriteMedia(media);
    const std::string installed = platform::WindowsFolder() + "/system32/drivers/qyv2000.sys";

    test::RecordingSink boxes;
    EXPECT_EQ(execute(media.c_str(), "qyv2000.inf", "Printer"), 0);
    ASSERT_EQ(boxes.Texts().size(), 2u) << boxes.Texts()[0];
    EXPECT_TRUE(boxes.Texts()[0].starts_with("About to call\nINF handle=")) << boxes.Texts()[0];
    EXPECT_EQ(boxes.Texts()[1], "The script was successfully run");
    EXPECT_EQ(platform::ReadTextFile(installed), "driver, new");

    // What the station has is newer than the media's.
    platform::ReplaceFile(installed, "driver, newest");
    platform::SetModifiedTime(test::Scratch("media/qyv2000.sys").string(),
                              std::chrono::time_point_cast<platform::TimePoint::duration>(
                                  platform::TimePoint::clock::now() - std::chrono::hours(24)));
    EXPECT_EQ(execute(media.c_str(), "qyv2000.inf", nullptr), 0);
    EXPECT_EQ(boxes.Texts().back(), "The script was successfully run");
    EXPECT_EQ(platform::ReadTextFile(installed), "driver, newest");
}

TEST(DriverInstall, AScriptThatDoesNotOpenIsToldAndNothingIsCopied)
{
    Library driverInstall("libDriverInstall.so");
    auto* execute = driverInstall.Find<int(const char*, const char*, const char*)>(
        "ExecuteWzxPloviInstallScript");
    const std::string media = test::Scratch("media").string();
    WriteMedia(media, "Display");
    test::RecordingSink boxes;
    EXPECT_EQ(execute("C:", "qyv2000.inf", nullptr), 0);
    EXPECT_EQ(execute(media.c_str(), "", nullptr), 0);
    EXPECT_TRUE(boxes.Texts().empty());

    for (const char* name : {"missing.inf", "qyv2000.inf"}) {
        EXPECT_EQ(execute(media.c_str(), name, "Printer"), 0);
        ASSERT_FALSE(boxes.Texts().empty());
        EXPECT_TRUE(boxes.Texts().back().starts_with("Failed attempt to run the script\nFileName=" +
                                                     std::string(name)))
            << boxes.Texts().back();
    }
    EXPECT_EQ(boxes.Texts().size(), 2u);
    EXPECT_FALSE(platform::FileExists(platform::WindowsFolder() + "/system32/drivers/qyv2000.sys"));
}

TEST_F(SetupHelpHost, TheInfScriptGoesAmongTheStationsScripts)
{
    auto* run = setupHelp_.Find<int(int)>("RunWzxInfInstallScript");
    const auto before = std::filesystem::current_path();
    std::filesystem::create_directories(test::Scratch("media"));
    std::filesystem::current_path(test::Scratch("media"));
    EXPECT_EQ(run(0), 2);
    test::WriteScratch("media/qyv2000.inf", "[Version]\r\n");
    EXPECT_EQ(run(0), 0);
    std::filesystem::current_path(before);
    EXPECT_TRUE(platform::FileExists(platform::WindowsFolder() + "/inf/qyv2000.inf"));
}

} // namespace
