#include "shopfloor/input/ui/processing_sheet.h"

#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "rzm/container/rzm_document.h"
#include "rzm/library/make_document.h"
#include "shopfloor/input/cad/dwg_libraries.h"
#include "shopfloor/input/cad/scale_fraction.h"
#include "shopfloor/input/input_processor.h"
#include "shopfloor/input/ui/compression_dialog.h"
#include "shopfloor/jobs/ui/file_associations.h"
#include "shopfloor/settings/profile.h"
#include "shopfloor/shell/station.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/shell.h"
#include "support/ui/windows.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <gmock/gmock.h>

#include <filesystem>
#include <list>

namespace shopfloor {
namespace {

namespace fs = std::filesystem;
using records::FileFormat;
using records::Image;

QString TypedText(const QWidget& page, const char* name)
{
    return test::Child<platform::ui::NumberEdit>(page, name).Line()->text();
}

void TypeNumber(const QWidget& page, const char* name, const QString& text)
{
    QLineEdit* line = test::Child<platform::ui::NumberEdit>(page, name).Line();
    line->setText(text);
    emit line->textEdited(text);
}

class ProcessingSheet : public testing::Test {
protected:
    ProcessingSheet()
    {
        const fs::path folder = fs::path(platform::ProgramFolder()) / "converters";
        fs::create_directories(folder);
        fs::copy_file(FAKES_FOLDER "/libFakeDwgToJuv.so", folder / "libDWGtoJUV.so");
        station.Input().Dwg().LoadDwgConverterLibrary();
    }

    Image& Add(const std::string& name, const std::string& content)
    {
        Image& drawing = drawings.emplace_back();
        drawing.FileName = test::WriteScratch(name, content).string();
        station.Input().DetectImageFile(drawing);
        return drawing;
    }

    SheetDrawings All()
    {
        SheetDrawings walk;
        for (Image& drawing : drawings)
            walk.drawings.push_back(&drawing);
        return walk;
    }

    QString PageTitle(CTarnixPropertySheet& sheet, int index)
    {
        return sheet.Page(index) ? sheet.Page(index)->windowTitle() : QString();
    }

