#include "../control_host.h"
#include "controls/drawingpane/image_object.h"
#include "controls/drawingpane/pane_members.h"
#include "controls/drawingpane/ui/drawing_pane_ctrl.h"
#include "controls/hosting/ui/dispatch_call.h"
#include "controls/hosting/ui/hosted_control.h"
#include "platform/bytes.h"
#include "platform/class_table.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "plotengine/drawing_exports.h"
#include "plugins/converter/converter.h"
#include "records/image.h"
#include "records/label_info.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/shell.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>

SHOPFLOOR_EXPORT std::int32_t RegisterPaneImage(records::Image* drawing);
SHOPFLOOR_EXPORT int WithdrawPaneImage(std::int32_t handle);

namespace controls::drawingpane {
namespace {

using platform::Variant;

/// A one-bit drawing of 400 by 200 dots at 400 dpi that looks different turned or mirrored: a
/// bar at the left, a disc at the top right and a square at the bottom right.
std::filesystem::path WriteSample()
{
    test::Shell("convert -size 400x200 xc:white -fill black -draw 'rectangle 20,20 110,180' "
                "-draw 'circle 300,60 300,20' -draw 'rectangle 300,140 380,190' -monochrome "
                "-density 400 -units PixelsPerInch -compress Group4 sample.tif");
    return test::Scratch("sample.tif");
}

/// A host of the control that looks at what its screen shows.
class DrawingPaneHost : public test::ControlHost<CDrawingPaneCtrl> {
protected:
    DrawingPaneHost() : ControlHost(ProgId, Members(), {1000, 700}) {}

    /// The viewer's window, which the drawing is painted in.
    QWidget* Screen() const
    {
        return control_->findChild<QAbstractScrollArea*>("drawingPaneView")->viewport();
    }

    /// The paper as the screen shows it, in greys.
    QImage PaperOnScreen()
    {
        QWidget* screen = Screen();
        screen->repaint();
        const QRect paper = control_->PaperInWindow() & screen->rect();
        return screen->grab().toImage().copy(paper).convertToFormat(QImage::Format_Grayscale8);
    }

