#include "../heard_station.h"
#include "netpublish/classes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/frame_menus.h"
#include "shopfloor/shell/ui/main_frame.h"
#include "shopfloor/shell/ui/main_status_bar.h"
#include "shopfloor/shell/ui/progress_dialogs.h"
#include "shopfloor/shell/ui/small_dialogs.h"
#include "shopfloor/shell/ui/station_prompts.h"
#include "shopfloor/shell/ui/status_animation.h"
#include "support/folders.h"
#include "support/private_lan.h"
#include "support/recording_sink.h"
#include "support/ui/windows.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <gmock/gmock.h>

#include <unistd.h>

namespace shopfloor::shell {
namespace {

using platform::Answer;
using test::Child;
using test::Click;
using testing::ElementsAre;

/// A document whose file is its text.
class Note : public DocumentWindow {
public:
    Note(Workspace& workspace, DocumentType type, std::string path = {})
        : DocumentWindow(workspace, type), path_(std::move(path))
    {
        OfferSaving([this](const std::string& path) {
            if (diskFull)
                throw platform::Error("The disk is full.");
            platform::ReplaceFile(path, "saved");
            path_ = path;
            edits = 0;
        });
        Commands().Add({cmd::ConvertAll, "&Convert", "convert", {}, {}, [this] { ++edits; }});
        Bars() = {.menus = {{"&Note", {cmd::ConvertAll}}}, .toolBar = {cmd::FileSave}};
    }

    std::string Path() const override { return path_; }
    bool IsModified() const override { return edits > 0; }
    std::vector<StatusPane> StatusPanes() const override
    {
        return {{.text = "Edit", .icon = "pen", .command = cmd::ConvertAll}};
    }

    int edits = 0;
    bool diskFull = false;

private:
    std::string path_;
};

class FrameTest : public testing::Test {
protected:
    FrameTest()
    {
        Register({DocumentType::Job, "Job", "job", ".job", 0, RecentList::Jobs});
        Register({DocumentType::Queue, "Queue", "queue", ".Q", 0xED34FC90});
        frame.ShowAsLastTime();
    }

    void Register(DocumentKind kind)
    {
        kind.create = [this, type = kind.type] { return std::make_unique<Note>(workspace, type); };
        kind.open = [this, type = kind.type](const std::string& path) {
            platform::ReadFile(path);
            return std::make_unique<Note>(workspace, type, path);
        };
        workspace.Register(std::move(kind));
    }

    Note& Open(const char* name, std::string_view content = "text")
    {
        return static_cast<Note&>(*workspace.Open(test::WriteScratch(name, content)));
    }

    std::string MenuTitles() const
    {
        QString titles;
        for (const QAction* title : frame.menuBar()->actions())
            titles += title->text();
        return titles.toStdString();
    }

    Station station;
    MainFrame frame{station};
    Workspace& workspace = frame.GetWorkspace();
};

TEST_F(FrameTest, TilingLeavesEveryListAUsefulHeightOnASmallScreen)
{
    Register({DocumentType::Viewer, "Viewer", "viewer", ".plt", 0});
    for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
        frame.showNormal();
        frame.resize(size);
        Open("job.job");
        Open("queue.Q");
        Open("drawing.plt");
        frame.GetWorkspace().Tile();
        QApplication::processEvents();
        const int height = workspace.viewport()->height();
        for (const DocumentWindow* document : workspace.Documents()) {
            const int shown = document->parentWidget()->height();
            if (document->Type() == DocumentType::Viewer)
                EXPECT_GE(shown, height / 4) << size.height();
            else
                EXPECT_GE(shown, 200) << size.height();
        }
        test::Snapshot(frame, QString("tiled-%1").arg(size.width()));
        workspace.CloseAllUnasked();
    }
}

TEST_F(FrameTest, DrawingsAreChosenInThePlainDialogWhenTheSettingsSaySo)
{
    const std::string folder = test::Scratch("drawings").string();
    test::WriteScratch("drawings/a.plt", "IN;");
    station.Values().Folders.Drawings = folder;
    for (const bool plain : {false, true}) {
        station.Values().Job.AddFilesOldWay = plain;
        bool listed = false;
        bool ownDialog = false;
        test::WhenModal([&](QWidget& window) {
            auto& dialog = dynamic_cast<QFileDialog&>(window);
            listed = dialog.viewMode() == QFileDialog::List;
            ownDialog = dialog.testOption(QFileDialog::DontUseNativeDialog);
            dialog.selectFile(QString::fromStdString(folder + "/a.plt"));
            static_cast<QDialog&>(dialog).accept();
        });
        EXPECT_THAT(DoPromptDrawingFiles(station, &frame), ElementsAre(folder + "/a.plt"));
        EXPECT_EQ(listed, plain);
        EXPECT_EQ(ownDialog, plain);
    }
}

TEST_F(FrameTest, BarsAndKeysServeTheActiveWindow)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    Note& first = Open("a.job");
    Note& second = Open("b.job");
    EXPECT_EQ(MenuTitles(), "&File&View&Note&Tools&Window&Help");
    EXPECT_EQ(frame.windowTitle(), "ShopFloor - b.job");
    QTest::qWait(0);
    test::Snapshot(frame, "frame");

