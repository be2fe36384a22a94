#include "../model_picture.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/module.h"
#include "plugins/sheets/entry_points.h"
#include "plugins/sheets/output_page.h"
#include "plugins/sheets/properties_sheet.h"
#include "support/folders.h"
#include "support/ui/windows.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace plugins {
namespace {

namespace ui = platform::ui;
using records::OutputMode;
using records::PrinterOptions;
using test::Child;
using test::Click;
using Drive = std::function<void(QWidget&)>;

template <class Entry>
Entry* Find(const char* file, const char* name)
{
    return platform::Module::Load(file).value().Find<Entry>(name);
}

void Turn(QWidget& sheet, const QString& title)
{
    auto& tabs = Child<QTabWidget>(sheet, "pages");
    for (int page = 0; page < tabs.count(); ++page) {
        if (tabs.tabText(page) == title)
            return tabs.setCurrentIndex(page);
    }
    FAIL() << "no page " << title.toStdString();
}

QStringList Titles(QWidget& sheet)
{
    QStringList titles;
    for (auto& tabs = Child<QTabWidget>(sheet, "pages"); titles.size() < tabs.count();)
        titles << tabs.tabText(static_cast<int>(titles.size()));
    return titles;
}

void Enter(QWidget& sheet, const QString& name, const QString& text)
{
    auto& edit = Child<QAbstractSpinBox>(sheet, name);
    test::Type(edit, text);
    edit.interpretText();
}

bool Enabled(QWidget& sheet, const QString& name)
{
    return Child<QWidget>(sheet, name).isEnabled();
}

class OutputSheets : public testing::Test {
protected:
    OutputSheets()
    {
        options.Sets = 2;
        options.LptPort = 1;
        options.CalsOutResolution = 400;
        options.PrinterPort = "Switched_Off";
        options.MetricUnits = true;
        options.FoldMode = 2;
        before = options;
    }

    bool Raster(Drive drive, int mode = 0, ui::Form* extra = nullptr)
    {
        test::WhenModal(std::move(drive));
        return Find<ViewRasterProperties>("RasterProps.DLL", "ViewProperties")(
            nullptr, &options, mode, test::SourcePath("data/Q210.BMP").c_str(), extra);
    }

    bool Finishing(const char* file, Drive drive)
    {
        test::WhenModal(std::move(drive));
        return Find<ViewDeviceProperties>(file, "ViewQ250Properties")(
            nullptr, &options, device.data(), test::SourcePath("data/Q250.BMP").c_str(), nullptr);
    }

    void Report(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes)
    {
        for (const auto& [offset, value] : bytes)
            device[offset] = value;
    }

    PrinterOptions options;
    PrinterOptions before;
    std::array<std::uint8_t, 213> device{};
};

TEST_F(OutputSheets, EveryPlugInChangesOnlyTheFlagOnCancelAndTakesTheSetsOnOk)
{
    const auto withDevice = [&](const char* file, const char* name) {
        return [=, this] {
            return Find<ViewDeviceProperties>(file, name)(nullptr, &options, nullptr, "none",
                                                          nullptr);
        };
    };
    const auto plain = [&](const char* file, const char* name) {
        return [=, this] { return Find<ViewPlainProperties>(file, name)(nullptr, &options); };
    };
    const std::map<QString, std::function<bool()>> calls{
        {"qyv", withDevice("QYV.DLL", "ViewQ250Properties")},
        {"marjel", withDevice("MARJEL.DLL", "ViewQ250Properties")},
        {"hpgl", withDevice("HPGLOUT.DLL", "ViewProperties")},
        {"postscript", withDevice("VEXPAGE.DLL", "ViewProperties")},
        {"wuq", plain("WUQ.DLL", "ViewQ250Properties")},
        {"plotter", plain("XEROX.DLL", "View8845Properties")},
        {"network", [&] {
             return Find<ViewNetworkProperties>("KzwXes.DLL", "ViewXesProperties")(
                 nullptr, &options, nullptr, nullptr);
         }}};
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name.toStdString());
        options = before;
        options.Accepted = true;
        test::WhenModal([&name = name](QWidget& sheet) {
            Enter(sheet, "sets", "7");
            for (const QString& title : Titles(sheet)) {
                Turn(sheet, title);
                test::Snapshot(sheet, name + "_" + title);
            }
        });
        EXPECT_FALSE(call());
        EXPECT_EQ(options, before);