    /// The share of pixels of the paper on screen that differ clearly from what ImageMagick makes
    /// of the sample with `operations`, scaled to the same size.
    double Difference(const std::filesystem::path& sample, const std::string& operations)
    {
        const QImage shown = PaperOnScreen();
        EXPECT_TRUE(shown.save(QString::fromStdString(test::Scratch("shown.png").string())));
        test::Shell(fmt::format("convert {} {} -resize {}x{}! -colorspace Gray expected.png",
                                sample.string(), operations, shown.width(), shown.height()));
        const long differing =
            test::DifferingPixels(test::Scratch("shown.png"), test::Scratch("expected.png"));
        return double(differing) / (shown.width() * shown.height());
    }
};

TEST_F(DrawingPaneHost, WithoutADrawingGettersGiveTheirEmptyValuesAndSettersDoNothing)
{
    platform::Ptr<IHostedControl> page;
    ASSERT_EQ(platform::CreateInstance(PropertyPageProgId, page), platform::S_OK);
    EXPECT_EQ(page->Control()->windowTitle(), "General");

    EXPECT_EQ(GetNumber("Mirror"), 0);
    EXPECT_EQ(GetNumber("BorderSize"), -1);
    EXPECT_EQ(GetNumber("Rotation"), -1);
    EXPECT_EQ(GetNumber("RulerUnits"), 0);
    EXPECT_EQ(GetNumber("Alignment"), -1);
    Put("Rotation", 3);
    EXPECT_EQ(GetNumber("Rotation"), -1);
    Put("BorderSize", 7);
    EXPECT_EQ(GetNumber("BorderSize"), -1);
    EXPECT_EQ(Number("GetPaperSize", {0, 0}), 0);
    EXPECT_EQ(Number("SetPaperSize", {100, 100}), 0);
    EXPECT_EQ(Number("AddOverlay", {WriteSample().string()}), 0);
}

TEST_F(DrawingPaneHost, PropertiesStoreTheirRules)
{
    ASSERT_EQ(Number("ViewFile", {WriteSample().string(), 1}), 1);
    EXPECT_EQ(GetNumber("Alignment"), 1); // no alignment and no offset

    ASSERT_EQ(Number("SetDrawingOffset", {30, 40}), 1);
    Put("Alignment", 0);
    Call("GetDrawingOffset", {0, 0});
    EXPECT_EQ(last_[0].GetIf<std::int32_t>() ? *last_[0].GetIf<std::int32_t>() : -1, 30);
    Put("Alignment", 1);
    Call("GetDrawingOffset", {0, 0});
    EXPECT_EQ(*last_[0].GetIf<std::int32_t>(), 0);
    EXPECT_EQ(*last_[1].GetIf<std::int32_t>(), 0);
    Put("Alignment", 9);
    EXPECT_EQ(control_->CurrentImage()->Alignment, records::Alignment(36));
    Put("Alignment", 12);
    EXPECT_EQ(GetNumber("Alignment"), 9);

    const struct {
        int put;
        int read;
    } rotations[] = {{3, 3}, {1, 1}, {2, 2}, {5, 0}, {-1, 0}};
    for (const auto& rotation : rotations) {
        Put("Rotation", rotation.put);
        EXPECT_EQ(GetNumber("Rotation"), rotation.read) << rotation.put;
    }

    Put("RulerUnits", 2);
    for (const int ignored : {0, 5})
        Put("RulerUnits", ignored);
    EXPECT_EQ(GetNumber("RulerUnits"), 2);

    Put("Mirror", true);
    EXPECT_EQ(GetNumber("Mirror"), 1);
    Put("BorderSize", 7);
    EXPECT_EQ(GetNumber("BorderSize"), 7);
    for (const char* setting : {"BorderRemoval", "NegativePaper"}) {
        for (const bool on : {false, true}) {
            Put(setting, on);
            EXPECT_EQ(GetNumber(setting), on) << setting;
        }
    }
    EXPECT_TRUE(control_->IsModified());
}

TEST_F(DrawingPaneHost, ALabelKeepsThePlaceThatItsFileGivesIt)
{
    records::LABEL_INFO label = records::DefaultTextSheet();
    label.OwnSettings = true;
    label.Position = 2; // top right
    label.Text = "Approved";
    platform::ByteWriter file;
    file.U32(records::LABEL_INFO::FileMagic).Put(records::Encode(label));
    const std::vector<std::uint8_t> bytes = file.Release();
    test::WriteScratch("approved.lbl", std::string(bytes.begin(), bytes.end()));

    ASSERT_EQ(Number("ViewFile", {test::Scratch("approved.lbl").string(), 1}), 1);
    ASSERT_EQ(control_->CurrentImage()->FileFormat, records::FileFormat::Label);
    EXPECT_EQ(control_->CurrentImage()->Alignment, records::Alignment::TopRight);
    EXPECT_EQ(GetNumber("Alignment"), 9);
}

TEST_F(DrawingPaneHost, WhatIsNoDrawingIsNotShown)
{
    test::WriteScratch("empty.plt", "");
    test::WriteScratch("unknown.dat", std::string(600, 'q'));
    // A TIFF whose header promises more than the file holds.
    const std::string whole = test::Slurp(WriteSample());
    test::WriteScratch("cut.tif", whole.substr(0, 12));
    for (const char* name : {"empty.plt", "unknown.dat", "cut.tif", "missing.tif"}) {
        EXPECT_EQ(Number("ViewFile", {test::Scratch(name).string(), 1}), 0) << name;
        EXPECT_EQ(control_->CurrentImage(), nullptr) << name;
    }
    ASSERT_EQ(Number("ViewFile", {WriteSample().string(), 1}), 1);
    for (const char* name : {"empty.plt", "unknown.dat", "cut.tif"})
        EXPECT_EQ(Number("AddOverlay", {test::Scratch(name).string()}), 0) << name;
    EXPECT_TRUE(control_->CurrentImage()->Members().empty());
}

TEST_F(DrawingPaneHost, OverlaysHangUnderTheFirstDrawing)
{
    const std::string sample = WriteSample().string();
    ASSERT_EQ(Number("ViewFile", {sample, 1}), 1);
    records::Image* first = control_->CurrentImage();
    ASSERT_EQ(Number("AddOverlay", {sample}), 1);
    ASSERT_EQ(Number("AddOverlay", {sample}), 1);
    EXPECT_EQ(first->Members().size(), 2u);
    for (const auto& overlay : first->Members())
        EXPECT_EQ(overlay->MemberKind, 1);
    EXPECT_EQ(first->MemberKind, 0);
    EXPECT_EQ(control_->CurrentImage(), first->Members().back().get());
    EXPECT_EQ(control_->CurrentImage()->PaperWidth, first->PaperWidth);
    EXPECT_FALSE(PaperOnScreen().isNull());
}

TEST_F(DrawingPaneHost, EachDrawingCarriesItsRasterSwitchAndTheViewDefaults)
{
    const std::string sample = WriteSample().string();
    ASSERT_EQ(Number("ViewFile", {sample, 1}), 1);
    records::Image* drawing = control_->CurrentImage();
    // Raster display and printable; a CAD drawing from its saved extents, one to one.
    const std::vector<std::uint8_t> stored = records::Encode(drawing->Stored());
    const std::pair<std::size_t, int> bytes[] = {{138, 1}, {140, 1}, {152, 0}, {153, 0}, {154, 16},
                                                 {155, 0}, {156, 1}, {157, 0}, {158, 1}, {159, 0}};
    for (const auto& [offset, value] : bytes)
        EXPECT_EQ(stored[offset], value) << offset;

    // The raster switch and the screened-lines switch (byte 141) exclude each other.
    drawing->ScreenedLines = true;
    Put("Raster", false);
    EXPECT_FALSE(drawing->Rasterise);
    EXPECT_FALSE(drawing->ScreenedLines);
    EXPECT_EQ(GetNumber("Raster"), 0);
    ASSERT_EQ(Number("AddOverlay", {sample}), 1);
    EXPECT_EQ(GetNumber("Raster"), 1);
    EXPECT_FALSE(drawing->Rasterise);
    Call("ResetView");
    EXPECT_TRUE(drawing->Rasterise);
}

/// The pixels of the paper on screen that are clearly coloured, not grey.
int ColouredPixels(const QImage& shown)
{
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            count += std::max({r, g, b}) - std::min({r, g, b}) > 40;
        }
    return count;
}

TEST_F(DrawingPaneHost, AnOverlayTakesTheOverlayColoursOnlyWhenItsColourModeAsksForThem)
{
    const std::string sample = WriteSample().string();
    test::Shell("convert -size 400x200 xc:white -fill black -draw 'rectangle 60,40 360,160' "
                "-monochrome -density 400 -units PixelsPerInch -compress Group4 over.tif");
    const std::string over = test::Scratch("over.tif").string();
    const auto colouredOnScreen = [this] {
        QWidget* screen = Screen();
        screen->repaint();
        return ColouredPixels(screen->grab().toImage().copy(control_->PaperInWindow()));
    };

    // One that the control adds keeps the colour mode of its file: grey, like the drawing.
    ASSERT_EQ(Number("ViewFile", {sample, 1}), 1);
    ASSERT_EQ(Number("SetPaperSize", {800, 400}), 1);
    ASSERT_EQ(Number("AddOverlay", {over}), 1);
    Call("FitPage");
    EXPECT_EQ(control_->CurrentImage()->OverlayType, 0);
    EXPECT_EQ(colouredOnScreen(), 0);

    // A host's overlay of colour mode 1 shows in the overlay colours; one that is not to be
    // printed does not show.
    for (const bool printed : {true, false}) {
        auto drawing = std::make_unique<records::Image>();
        auto overlay = std::make_unique<records::Image>();
        std::string error;
        for (auto& [image, file] :
             {std::pair{drawing.get(), sample}, std::pair{overlay.get(), over}}) {
            image->FileName = file;
            ASSERT_EQ(plotengine::DetectFileStart(image, error), 0u) << error;
            ASSERT_EQ(plotengine::FileFormatStart(image, error), 0u) << error;
            image->PaperWidth = 800;
            image->PaperHeight = 400;
            image->PaperHorzDPI = image->PaperVertDPI = 400;
            image->Visible = true;
        }
        overlay->OverlayType = 1;
        overlay->Visible = printed;
        drawing->AddMember(std::move(overlay));
        const std::int32_t handle = RegisterPaneImage(drawing.get());
        ASSERT_EQ(Number("ViewPImage", {handle, 1}), 1);
        if (printed)
            EXPECT_GT(colouredOnScreen(), 1000);
        else
            EXPECT_EQ(colouredOnScreen(), 0);
        EXPECT_EQ(Number("Close"), 1);
        EXPECT_EQ(WithdrawPaneImage(handle), 1);
    }
}

TEST_F(DrawingPaneHost, OnlyADrawingThatTheHostRegisteredIsShown)
{
    auto drawing = std::make_unique<records::Image>();
    drawing->FileName = WriteSample().string();
    std::string error;
    ASSERT_EQ(plotengine::DetectFileStart(drawing.get(), error), 0u) << error;
    ASSERT_EQ(plotengine::FileFormatStart(drawing.get(), error), 0u) << error;
    drawing->PaperWidth = drawing->PaperHeight = 4000;
    drawing->PaperHorzDPI = drawing->PaperVertDPI = 400;

    const auto address = std::int32_t(reinterpret_cast<std::intptr_t>(drawing.get()));
    for (const std::int32_t number : {0, 1, -1, 0x1000, address})
        EXPECT_EQ(Number("ViewPImage", {number, 1}), 0) << number;
    EXPECT_EQ(control_->CurrentImage(), nullptr);

    const std::int32_t handle = RegisterPaneImage(drawing.get());
    ASSERT_EQ(Number("ViewPImage", {handle, 1}), 1);
    EXPECT_EQ(control_->CurrentImage(), drawing.get());
    EXPECT_EQ(Number("Close"), 1);
    // The host's drawing stays the host's.
    EXPECT_EQ(drawing->PaperWidth, 4000);
    EXPECT_EQ(WithdrawPaneImage(handle), 1);
    EXPECT_EQ(Number("ViewPImage", {handle, 1}), 0);
}

TEST_F(DrawingPaneHost, FitPageTakesNineTenthsOfTheRoomSnappedToWholePixelsAnInch)
{
    ASSERT_EQ(Number("ViewFile", {WriteSample().string(), 0}), 1);
    ASSERT_EQ(control_->CurrentImage()->PaperWidth, 14400);
    Call("FitPage");
    // 0.9 x (1000 - 30) / 14400 is 24.25 pixels an inch, snapped to 24.
    const double unsnapped = 0.9 * 970 / 14400;
    const double zoom = control_->Zoom();
    EXPECT_NEAR(zoom, unsnapped, 0.04 * unsnapped);
    EXPECT_DOUBLE_EQ(zoom * 400, std::round(zoom * 400));
}

TEST_F(DrawingPaneHost, ZoomingInStopsWhereTheSheetWouldPassTheRangeOfCoordinates)
{
    ASSERT_EQ(Number("ViewFile", {WriteSample().string(), 1}), 1);
    Screen()->setFocus();
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(Screen(), Qt::Key_PageUp);
    const double zoom = control_->Zoom();
    EXPECT_LE(zoom, control_->LargestZoom());
    EXPECT_LT(14400.0 * zoom, std::ldexp(1.0, 30));
    EXPECT_GE(zoom, control_->LargestZoom() / 2);
    EXPECT_FALSE(PaperOnScreen().isNull());
}

TEST_F(DrawingPaneHost, AFlatDragInScaleModeIsAClick)
{
    ASSERT_EQ(Number("ViewFile", {WriteSample().string(), 1}), 1);
    records::Image& drawing = *control_->CurrentImage();
    drawing.Scale = 2;
    drawing.XOffset = 55;
    QWidget* area = Screen();
    const QPoint start = control_->PaperInWindow().center();
    for (const QPoint end : {start + QPoint(200, 0), start + QPoint(0, 150)}) {
        Call("SetCursorMode", {7});
        QTest::mousePress(area, Qt::LeftButton, {}, start);
        QTest::mouseMove(area, end);
        QTest::mouseRelease(area, Qt::LeftButton, {}, end);
        EXPECT_DOUBLE_EQ(drawing.Scale, 1.0);
        EXPECT_EQ(drawing.XOffset, 0);
        EXPECT_TRUE(std::isfinite(drawing.Scale));
        EXPECT_EQ(control_->CursorMode(), 0);
        drawing.Scale = 3;
    }

    // A drag with an area fits the drawing into it: the scale follows the area's size.
    Call("SetCursorMode", {7});
    QTest::mousePress(area, Qt::LeftButton, {}, start);
    QTest::mouseMove(area, start + QPoint(100, 60));
    QTest::mouseRelease(area, Qt::LeftButton, {}, start + QPoint(100, 60));
    EXPECT_TRUE(std::isfinite(drawing.Scale));
    EXPECT_GT(drawing.Scale, 0);
    EXPECT_NE(drawing.Scale, 3);

    // Zoomed in all the way, a drag longer than a click can still span no whole drawing unit.
    Screen()->setFocus();
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(Screen(), Qt::Key_PageUp);
    drawing.Scale = 3;
    Call("SetCursorMode", {7});
    const QPoint middle = Screen()->rect().center();
    QTest::mousePress(area, Qt::LeftButton, {}, middle);
    QTest::mouseMove(area, middle + QPoint(12, 12));
    QTest::mouseRelease(area, Qt::LeftButton, {}, middle + QPoint(12, 12));
    EXPECT_DOUBLE_EQ(drawing.Scale, 1.0);
    EXPECT_EQ(drawing.XOffset, 0);
    EXPECT_EQ(control_->CursorMode(), 0);
}

TEST_F(DrawingPaneHost, DragsMarkTheCutAndTheWindowOfTheDrawing)
{
    ASSERT_EQ(Number("ViewFile", {WriteSample().string(), 1}), 1);
    records::Image& drawing = *control_->CurrentImage();
    QWidget* area = Screen();
    const QRect paper = control_->PaperInWindow();
    const auto drag = [&](int mode, QPoint from, QPoint to) {
        Call("SetCursorMode", {mode});
        QTest::mousePress(area, Qt::LeftButton, {}, from);
        QTest::mouseMove(area, to);
        QTest::mouseRelease(area, Qt::LeftButton, {}, to);
    };

    const QPoint onPaper = paper.topLeft() + QPoint(120, 50);
    drag(5, onPaper, onPaper);
    EXPECT_TRUE(drawing.PaperMarginFlag);
    EXPECT_NEAR(drawing.PaperMargin, 120 / control_->Zoom(), 1 / control_->Zoom() + 1);
    EXPECT_EQ(control_->CursorMode(), 0);
    drag(5, paper.bottomRight() + QPoint(20, 0), paper.bottomRight() + QPoint(20, 0));
    EXPECT_FALSE(drawing.PaperMarginFlag);

    drag(1, paper.topLeft() + QPoint(10, 10), paper.topLeft() + QPoint(200, 150));
    EXPECT_TRUE(drawing.WindowFlag);
    EXPECT_FALSE(drawing.WhiteOutFlag);
    EXPECT_LT(drawing.WindowLeft, drawing.WindowRight);
    EXPECT_LT(drawing.WindowTop, drawing.WindowBottom);
    drag(2, paper.topLeft() + QPoint(10, 10), paper.topLeft() + QPoint(200, 150));
    EXPECT_TRUE(drawing.WhiteOutFlag);
    EXPECT_FALSE(drawing.WindowFlag);

    drag(8, onPaper, onPaper + QPoint(3, 3));
    EXPECT_EQ(control_->CursorMode(), 0);
    EXPECT_EQ(area->cursor().shape(), Qt::ArrowCursor);
    Call("SetCursorMode", {4});
    EXPECT_EQ(area->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_FALSE(PaperOnScreen().isNull());
}

TEST_F(DrawingPaneHost, TheScreenShowsTheDrawingAsImageMagickScalesTurnsMirrorsAndNegatesIt)
{
    const std::filesystem::path sample = WriteSample();
    ASSERT_EQ(Number("ViewFile", {sample.string(), 0}), 1);
    ASSERT_EQ(Number("SetPaperSize", {400, 200}), 1);
    Call("FitPage");
    EXPECT_LT(Difference(sample, ""), 0.02);

    Put("Mirror", true);
    EXPECT_LT(Difference(sample, "-flop"), 0.02);
    Put("Mirror", false);

    Put("NegativePaper", true);
    EXPECT_LT(Difference(sample, "-negate"), 0.02);
    Put("NegativePaper", false);

    Put("Rotation", 2);
    EXPECT_LT(Difference(sample, "-rotate 180"), 0.02);

    // A quarter turn stands the drawing upright, and the paper turns with it.
    Put("Rotation", 1);
    EXPECT_LT(Difference(sample, "-rotate -90"), 0.03);
    Call("GetPaperSize", {0, 0});
    EXPECT_EQ(std::pair(*last_[0].GetIf<std::int32_t>(), *last_[1].GetIf<std::int32_t>()),
              std::pair(200, 400));
}

/// Vector code of a diagonal two inches across and one down, by the station's HP-GL converter.
std::filesystem::path WriteVectorCode()
{
    const auto plot = test::WriteScratch("diagonal.plt", "IN;SP1;PA0,0;PD2032,1016;");
    std::string output = test::Scratch("diagonal.juv").string();
    output.resize(plugins::ConverterPathSize);
    const auto converter = platform::Module::Load("HPGL");
    EXPECT_TRUE(converter);
    converter->Find<plugins::ProcessHpglFunction>("ProcessHpgl")(nullptr, plot.c_str(),
                                                                 output.data(), 1016, 0, 0, 0);
    return output.c_str();
}

TEST_F(DrawingPaneHost, VectorCodeIsDrawnStraightOrThroughTheRasterAlike)
{
    ASSERT_EQ(Number("ViewFile", {WriteVectorCode().string(), 0}), 1);
    ASSERT_EQ(Number("SetPaperSize", {1000, 500}), 1);
    Call("FitPage");
    const auto dark = [](const QImage& picture) {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                count += qGray(picture.pixel(x, y)) < 128;
        return count;
    };
    const QImage raster = PaperOnScreen();
    Put("Raster", false);
    const QImage straight = PaperOnScreen();
    ASSERT_EQ(raster.size(), straight.size());
    EXPECT_GT(dark(raster), raster.width() / 2);
    // The engine draws straight lines thinner than its pens, but on the same places.
    int lines = 0, covered = 0;
    for (int y = 0; y < straight.height(); ++y)
        for (int x = 0; x < straight.width(); ++x)
            if (qGray(straight.pixel(x, y)) < 128) {
                ++lines;
                covered += qGray(raster.pixel(x, y)) < 128;
            }
    EXPECT_GT(lines, straight.width() / 2);
    EXPECT_GT(covered, lines * 9 / 10);
}

/// The fake outside image object, served for its class.
std::optional<platform::Module> ServeFakeImageObject()
{
    platform::RegistryKey(platform::RegistryRoot::ClassesRoot,
                          "CLSID\\" + ImageObjectClassId.ToBracedString() + "\\InprocServer32")
        .WriteString("", test::BinaryPath("libFakeImageObject.so").string());
    return platform::Module::Load(test::BinaryPath("libFakeImageObject.so").string());
}

TEST_F(DrawingPaneHost, TheImageObjectGetsAHandleAndItsEventsStopWithClose)
{
    const auto fake = ServeFakeImageObject();
    ASSERT_TRUE(fake);
    auto* const handleGiven = fake->Find<std::int32_t()>("FakeImageHandle");
    auto* const fire = fake->Find<int()>("FireImageChanged");
    ASSERT_TRUE(handleGiven && fire);

    EXPECT_EQ(Call("GetImage").GetIf<platform::Ptr<platform::IDispatch>>(), nullptr);
    ASSERT_EQ(Number("ViewFile", {WriteSample().string(), 1}), 1);
    const Variant object = Call("GetImage");
    const auto* dispatch = object.GetIf<platform::Ptr<platform::IDispatch>>();
    ASSERT_TRUE(dispatch && *dispatch);
    // The handle, not the address, and one that a host can show again.
    const std::int32_t handle = handleGiven();
    EXPECT_NE(handle, std::int32_t(reinterpret_cast<std::intptr_t>(control_->CurrentImage())));

    const test::RecordingSink boxes;
    EXPECT_EQ(fire(), 1);
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"Image Changed"});
    EXPECT_EQ(Number("ViewPImage", {handle, 0}), 1);
    EXPECT_EQ(Number("Close"), 1);
    EXPECT_EQ(fire(), 0);
    EXPECT_EQ(boxes.Texts().size(), 1u);