    Click(frame, "button32883");
    QTest::mouseClick(&Child<QToolButton>(frame, "pane1"), Qt::LeftButton);
    EXPECT_EQ(second.edits, 2);
    QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(test::Slurp(second.Path()), "saved");

    workspace.Maximise(second);
    EXPECT_EQ(frame.windowTitle(), "ShopFloor - b.job");
    QTest::keyClick(&frame, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(workspace.Active(), &first);
    EXPECT_TRUE(workspace.Close(first));
    EXPECT_EQ(MenuTitles(), "&File&View&Tools&Window&Help");
    EXPECT_FALSE(workspace.Commands().Find(cmd::FileSave));
}

TEST_F(FrameTest, AFileOpensOnceAsTheKindItsMarkerNames)
{
    Note& job = Open("a.JOB");
    EXPECT_EQ(Open("misnamed.job", "\x90\xFC\x34\xED").Type(), DocumentType::Queue);
    EXPECT_EQ(workspace.Current(DocumentType::Job), &job);
    EXPECT_EQ(workspace.Open(job.Path()), &job);

    const std::string gone = test::Scratch("gone.job");
    station.Recent(RecentList::Jobs).Add(gone);
    EXPECT_THROW(workspace.OpenRecent(RecentList::Jobs, gone), platform::Error);
    EXPECT_THAT(station.Recent(RecentList::Jobs).Paths(), ElementsAre(job.Path()));
    EXPECT_EQ(Open("a.txt").Type(), DocumentType::Job) << "the job takes what has no kind";
}

TEST_F(FrameTest, NothingClosesWhileWorkRunsOrAChangeWouldBeLost)
{
    Note& changed = Open("a.job");
    Open("b.job");
    {
        const ArchiveProgress work(station.LongOperations(), ArchiveWork::Unpack);
        EXPECT_FALSE(workspace.Close(changed));
        EXPECT_FALSE(frame.close());
    }

    const test::RecordingSink boxes{Answer::Cancel, Answer::Yes, Answer::Ok, Answer::Yes};
    changed.edits = 1;
    changed.diskFull = true;
    EXPECT_FALSE(frame.close());
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(boxes.Texts().back(), "The disk is full.");
    EXPECT_EQ(workspace.Documents().size(), 2u);

    changed.diskFull = false;
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(test::Slurp(test::Scratch("a.job")), "saved");
    EXPECT_TRUE(station.LastPlacement());
}

TEST_F(FrameTest, TheLockKeepsTheSettingsClosed)
{
    const auto enter = [](QString password, QString confirmation = {}) {
        test::WhenModal([=](QWidget& dialog) {
            test::Type(Child<QLineEdit>(dialog, "password"), password);
            if (!confirmation.isEmpty())
                test::Type(Child<QLineEdit>(dialog, "confirmation"), confirmation);
            Click(dialog, "ok");
        });
    };
    platform::ui::CommandTable& commands = workspace.Commands();

    // A mistyped confirmation is told, and the dialog waits for it again.
    bool stayed = false;
    test::WhenModal([&stayed](QWidget& dialog) {
        test::Type(Child<QLineEdit>(dialog, "password"), "key");
        test::Type(Child<QLineEdit>(dialog, "confirmation"), "kay");
        test::WhenModal([](QWidget& box) { EXPECT_EQ(box.objectName(), "messageBox"); });
        Click(dialog, "ok");
        stayed = dialog.isVisible();
        Click(dialog, "cancel");
    });
    commands.Run(cmd::Lock);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(commands.IsEnabled(cmd::SettingsEditor));

    enter("key", "KEY");
    commands.Run(cmd::Lock);
    EXPECT_FALSE(commands.Run(cmd::SettingsEditor));

    enter("Key");
    commands.Run(cmd::Unlock);
    EXPECT_TRUE(commands.IsEnabled(cmd::SettingsEditor));
}

TEST_F(FrameTest, SwitchesAreStoredButInvertingIsForThisRunOnly)
{
    const std::pair<int, const char*> switches[] = {
        {cmd::ToggleUnattended, "GENERAL/SETTINGS/UNATTENDEDMODE"},
        {cmd::TogglePreprocess, "GENERAL/SETTINGS/PREPROCESSMODE"},
        {cmd::ToggleAutoPaperSize, "JOB/JOBDEFAULTS/AUTOPAPERSIZE"},
        {cmd::ToggleAutoRotate, "JOB/SETTINGS/ALLOWAUTOROTATE"},
        {cmd::ToggleIgnoreRcf, "JOB/SETTINGS/IGNOREJDX"},
        {cmd::ToggleInvert, "JOB/SETTINGS/INVERTIMAGE"}};
    for (const auto& [id, key] : switches) {
        const bool before = station.Tree().GetSettingBool(key);
        workspace.Commands().Run(id);
        EXPECT_NE(workspace.Commands().Action(id)->isChecked(), before) << key;
        EXPECT_EQ(station.Tree().GetSettingBool(key) == before, id == cmd::ToggleInvert) << key;
    }
    EXPECT_TRUE(platform::IsUnattended());
}

TEST(PrinterListMenu, ListsAQueueHeardFromAnotherStationForTheActiveWindowToPrintOn)
{
    test::WritePrivateLanLink();
    Station station({.lanLinkLibrary = LanLink::LibraryName});
    ASSERT_TRUE(station.Lan());
    MainFrame frame(station);
    Workspace& workspace = frame.GetWorkspace();

    ASSERT_TRUE(test::Announce(station, test::HeardStation(station, "Plans")));

    QMenu menu;
    const auto entry = [&]() -> QAction* {
        workspace.Commands().Fill(menu, DestinationItems(workspace));
        for (QAction* action : menu.actions()) {
            if (action->text() == "PLOTX-Plans")
                return action;
        }
        return nullptr;
    };
    ASSERT_TRUE(entry());
    EXPECT_FALSE(entry()->isEnabled()); // while no window prints on other stations

    int printed = 0;
    workspace.Commands().Add({.id = 36001, .text = "Station", .run = [&] { ++printed; }});
    QAction* line = entry();
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->isEnabled());
    line->trigger();
    EXPECT_EQ(printed, 1);
    EXPECT_FALSE(entry()->isChecked());

