#include "graphics/drawing/placement.h"
#include "graphics/drawing/prepare.h"
#include "platform/error.h"
#include "samples.h"
#include "support/recording_sink.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

using records::FileFormat;
using records::Image;
using records::PaperRule;

/// A drawing as a job holds it before it is opened.
Image Listed(const std::string& path, const OpenOptions& options = {})
{
    Image drawing;
    drawing.FileName = path;
    drawing.Visible = true;
    DetectImageFile(drawing, options);
    return drawing;
}

std::string HpglFile()
{
    std::string plot = "IN;SP1;";
    for (int i = 0; i < 20; ++i)
        plot += "PU0,0;PD100,100;";
    return test::WriteScratch("plot.plt", plot);
}

TEST(DrawingFile, ShortFilesAreLookedIntoAndWhatIsNoDrawingGoesByItsExtension)
{
    const std::string tiff = test::Slurp(MakeFigureTiff());
    EXPECT_EQ(Listed(test::WriteScratch("a.tif", tiff.substr(0, 100))).FileFormat,
              FileFormat::TiffIntel);
    EXPECT_EQ(Listed(test::WriteScratch("b.plt", "IN;PU0,0;PD100,100;")).FileFormat,
              FileFormat::Hpgl2);
    EXPECT_EQ(Listed(test::WriteScratch("c.txt", "note")).FileFormat, FileFormat::Text);
    EXPECT_EQ(Listed(test::WriteScratch("d.Par", "x")).FileFormat, FileFormat::PlotParameters);
}

TEST(DrawingFile, SkipsAPlotControlHeader)
{
    const std::string path =
        test::WriteScratch("headed.tif", "BEGMF;CO=2;ENDMF;\r\n" + test::Slurp(MakeFigureTiff()));
    const Image drawing = DrawingOfFile(path);
    EXPECT_TRUE(drawing.PlotControlFlag);
    EXPECT_EQ(drawing.PlotControlFileName, path);
    EXPECT_EQ(test::DifferingPixels(SavePbm(Print(drawing), "out.pbm"), "figure.pbm"), 0);

    OpenOptions ignoring;
    ignoring.ignorePlotControl = true;
    EXPECT_FALSE(Listed(path, ignoring).PlotControlFlag);
}

TEST(DrawingFile, ReadsResolutionsInAnyUnit)
{
    MakeFigureTiff();
    const std::pair<const char*, int> cases[] = {
        {"-units PixelsPerInch -density 200", 200},
        {"-units PixelsPerCentimeter -density 118.11", 300},
        {"-units PixelsPerInch -density 5", 400},
    };
    for (const auto& [options, dpi] : cases) {
        test::Shell(fmt::format("convert figure.pbm {} -compress Group4 dpi.tif", options));
        EXPECT_EQ(DrawingOfFile(test::Scratch("dpi.tif")).VertDPI, dpi) << options;
    }
}

TEST(DrawingFile, RefusesWhatItCannotDecodeAndSaysWhy)
{
    MakeFigureTiff();
    test::Shell("tiffcp -c lzw figure.tif lzw.tif && "
                "convert -size 40x40 gradient: -depth 8 -compress None grey.tif");
    const auto label = LabelFile({});
    test::WriteScratch("short.lbl", std::string(label.begin(), label.end() - 1));
    HpglFile();

    const std::pair<const char*, int> cases[] = {{"lzw.tif", 62530},
                                                 {"grey.tif", 62529},
                                                 {"plot.plt", 62535},
                                                 {"short.lbl", 0},
                                                 {"missing.txt", 0}};
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        Image drawing = Listed(test::Scratch(name));
        try {
            OpenDrawing(drawing);
            ADD_FAILURE() << "it was opened";
        } catch (const platform::Error& failure) {
            EXPECT_EQ(failure.Number(), 60150U);
            EXPECT_EQ(failure.Code(), reason);
        }
        EXPECT_EQ(drawing.FileFormat, FileFormat::None);
        EXPECT_FALSE(drawing.MappedView);
    }
}

TEST(DrawingFile, TextFilesBreakAtLineFeedsAndAreCut)
{
    const auto textOf = [](const std::string& content) {
        const Image drawing = DrawingOfFile(test::WriteScratch("note.txt", content));
        return drawing.DecoderState.Get<records::LABEL_INFO>()->Text;
    };
    EXPECT_EQ(textOf("a\nb\r\n\xFC"), "a\rb\r\u00FC");
    EXPECT_EQ(textOf(std::string(5000, 'x')).size(), 1999U);

    const Image blank = DrawingOfFile(test::WriteScratch("blank.txt", ""));
    EXPECT_EQ((Rect{blank.ExtentLeft, blank.ExtentTop, blank.ExtentRight, blank.ExtentBottom}),
              (Rect{-200, -200, 200, 200}));
}