    // The sink's own class tells every change.
    platform::Ptr<IHandleImageEvents> sink;
    ASSERT_EQ(platform::CreateInstance("DrawingPane.HandleImageEvents.1", sink), platform::S_OK);
    EXPECT_EQ(sink->ImageChanged(), platform::S_OK);
    EXPECT_EQ(boxes.Texts().size(), 2u);
}

TEST_F(DrawingPaneHost, ADrawingThatAControlMadeIsShownByNoOtherAndNotInPlaceOfItsOwn)
{
    const auto fake = ServeFakeImageObject();
    ASSERT_TRUE(fake);
    auto* const handleGiven = fake->Find<std::int32_t()>("FakeImageHandle");
    ASSERT_TRUE(handleGiven);
    const std::string sample = WriteSample().string();
    ASSERT_EQ(Number("ViewFile", {sample, 1}), 1);
    ASSERT_TRUE(Call("GetImage").GetIf<platform::Ptr<platform::IDispatch>>());
    const std::int32_t own = handleGiven();

    // Another control would go on showing the drawing after its maker freed it.
    platform::Ptr<IHostedControl> other;
    ASSERT_EQ(platform::CreateInstance(ProgId, other), platform::S_OK);
    auto* second = qobject_cast<CDrawingPaneCtrl*>(other->Control());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->ViewPImage(own, 1), 0);
    EXPECT_EQ(second->CurrentImage(), nullptr);

    // An overlay shown in place of the drawing that holds it would be freed with that drawing.
    ASSERT_EQ(Number("AddOverlay", {sample}), 1);
    ASSERT_TRUE(Call("GetImage").GetIf<platform::Ptr<platform::IDispatch>>());
    const std::int32_t overlay = handleGiven();
    ASSERT_NE(overlay, own);
    EXPECT_EQ(Number("ViewPImage", {overlay, 1}), 0);
    EXPECT_EQ(second->ViewPImage(overlay, 1), 0);
    EXPECT_FALSE(PaperOnScreen().isNull());
    EXPECT_EQ(Number("ViewPImage", {own, 0}), 1);
    EXPECT_EQ(Number("Close"), 1);
}

} // namespace
} // namespace controls::drawingpane