    // Once a print there arrived, the plain print goes to that queue, which is the checked output.
    PrintValues& print = station.Values().Print;
    records::StationRecord remembered = test::HeardStation(station, "plans");
    const auto stored = records::Encode(remembered);
    std::ranges::copy(stored, print.DefaultNetworkPrinter.begin());
    EXPECT_FALSE(entry()->isChecked()); // while another output is the checked one
    print.DefaultPrinter = static_cast<int>(records::Destination::LanStation);
    EXPECT_TRUE(entry()->isChecked());
    remembered.QueueName = "Other";
    std::ranges::copy(records::Encode(remembered), print.DefaultNetworkPrinter.begin());
    EXPECT_FALSE(entry()->isChecked());
}

TEST(PrinterListMenu, SaysWhenTwoStationsClaimOneNameAndKeepsTheFirst)
{
    test::WritePrivateLanLink();
    Station station({.lanLinkLibrary = LanLink::LibraryName});
    ASSERT_TRUE(station.Lan());
    MainFrame frame(station);
    Workspace& workspace = frame.GetWorkspace();
    ASSERT_TRUE(test::Announce(station, test::HeardStation(station, "Plans")));

    // A second station borrows the name from an address of its own, with no password.
    const auto other = platform::Ipv4::FromParts({127, 0, 0, 2});
    records::StationRecord borrowed = test::HeardStation(station, "Plans");
    platform::UdpSocket(other, 0, false)
        .SendTo(records::Encode(borrowed),
                {platform::Ipv4::Loopback(), static_cast<std::uint16_t>(test::PrivateLanPort())});
    for (int wait = 0; wait < 500 && station.Lan()->Rivals(1)[0] == 0; ++wait)
        QTest::qWait(10);

    QMenu menu;
    workspace.Commands().Fill(menu, DestinationItems(workspace));
    QStringList lines;
    for (QAction* action : menu.actions())
        lines << action->text();
    EXPECT_TRUE(lines.contains(
        "PLOTX-Plans (claimed by two stations; prints go to 127.0.0.1, not 127.0.0.2)"))
        << lines.join(" | ").toStdString();
    EXPECT_EQ(station.Lan()->Stations().at(0).Address, 0x0100007Fu); // the first keeps it
}

