#include "../model_picture.h"
#include "controllerlink/job_codes.h"
#include "controllerlink/settings.h"
#include "peers/controller/controller_simulator.h"
#include "platform/ini_file.h"
#include "platform/module.h"
#include "platform/station.h"
#include "platform/ui/length_edit.h"
#include "plugins/sheets/entry_points.h"
#include "plugins/sheets/properties_sheet.h"
#include "records/printer_options.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/ui/windows.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTabWidget>
#include <gmock/gmock.h>

namespace plugins {
namespace {

using namespace controllerlink;
using test::Child;
using test::Click;
using testing::ElementsAre;

void ShowPage(QWidget& sheet, int page)
{
    Child<QTabWidget>(sheet, "pages").setCurrentIndex(page);
}

bool Checked(QWidget& sheet, const char* name)
{
    return Child<QAbstractButton>(sheet, name).isChecked();
}

std::vector<int> Codes(QWidget& sheet, const char* name = "delivery")
{
    const auto& list = Child<QComboBox>(sheet, name);
    std::vector<int> codes;
    for (int i = 0; i < list.count(); ++i)
        codes.push_back(list.itemData(i).toInt());
    return codes;
}

class ControllerSheet : public testing::Test {
protected:
    ControllerSheet()
    {
        options.Sets = 1;
        options.AvailableRollFitting = ExactSize;
        ControllerKey().WriteDword("JVXDelay", 0);
    }

    /// Without a status record, so that the sheet asks the controller.
    bool Accept(const std::function<void(QWidget&)>& drive, const char* configuration = "",
                const std::string& pictureFolder = platform::ProgramFolder())
    {
        test::WhenModal([&](QWidget& sheet) {
            drive(sheet);
            Click(sheet, "ok");
        });
        auto* show = platform::Module::Load("CTLRPROPS.DLL")
                         ->Find<ViewControllerProperties>("ViewProperties3");
        return show(nullptr, &options, nullptr, pictureFolder.c_str(), nullptr, configuration,
                    &deliveries);
    }