    shell::Station station;
    std::list<Image> drawings;
    records::TarnixPlotSettings cad;
};

std::string Cad()
{
    return "AC1015" + std::string(100, ' ');
}

std::string Calcomp()
{
    std::string records;
    for (int i = 0; i < 3; ++i)
        records += "\x02 12\r\n\b";
    return std::string(100, '.') + records;
}

std::string Hpgl()
{
    return "IN;SP1;PU0,0;PD4064,0,4064,1016,0,1016,0,0;PU;" + std::string(80, ' ') + "SP0;";
}

TEST_F(ProcessingSheet, ShowsThePagesOfEachFormatAndKeepsWhatSteppingCommitted)
{
    Image& plan = Add("plan.dwg", Cad());
    Add("notes.txt", "A note to the shop\n");
    Image& first = Add("first.cmp", Calcomp());
    Image& second = Add("second.cmp", Calcomp());
    Image& frame = Add("frame.plt", Hpgl());
    fs::copy_file(fs::path(platform::ProgramFolder()) / "samples/elevation_scan.tif",
                  test::Scratch("scan.tif"));
    Image& scan = Add("scan.tif", platform::ReadTextFile(test::Scratch("scan.tif").string()));
    ASSERT_EQ(first.FileFormat, FileFormat::CalComp);
    ASSERT_TRUE(records::IsTiff(scan.FileFormat));

    CTarnixPropertySheet sheet(station.Config(), station.Input(), plan, cad, All());
    test::Snapshot(sheet, "processing_cad");
    ASSERT_EQ(sheet.PageCount(), 4);
    EXPECT_EQ(sheet.CurrentPage(), 1);
    EXPECT_EQ(test::Child<QLabel>(sheet, "fact0").text(), "plan.dwg");
    EXPECT_EQ(test::Child<QListWidget>(sheet, "fonts").count(), 1);
    EXPECT_EQ(test::Child<QComboBox>(sheet, "view").count(), 2);
    EXPECT_FALSE(test::Child<QLabel>(sheet, "preview").pixmap().isNull());
    TypeNumber(sheet, "scale", "1.25");
    TypeNumber(sheet, "numerator", "48");

    sheet.GoNext();
    EXPECT_EQ(plan.ProcessingSettings.Cad().Scale, 125);
    EXPECT_EQ(plan.ProcessingSettings.Cad().ScaleNumerator, 4800);
    ASSERT_EQ(sheet.PageCount(), 2);
    EXPECT_EQ(sheet.CurrentPage(), 1);
    EXPECT_EQ(PageTitle(sheet, 1), "Text");
    test::Snapshot(sheet, "processing_text");

    sheet.GoNext();
    EXPECT_EQ(PageTitle(sheet, 1), "CalComp");
    test::Snapshot(sheet, "processing_calcomp");
    TypeNumber(sheet, "resolution", "1000");
    sheet.GoNext();
    EXPECT_EQ(first.DecoderState.Get<CalcompOptions>()->Resolution, 1000);
    EXPECT_EQ(station.Values().Input.CalcompResolution, 1000);
    TypeNumber(sheet, "resolution", "20000");
    sheet.GoPrevious();
    EXPECT_EQ(second.DecoderState.Get<CalcompOptions>()->Resolution, 20000);
    EXPECT_EQ(TypedText(sheet, "resolution"), "1000");

    sheet.GoNext(2);
    EXPECT_EQ(PageTitle(sheet, 1), "HP-GL");
    const auto usual = [&] {
        for (int index = 0; index < 3; ++index) {
            const QString name = QString("resolutionChoice%1").arg(index);
            if (test::Child<QAbstractButton>(*sheet.Page(1), name).isChecked())
                return index;
        }
        return -1;
    };
    test::Click(sheet, "resolutionChoice2");
    EXPECT_EQ(TypedText(sheet, "resolution"), "400");
    TypeNumber(sheet, "resolution", "1016");
    EXPECT_EQ(usual(), 1) << "the buttons follow what is typed";
    TypeNumber(sheet, "resolution", "0");
    EXPECT_EQ(usual(), -1);
    sheet.GoNext(10);
    EXPECT_EQ(frame.DecoderState.Get<HpglOptions>()->Resolution, 1016) << "0 is not taken";
    EXPECT_EQ(station.Values().Input.HpglResolution, 1016);
    EXPECT_EQ(&sheet.Current(), &scan);
    EXPECT_EQ(PageTitle(sheet, 1), "Raster");
    EXPECT_FALSE(test::Child<QLabel>(sheet, "imageWidth").text().isEmpty());
    test::Snapshot(sheet, "processing_raster");
}

TEST_F(ProcessingSheet, ScaleButtonsFollowTheScaleAndADrawingWithoutViewsPlotsItsExtents)
{
    const std::tuple<int, const char*> cases[] = {{48, "scale1122"}, {1, "scale1120"}, {47, ""}};
    for (const auto& [scale, button] : cases) {
        Image& drawing = Add("plan.dwg", Cad());
        records::CadProcessing choices;
        choices.Scale = scale;
        drawing.ProcessingSettings.Set(choices);
        CTarnixPropertySheet sheet(station.Config(), station.Input(), drawing, cad, {});
        QWidget& page = *sheet.Page(1);
        for (QAbstractButton* each : page.findChildren<QAbstractButton*>()) {
            if (each->objectName().startsWith("scale1")) {
                EXPECT_EQ(each->isChecked(), each->objectName() == button) << scale;
            }
        }
        EXPECT_EQ(drawing.ProcessingSettings.Cad().ScaleNumerator, 1) << "0 is read as 1";
    }

    Image& flat = Add("flat.dwg", Cad());
    records::CadProcessing view;
    view.PlotBy = records::PlotArea::NamedView;
    view.ViewName = "North";
    flat.ProcessingSettings.Set(view);
    CTarnixPropertySheet sheet(station.Config(), station.Input(), flat, cad, {});
    EXPECT_EQ(flat.ProcessingSettings.Cad().PlotBy, records::PlotArea::Extents);
    EXPECT_FALSE(test::Child<QAbstractButton>(sheet, "plotArea3").isEnabled());
    EXPECT_TRUE(test::Child<QAbstractButton>(sheet, "plotArea0").isChecked());
}

TEST_F(ProcessingSheet, ScaleButtonsTakeTheLabelsOfTheirModeAndTheUnitsExplainThemselves)
{
    Image& drawing = Add("plan.dwg", Cad());
    CTarnixPropertySheet sheet(station.Config(), station.Input(), drawing, cad, {});
    QWidget& page = *sheet.Page(1);
    const auto labels = [&] {
        return test::Child<QAbstractButton>(page, "scale1120").text() + " " +
               test::Child<QAbstractButton>(page, "scale1124").text();
    };
    EXPECT_EQ(labels(), "Full size 50%");
    test::Child<QAbstractButton>(page, "labelMode1").click();
    EXPECT_EQ(labels(), "1=1 6=12");
    test::Child<QAbstractButton>(page, "labelMode0").click();
    EXPECT_EQ(labels(), "Full size 50%");
    EXPECT_EQ(test::Child<QAbstractButton>(page, "metric").toolTip(),
              "Read the drawing's units as millimetres rather than inches");
}

TEST_F(ProcessingSheet, TextSettingsAreFoundAgainAfterARestart)
{
    Image& notes = Add("notes.txt", "A note\n");
    const records::ProcessingSettings before = notes.ProcessingSettings;
    test::WhenModal([](QWidget& sheet) {
        test::Child<QSpinBox>(sheet, "fontSize").setValue(24);
        test::Child<QSpinBox>(sheet, "baselineRotation").stepBy(-1);
        test::Click(sheet, "cancel");
    });
    records::ProcessingSettings packed;
    EXPECT_EQ(
        CTarnixPropertySheet::RunForImage(station.Config(), station.Input(), notes, cad, packed),
        SheetCancelled);
    EXPECT_EQ(packed, before);

    test::WhenModal([](QWidget& sheet) {
        test::Snapshot(sheet, "processing_text_page");
        test::Child<QSpinBox>(sheet, "fontSize").setValue(24);
        test::Child<QSpinBox>(sheet, "baselineRotation").stepBy(-1);
        test::Click(sheet, "ok");
    });
    EXPECT_EQ(
        CTarnixPropertySheet::RunForImage(station.Config(), station.Input(), notes, cad, packed),
        SheetAccepted);
    EXPECT_EQ(packed.Text().FontSize, 24);
    EXPECT_EQ(packed.Text().BaselineRotation, 359);
    station.Config().Save();

    const std::string file = platform::JoinPath(platform::WindowsFolder(), "job.xml");
    EXPECT_NE(test::Shell(
                  "xmllint --xpath '//*[translate(name(),\"ascii\",\"ASCII\")=\"ASCII\"]' " + file)
                  .find("24"),
              std::string::npos);
    EXPECT_EQ(Configuration::Start().Values.Input.Ascii.FontSize, 24);
}

TEST_F(ProcessingSheet, ConvertingAgainWithoutTheOriginalKeepsTheVectorCode)
{
    Image& frame = Add("frame.plt", Hpgl());
    frame.Visible = true;
    Image* converted = &frame;
    ASSERT_TRUE(station.Input().ConvertImage(converted).ready);
    ASSERT_EQ(frame.FileFormat, FileFormat::VectorCode);
    const std::string vectorCode = frame.FileName;
    frame.Close();
    fs::remove(test::Scratch("frame.plt"));
    station.Values().Input.JuvCompression = 35;

    const test::RecordingSink boxes;
    test::WhenModal([](QWidget& dialog) {
        test::Snapshot(dialog, "compression");
        EXPECT_EQ(test::Child<QSlider>(dialog, "level").value(), 13);
        test::Child<QAbstractButton>(dialog, "convertAgain").click();
        test::Click(dialog, "ok");
    });
    CJuvCompressionDialog dialog(station.Config(), station.Input(), frame);
    EXPECT_TRUE(dialog.Run());
    EXPECT_EQ(frame.FileName, vectorCode);
    EXPECT_EQ(frame.FileFormat, FileFormat::VectorCode);
    EXPECT_EQ(boxes.Numbers(), std::vector<std::uint32_t>{60148});
    EXPECT_EQ(Configuration::Start().Values.Input.JuvCompression, 30);
}

TEST_F(ProcessingSheet, TheCompressionDialogOfAMissingDrawingLeavesItsRecordAlone)
{
    Image& frame = Add("frame.plt", Hpgl());
    frame.Visible = true;
    Image* converted = &frame;
    ASSERT_TRUE(station.Input().ConvertImage(converted).ready);
    frame.Close();
    fs::remove(frame.FileName);
    ASSERT_EQ(frame.FileFormat, FileFormat::VectorCode);

    test::WhenModal([](QWidget& dialog) { test::Click(dialog, "cancel"); });
    CJuvCompressionDialog dialog(station.Config(), station.Input(), frame);
    EXPECT_FALSE(dialog.Run());
    EXPECT_EQ(frame.FileFormat, FileFormat::VectorCode);
}

TEST_F(ProcessingSheet, ALayeredDocumentShowsItsTextsAndThumbnail)
{
    const std::string container = test::Scratch("plan.rzm").string();
    const std::string scan = test::Scratch("scan.tif").string();
    fs::copy_file(fs::path(platform::ProgramFolder()) / "samples/elevation_scan.tif", scan);
    ASSERT_TRUE(rzm::MakeRZM(container, scan, "", "", 0, false));
    {
        CRZM document(container.c_str(), "", 1);
        ASSERT_EQ(document.SetDirProject("Riverside"), 1);
        ASSERT_EQ(document.SetDirSheet("A-101"), 1);
        ASSERT_EQ(document.Close(), 1);
    }
    Image& plan = drawings.emplace_back();
    plan.FileName = container;
    station.Input().DetectImageFile(plan);
    ASSERT_EQ(plan.FileFormat, FileFormat::Rzm);

    CTarnixPropertySheet sheet(station.Config(), station.Input(), plan, cad, {});
    ASSERT_EQ(sheet.PageCount(), 2);
    EXPECT_EQ(PageTitle(sheet, 1), "Document Information");
    EXPECT_EQ(test::Child<QLabel>(sheet, "project").text(), "Riverside");
    EXPECT_EQ(test::Child<QLabel>(sheet, "sheet").text(), "A-101");
    EXPECT_TRUE(test::Child<QLabel>(sheet, "client").text().isEmpty());
    sheet.ShowPage(0);
    test::Snapshot(sheet, "processing_document");
    EXPECT_FALSE(test::Child<QLabel>(sheet, "preview").pixmap().isNull()) << "the thumbnail";
}

TEST_F(ProcessingSheet, OpenWithRewritesTheEntryOfAKnownType)
{
    platform::IniFile::Update(ProgramProfile, [](platform::IniFile& profile) {
        for (const char* type : {"*.abc", "*.def", "*.ghi", "*.xyz"}) {
            const int number = static_cast<int>(profile.Entries("FileAssociation").size()) / 2 + 1;
            profile.SetString("FileAssociation", fmt::format("Type{}", number), type);
            profile.SetString("FileAssociation", fmt::format("Association{}", number), "/bin/old");
        }
    });
    Image& notes = Add("notes.xyz", "Some words\n");
    EXPECT_EQ(jobs::Associate(notes.FileName, "/usr/bin/true"), 3);
    const auto profile = platform::IniFile::Load(ProgramProfile);
    EXPECT_EQ(profile.GetString("FileAssociation", "Type4"), "*.xyz");
    EXPECT_EQ(profile.GetString("FileAssociation", "Association4"), "/usr/bin/true");
    EXPECT_FALSE(profile.Find("FileAssociation", "Type5").has_value());

    std::optional<CTarnixPropertySheet> sheet;
    {
        // The program's icon comes from its desktop entry.
        const test::DesktopEntry entry("/usr/bin/true", Qt::darkGreen);
        sheet.emplace(station.Config(), station.Input(), notes, cad, SheetDrawings{});
    }
    test::Snapshot(*sheet, "processing_other");
    EXPECT_EQ(test::Child<QLabel>(*sheet, "icon").pixmap().toImage().pixelColor(8, 8),
              QColor(Qt::darkGreen));
    EXPECT_EQ(jobs::AssociatedProgram(notes.FileName), "/usr/bin/true");
    EXPECT_THAT(test::Child<QLabel>(*sheet, "program").text().toStdString(),
                testing::HasSubstr("true"));
}

TEST(CompressionLevel, HasAPlaceOnTheSlider)
{
    const std::pair<int, int> positions[] = {{10, 10},  {11, 10},  {12, 20},
                                             {20, 100}, {25, 100}, {0, 0}};
    for (const auto& [position, level] : positions)
        EXPECT_EQ(CompressionLevel(position), level) << position;
    EXPECT_EQ(CompressionPosition(35), 13);
    EXPECT_EQ(CompressionLevel(CompressionPosition(35)), 30);
    EXPECT_EQ(CompressionPosition(250), 20);
}

} // namespace
} // namespace shopfloor