TEST(MainFrame, ASizeSavedOnALargerScreenFitsThisOne)
{
    Station station;
    station.SavePlacement({false, 0, 0, 5000, 4000});
    MainFrame frame{station};
    frame.ShowAsLastTime();
    const QSize room = frame.screen()->availableSize();
    EXPECT_LE(frame.width(), room.width());
    EXPECT_LE(frame.height(), room.height());
}

TEST(MainFrame, HoldsAWebPublisherForTheRunAndStartsWithoutOne)
{
    Station station;
    {
        MainFrame frame{station};
        EXPECT_TRUE(frame.WebPublisher());
        // Publishing as layered documents has a button of its own, without an arrow.
        const auto* publish = frame.findChild<QToolButton*>("button33125");
        ASSERT_TRUE(publish);
        EXPECT_EQ(publish->popupMode(), QToolButton::DelayedPopup);
        EXPECT_FALSE(publish->menu());
        EXPECT_TRUE(frame.findChild<QToolButton*>("button32883")->menu());
    }
    // A station whose registration names a library that is not there.
    platform::RegistryKey(platform::RegistryRoot::ClassesRoot,
                          "CLSID\\" + netpublish::CLSID_KzwNetPublish.ToBracedString() +
                              "\\InprocServer32")
        .WriteString("", test::Scratch("gone/libNoPublishing.so").string());
    MainFrame frame{station};
    EXPECT_FALSE(frame.WebPublisher());
    EXPECT_FALSE(frame.findChild<QToolButton*>("button33125"));
    EXPECT_TRUE(frame.isEnabled());
}

TEST(FrameTitle, ShowsAStatusButNoPrompt)
{
    EXPECT_EQ(FrameTitle("App", "a.job", "Printing 3 of 4"), "App - Printing 3 of 4");
    EXPECT_EQ(FrameTitle("App", {}, "For Help"), "App - For Help");
    EXPECT_EQ(FrameTitle("App", {}, "For Help, press F1"), "App");
    EXPECT_EQ(FrameTitle("App", {}, "  12.5 in"), "App");
}

TEST(CStatusAnimateCtrl, APrintingClipIsNotCutShort)
{
    CStatusAnimateCtrl animation;
    animation.PlayClip(Clip::Printing);
    animation.PlayClip(Clip::Polling);
    EXPECT_EQ(animation.CurrentClip(), Clip::Printing);
    EXPECT_TRUE(QTest::qWaitFor([&] { return animation.CurrentClip() == Clip::Idle; }, 60'000));
}

TEST(MissingFilePrompt, SkippingLastsForTheRunOrForGood)
{
    MissingFilePrompt prompt;
    std::string path = "C:\\XREF\\SITE.DWG";
    int asked = 0;
    for (const char* button : {"skipRun", "skipAll", "ok"}) {
        test::WhenModal([&asked, button](QWidget& dialog) {
            test::Snapshot(dialog, "missing_file");
            ++asked;
            Click(dialog, button);
        });
    }
    for (int run = 0; run < 3; ++run) {
        prompt.StartRun();
        EXPECT_EQ(prompt.Ask(nullptr, path), MissingFilePrompt::Outcome::Skip);
        EXPECT_EQ(prompt.Ask(nullptr, path), MissingFilePrompt::Outcome::Skip);
    }
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(MissingFilePrompt().Ask(nullptr, path), MissingFilePrompt::Outcome::Retry);
}

TEST(TransferMethodDialog, StoresNothingWithoutAProgram)
{
    TransferMethod method;
    test::WhenModal([&](QWidget& dialog) {
        test::Snapshot(dialog, "transfer_method");
        test::Type(Child<QLineEdit>(dialog, "name"), "FTP");
        test::WhenModal([](QWidget&) {});
        Click(dialog, "ok");
        EXPECT_EQ(method.Name, "");
        test::Type(Child<QWidget>(dialog, "program"), "ftp");
        Click(dialog, "ok");
    });
    ASSERT_TRUE(EditTransferMethod(nullptr, method));
    EXPECT_EQ(method.Name + method.Program, "FTPftp");
    EXPECT_TRUE(method.Compression);
}

} // namespace
} // namespace shopfloor::shell