        test::WhenModal([](QWidget& sheet) {
            Enter(sheet, "sets", "7");
            Click(sheet, "ok");
        });
        EXPECT_TRUE(call());
        EXPECT_TRUE(options.Accepted);
        EXPECT_EQ(options.Sets, 7);
    }
}

TEST_F(OutputSheets, TheModelPictureFillsItsWindowAndAMissingOneLeavesItBlank)
{
    const std::string tall = test::WriteTallModelPicture("tall.bmp");
    for (const std::string& picture : {tall, test::Scratch("missing.bmp").string()}) {
        SCOPED_TRACE(picture);
        const auto ok = [&](QWidget& sheet) {
            test::ExpectModelPicture(sheet, picture, ModelPictureWindow);
            Click(sheet, "ok");
        };
        test::WhenModal(ok);
        EXPECT_TRUE(Find<ViewRasterProperties>("RasterProps.DLL", "ViewProperties")(
            nullptr, &options, 0, picture.c_str(), nullptr));
        test::WhenModal(ok);
        EXPECT_TRUE(Find<ViewDeviceProperties>("QYV.DLL", "ViewQ250Properties")(
            nullptr, &options, device.data(), picture.c_str(), nullptr));
    }
}

TEST_F(OutputSheets, ApplyThenCancelKeepsTheValuesAndOnlyShownPagesAreStored)
{
    int stored = 0;
    ui::Form extra("Banner");
    extra.Bind([] {}, [&] { ++stored; });
    options.CalsOutResolution = before.CalsOutResolution = 5000;
    EXPECT_FALSE(Raster(
        [&](QWidget& sheet) {
            Enter(sheet, "sets", "1000");
            Click(sheet, "apply");
            EXPECT_EQ(stored, 0);
            Turn(sheet, "Banner");
            extra.NoteChange();
            Click(sheet, "apply");
        },
        0, &extra));
    EXPECT_EQ(stored, 1);
    before.Sets = 1;
    before.Accepted = true;
    EXPECT_EQ(options, before);
}

TEST_F(OutputSheets, RasterSheetTakesResolutionFormatAndANewFolder)
{
    const std::string folder = test::Scratch("new/out");
    EXPECT_TRUE(Raster([&](QWidget& sheet) {
        Click(sheet, "mode2");
        EXPECT_FALSE(Enabled(sheet, "sets"));
        auto* line = Child<QWidget>(sheet, "folder").findChild<QLineEdit*>();
        // A folder on a drive that the station lacks is not offered to be made.
        test::Type(*line, R"(Q:\OUT)");
        QString told;
        test::WhenModal([&told](QWidget& box) {
            told = dynamic_cast<QMessageBox&>(box).text();
            dynamic_cast<QMessageBox&>(box).accept();
        });
        emit line->editingFinished();
        EXPECT_EQ(told, R"(Q:\OUT is on drive Q:, which this station does not have.)");

        test::Type(*line, ui::ToQt(folder));
        test::WhenModal([](QWidget& box) {
            dynamic_cast<QMessageBox&>(box).button(QMessageBox::Yes)->click();
        });
        emit line->editingFinished();
        test::Snapshot(sheet, "raster_output");

        Turn(sheet, "Resolution");
        Enter(sheet, "resolution", "250");
        for (const char* radio : {"usualResolution0", "usualResolution2"})
            EXPECT_FALSE(Child<QAbstractButton>(sheet, radio).isChecked());

        Turn(sheet, "Options");
        EXPECT_FALSE(Enabled(sheet, "poster"));
        Click(sheet, "tiled");
        test::Snapshot(sheet, "raster_options");
        Click(sheet, "ok");
    }));
    EXPECT_TRUE(platform::FolderExists(folder));
    before.Accepted = before.UseTiledTiff = true;
    before.CalsOutMode = OutputMode::File;
    before.CalsOutDirectory = folder;
    before.CalsOutResolution = 250;
    before.FileFormat = 1;
    EXPECT_EQ(options, before);
}