    test::RecordingSink boxes;
    records::PrinterOptions options;
    std::uint32_t deliveries = NoDefaultDeliveries;
};

TEST_F(ControllerSheet, TwoTraysAndNoFolder)
{
    const peers::ControllerSimulator controller(test::Scratch("jobs"),
                                                {.feeds = {{RollFeed, 1230},
                                                           {TrayFeed, 1233},
                                                           {TrayFeed, 1234},
                                                           {RollFeed, 1231, FilmMedia, 1311}},
                                                 .folder = false,
                                                 .stackerBins = 2,
                                                 .sorterBins = 1});
    platform::IniFile::Update("CtlrProps.ini",
                              [](auto& ini) { ini.SetInt("ZKPFoldConfig0", "ZKPFolding", 1); });
    options.WhichRoll = 12;
    ASSERT_TRUE(Accept([](QWidget& sheet) {
        EXPECT_TRUE(Checked(sheet, "feed4"));
        EXPECT_EQ(Child<QAbstractButton>(sheet, "feed4").text(), "Tray &2 - Bond - A4");
        EXPECT_FALSE(Child<QWidget>(sheet, "fitting0").isEnabled());
        EXPECT_FALSE(Child<QWidget>(sheet, "folding").isEnabled());
        EXPECT_THAT(Codes(sheet), ElementsAre(0, 2, 40, 41, 20));
        EXPECT_EQ(Child<QTabWidget>(sheet, "pages").count(), 2);
        test::Snapshot(sheet, "controller_paper");
    }));
    EXPECT_EQ(options.WhichRoll, 12);
    EXPECT_EQ(options.FolderOptions, 0);
    EXPECT_EQ(deliveries, NoDefaultDeliveries);

    for (const int notOffered : {13, 2}) {
        options.WhichRoll = notOffered;
        ASSERT_TRUE(Accept([](QWidget&) {}));
        EXPECT_EQ(options.WhichRoll, FeedByRule);
    }
    EXPECT_THAT(boxes.Texts(), testing::IsEmpty());
}

TEST_F(ControllerSheet, FinishingSwitchesRuleEachOtherAndTheDeliveries)
{
    const peers::ControllerSimulator controller(test::Scratch("jobs"));
    deliveries = 2 << 16 | 61;
    ASSERT_TRUE(Accept(
        [](QWidget& sheet) {
            ShowPage(sheet, 1);
            Click(sheet, "folding");
            EXPECT_THAT(Codes(sheet), ElementsAre(0, 3, 4, 60, 61));
            Click(sheet, "reinforce");
            Click(sheet, "punch");
            Click(sheet, "edgeOn");
            EXPECT_FALSE(Checked(sheet, "reinforce"));
            EXPECT_TRUE(Checked(sheet, "edgeOn"));
            Click(sheet, "firstFold");
            EXPECT_THAT(Codes(sheet), ElementsAre(1));
            Click(sheet, "firstFold");
            EXPECT_THAT(Codes(sheet), ElementsAre(4, 60, 61));
            Child<QComboBox>(sheet, "delivery").setCurrentIndex(1);
            Click(sheet, "cut2");
            test::Type(Child<QWidget>(sheet, "cutLength"), "5");
            Click(sheet, "leadingOn");
            test::Snapshot(sheet, "controller_finishing");
            test::Type(Child<QWidget>(sheet, "leading"), "1.25");

            ShowPage(sheet, 2);
            EXPECT_EQ(Child<QComboBox>(sheet, "foldedDelivery").currentData(), 61);
            Child<QComboBox>(sheet, "flatDelivery").setCurrentIndex(0);
        },
        "NIGHT"));

    EXPECT_EQ(options.FolderOptions, 1);
    EXPECT_EQ(options.Staple, PunchEdge);
    EXPECT_EQ(options.FoldBinding, 600);
    EXPECT_EQ(options.DepositDrawing, 60);
    EXPECT_EQ(options.ISO9000Origin, 1250);
    EXPECT_EQ(std::tuple(options.ISO9000YOffset, options.ISO9000XOffset, options.BinMethod),
              std::tuple(2, 10, 98));
    EXPECT_EQ(deliveries, 61u);
    EXPECT_THAT(platform::IniFile::Load("CtlrProps.ini").Sections(),
                ElementsAre("ZKPFoldConfig0_NIGHT"));
}

TEST_F(ControllerSheet, ASavedConfigurationIsSharedAndNamedByTheOptions)
{
    ControllerKey().WriteDword("FAKE_CTLRPROPS", 1);
    ASSERT_TRUE(Accept(
        [](QWidget& sheet) {
            ShowPage(sheet, 1);
            Child<QComboBox>(sheet, "configuration").setCurrentIndex(3);
            Click(sheet, "trailingOn");
            Click(sheet, "save");
        },
        "NIGHT"));
    EXPECT_EQ(options.BinNumber, 0);

    ASSERT_TRUE(Accept([](QWidget& sheet) {
        ShowPage(sheet, 1);
        EXPECT_FALSE(Checked(sheet, "trailingOn"));
        Child<QComboBox>(sheet, "configuration").setCurrentIndex(3);
        EXPECT_FALSE(Child<QWidget>(sheet, "save").isEnabled());
    }));
    EXPECT_EQ(options.BinNumber, 3);
    EXPECT_TRUE(options.AllLinesSolid);
    EXPECT_THAT(boxes.Texts(), testing::IsEmpty());
}

TEST_F(ControllerSheet, TheModelPictureHasTheTallWindowAndAMissingOneLeavesItBlank)
{
    const peers::ControllerSimulator controller(test::Scratch("jobs"));
    const std::string tall = test::WriteTallModelPicture("pictures/klv150.bmp");
    const std::string missing = test::Scratch("nowhere/klv150.bmp").string();
    for (const std::string& picture : {tall, missing}) {
        SCOPED_TRACE(picture);
        EXPECT_TRUE(Accept(
            [&](QWidget& sheet) {
                test::ExpectModelPicture(sheet, picture, TallModelPictureWindow);
            },
            "", std::filesystem::path(picture).parent_path().string()));
    }
}

TEST_F(ControllerSheet, WithoutAKnownPrinterItWarnsAndStaysUsable)
{
    StoreControllerPrinterSetting(TextSetting::Address, "localhost");
    EXPECT_TRUE(Accept([](QWidget&) {}));
    const peers::ControllerSimulator controller(test::Scratch("jobs"), {.printer = "KLV156"});
    EXPECT_TRUE(Accept([](QWidget&) {}));
    EXPECT_THAT(boxes.Numbers(), ElementsAre(60526, 63974));
    EXPECT_THAT(boxes.Texts()[0], testing::EndsWith(" LOCALHOST"));
}

} // namespace
} // namespace plugins