TEST(Prepare, TurnsAPortraitDrawingOnLandscapePaperUnlessItIsFixed)
{
    MakeFigureTiff();
    test::Shell("convert figure.tif -rotate 90 portrait.tif");
    for (const bool fixed : {false, true}) {
        Image drawing = Listed(test::Scratch("portrait.tif"));
        drawing.PaperWidth = 400;
        drawing.PaperHeight = 300;
        if (fixed)
            drawing.AutoRotate = records::Orientation::Fixed;
        Image* prepared = &drawing;
        EXPECT_EQ(PrepareImageForRender(prepared), PrepareResult::Ready);
        EXPECT_EQ(drawing.Rotate90, !fixed);
        EXPECT_EQ(drawing.PaperWidth, 400);
    }

    Image landscape = DrawingOfFile(test::Scratch("figure.tif"));
    std::swap(landscape.PaperWidth, landscape.PaperHeight);
    Image* prepared = &landscape;
    EXPECT_EQ(PrepareImageForRender(prepared), PrepareResult::Ready);
    EXPECT_EQ(landscape.PaperWidth, 203) << "the paper turns instead";
}

TEST(Prepare, ChoosesPaperByTheDrawingsRule)
{
    const struct {
        PaperRule rule;
        bool plotControl, automatic;
        int choicesInTwoCalls;
    } cases[] = {
        {PaperRule::Default, false, false, 0},        {PaperRule::Default, false, true, 1},
        {PaperRule::Automatic, false, false, 1},      {PaperRule::NearestStandard, false, false, 1},
        {PaperRule::NearestStandard, true, false, 2}, {PaperRule::Keep, true, true, 0}};
    const std::string path = MakeFigureTiff();
    for (const auto& each : cases) {
        Image drawing = Listed(path);
        drawing.PaperRule = each.rule;
        drawing.PlotControlFlag = each.plotControl;
        int choices = 0;
        PrepareOptions options;
        options.autoPaperSize = each.automatic;
        options.choosePaper = [&](Image&) { ++choices; };
        Image* prepared = &drawing;
        for (int call = 0; call < 2; ++call)
            EXPECT_EQ(PrepareImageForRender(prepared, options), PrepareResult::Ready);
        EXPECT_EQ(choices, each.choicesInTwoCalls) << &each - cases;
    }
}

TEST(Prepare, RunsThePreprocessorAndTheConverter)
{
    PrepareOptions options;
    options.open.formats = FormatSupport::Convertible;
    options.preprocess = [](Image&) { return true; };
    options.convert = [&](Image& drawing) {
        EXPECT_EQ(drawing.Width, 14'400);
        return PrepareResult::Ready;
    };
    Image plot = Listed(HpglFile());
    Image* prepared = &plot;
    EXPECT_EQ(PrepareImageForRender(prepared, options), PrepareResult::Preprocessed);
    EXPECT_TRUE(plot.Prepared);

    const test::RecordingSink boxes;
    plot = Listed(HpglFile());
    EXPECT_EQ(PrepareImageForRender(prepared, {}), PrepareResult::NotReady) << "without converters";
    EXPECT_EQ(boxes.Numbers(), std::vector<std::uint32_t>{60150});
}

TEST(Prepare, PutsThePageInThePlaceOfItsDocument)
{
    Image document = VectorFigure();
    document.FileFormat = FileFormat::Rzm;
    document.PaperWidth = 999;
    document.Rotate180 = true;
    Image* drawing = &document;

    PrepareOptions options;
    options.loadPage = [](const Image&) { return nullptr; };
    EXPECT_EQ(PrepareImageForRender(drawing, options), PrepareResult::NotReady);
    EXPECT_EQ(drawing, &document);

    options.loadPage = [](const Image&) {
        auto page = std::make_unique<Image>(VectorFigure());
        page->AddMember(std::make_unique<Image>());
        return page;
    };
    ASSERT_EQ(PrepareImageForRender(drawing, options), PrepareResult::Ready);
    ASSERT_EQ(drawing->Container(), &document);
    EXPECT_TRUE(drawing->Rotate180);
    EXPECT_EQ(drawing->Members().front()->PaperWidth, 999);
    EXPECT_TRUE(DisableForContainerPage(*drawing->Members().front()));
}

TEST(Prepare, AFormatThatIsNeverDrawnIsNotPrintable)
{
    Image drawing = VectorFigure();
    drawing.FileFormat = FileFormat::Dwf;
    Image* prepared = &drawing;
    EXPECT_EQ(PrepareImageForRender(prepared), PrepareResult::NotReady);
    EXPECT_THROW(Print(drawing), platform::Error);
}

} // namespace
} // namespace graphics
