#include "shopfloor/shell/ui/system_info_dialog.h"

#include "opened_urls.h"
#include "platform/device.h"
#include "platform/files.h"
#include "plotengine/device/plotter_device.h"
#include "shopfloor/shell/ui/about_box.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/shell.h"
#include "support/ui/windows.h"
#include "uistrings/shell.h"

#include <QTreeWidget>

#include <gmock/gmock.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace shopfloor::shell {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

/// A plotter device that answers nothing; its program is the test's own.
struct SilentPlotter final : platform::DeviceDriver {
    std::optional<std::size_t> Control(int, std::uint32_t, platform::ByteSpan) override
    {
        return std::nullopt;
    }
    void Closed(int) override {}
};

std::uint64_t MeminfoMegabytes(const std::string& name)
{
    return std::stoull(test::Shell("awk '/^" + name + ":/{print int($2 / 1024)}' /proc/meminfo"));
}

TEST(SystemInformation, ReportsTheStationAsAPageThatParses)
{
    const std::string folder = test::Scratch("jobs");
    fs::create_directories(folder);
    test::WriteScratch("jobs/a<b&c.tif", "II*");
    SilentPlotter driver;
    platform::DeviceServer plotter(plotengine::PlotterDeviceName, driver);

    test::WhenModal([&](QWidget& about) {
        test::WhenModal([](QWidget& information) {
            test::Snapshot(information, "system_information");
            EXPECT_EQ(test::Child<QTreeWidget>(information, "folderList").topLevelItem(0)->text(0),
                      "a<b&c.tif");
        });
        test::Snapshot(about, "about_box");
        test::Click(about, "systemInfo");
    });
    ShowAboutBox(nullptr, "", "", folder);

    CSystemInfoDlg dialog(folder);
    const SystemFacts& facts = dialog.Facts();
    ASSERT_TRUE(facts.driver.has_value());
    EXPECT_EQ(facts.driver->name, fs::read_symlink("/proc/self/exe").filename().string());
    EXPECT_EQ(Megabytes(facts.memory.total), MeminfoMegabytes("MemTotal"));
    EXPECT_EQ(Megabytes(facts.memory.swapTotal), MeminfoMegabytes("SwapTotal"));
    // What is free moves while other programs run.
    EXPECT_NEAR(Megabytes(facts.memory.available), MeminfoMegabytes("MemAvailable"), 256);
    EXPECT_NEAR(Megabytes(facts.memory.swapFree), MeminfoMegabytes("SwapFree"), 256);
    EXPECT_THAT(SystemText(facts),
                HasSubstr(std::to_string(MeminfoMegabytes("MemTotal")) + " MB in use"));

    const test::OpenedUrls browser;
    const std::string report = test::Scratch("report.htm");
    ASSERT_TRUE(dialog.SaveTo(report));
    EXPECT_EQ(test::TryShell("xmllint --html --noout report.htm").exitCode, 0);
    const std::string page = platform::ReadTextFile(report);
    EXPECT_THAT(page, HasSubstr("a&lt;b&amp;c.tif"));
    EXPECT_THAT(page, Not(HasSubstr("a<b")));
    EXPECT_THAT(page, HasSubstr(facts.driver->name));
    ASSERT_EQ(browser.urls.size(), 1);
    EXPECT_EQ(browser.urls[0].toLocalFile().toStdString(), report);

    const test::RecordingSink boxes;
    EXPECT_FALSE(dialog.SaveTo(test::Scratch("missing/report.htm")));
    EXPECT_EQ(boxes.Numbers(), std::vector<std::uint32_t>{64700});
    EXPECT_EQ(browser.urls.size(), 1) << "a report that was not written is not opened";
}

TEST(SystemInformation, ListsTheMountPointsOfDisksAndShares)
{
    // The same rule as the report's: block devices, network shares and optical discs.
    std::istringstream table(
        test::Shell("findmnt -rn -o TARGET,SOURCE,FSTYPE | awk '$2 ~ /^\\/dev\\// || $3 ~ "
                    "/^(nfs|nfs4|cifs|smb3|smbfs|iso9660|udf)$/ {print $1}'"));
    std::set<std::string> expected;
    for (std::string target; std::getline(table, target);) {
        if (fs::is_directory(target))
            expected.insert(target);
    }
    std::set<std::string> listed;
    for (const DriveFact& fact : CollectDriveFacts()) {
        listed.insert(fact.drive.root);
        if (fact.drive.kind == DriveKind::Fixed) {
            EXPECT_GT(fact.totalKb, 0) << fact.drive.root;
            EXPECT_NEAR(fact.usedKb + fact.freeKb, fact.totalKb, 1) << fact.drive.root;
        }
    }
    EXPECT_EQ(listed, expected);
}

TEST(SystemInformation, FiguresFollowTheirRules)
{
    EXPECT_EQ(Megabytes(1048576 * 3 - 1), 2u);
    EXPECT_EQ(PercentInUse(25, 100), 75);
    EXPECT_EQ(PercentInUse(1, 3), 67);
    EXPECT_EQ(PercentInUse(0, 0), 0);
    EXPECT_EQ(DriveFiguresText({.drive = {}, .totalKb = 0}), msg::DriveSizeUnknown().text)
        << "a drive that reports no size";
}

} // namespace
} // namespace shopfloor::shell