TEST_F(OutputSheets, KlvModeHasOnePageAndAlwaysWritesPlainFiles)
{
    options.WriteToQueue = options.UseJdxHeaders = true;
    EXPECT_TRUE(Raster(
        [](QWidget& sheet) {
            EXPECT_EQ(Titles(sheet).size(), 1);
            Click(sheet, "ok");
        },
        KlvRasterMode));
    before.Accepted = true;
    before.CalsOutMode = OutputMode::File;
    EXPECT_EQ(options, before);
}

TEST_F(OutputSheets, ThePrinterOfExactlyThatNameIsPreferredAndAnUnknownOneKept)
{
    for (const auto& [name, stored] :
         {std::pair{"hall", "Hall"}, {"Hall_", "Hall_2"}, {"Gone", "Gone"}}) {
        options.PrinterPort = name;
        OutputPage(options, {"Hall_2", "Hall"}).Store();
        EXPECT_EQ(options.PrinterPort, stored);
    }
}

TEST_F(OutputSheets, FinishingSheetOffersWhatThePlotterHasAndLimitsTheFold)
{
    Report({{11, 1}, {12, 10}, {13, 1}, {46, 1}, {47, 1}, {48, 1}, {52, 2}});
    EXPECT_TRUE(Finishing("QYV.DLL", [](QWidget& sheet) {
        EXPECT_EQ(Child<QAbstractButton>(sheet, "drawer0").text(), "Roll &1 [36\" vellum]");
        EXPECT_FALSE(Enabled(sheet, "drawer2"));
        EXPECT_FALSE(Enabled(sheet, "stamp"));
        EXPECT_TRUE(Enabled(sheet, "deposit1"));
        EXPECT_FALSE(Enabled(sheet, "deposit2") || Enabled(sheet, "bale0"));

        Turn(sheet, "Folder");
        Enter(sheet, "foldWidth", "250");
        EXPECT_EQ(Child<QAbstractSpinBox>(sheet, "foldWidth").text(), "230 mm");
        Enter(sheet, "foldHeight", "297");
        Click(sheet, "foldOption2");
        EXPECT_FALSE(Enabled(sheet, "foldOption3"));
        Child<QComboBox>(sheet, "preset").setCurrentIndex(2);
        Click(sheet, "savePreset");
        test::Snapshot(sheet, "finishing_folder");
        Click(sheet, "ok");
    }));
    before.Accepted = true;
    before.FoldMode = 0;
    before.SetFold({2, 0, 0, 314, 3622, 4678, 1});
    EXPECT_EQ(options, before);
    EXPECT_EQ(platform::IniFile::Load("Qyv.ini").GetInt("FOLDER3", "FoldWidth"), 3622);

    EXPECT_TRUE(Finishing("QYV.DLL", [](QWidget& sheet) {
        Turn(sheet, "Folder");
        EXPECT_EQ(Child<QComboBox>(sheet, "preset").currentIndex(), 2);
        Click(sheet, "binding");
        Click(sheet, "ok");
    }));
    EXPECT_EQ(options.Fold(), (records::FoldSettings{1, 0, 0, 0, 3622, 4678, 1}));
}

TEST_F(OutputSheets, TheEarlierPlotterHasTraysAndOnlyThePagesOfItsDevices)
{
    Report({{0, 2}, {1, 1}, {2, 1}, {3, 1}, {24, 2}, {25, 5}, {27, 6}, {81, 1}, {82, 1}, {92, 1}});
    options.UseSetMemory = true;
    EXPECT_TRUE(Finishing("MARJEL.DLL", [](QWidget& sheet) {
        EXPECT_EQ(Titles(sheet), QStringList({"Paper", "Collation", "Folder", "Delivery"}));
        EXPECT_EQ(Child<QAbstractButton>(sheet, "drawer0").text(), "Roll &1 (A0 Special bond)");
        EXPECT_EQ(Child<QAbstractButton>(sheet, "drawer1").text(), "Tray &1 (A4 Film)");
        EXPECT_FALSE(Enabled(sheet, "drawer2"));
        Click(sheet, "ok");
    }));
    EXPECT_FALSE(options.UseSetMemory);
    EXPECT_EQ(options.FoldMode, -1);
}

} // namespace
} // namespace plugins
