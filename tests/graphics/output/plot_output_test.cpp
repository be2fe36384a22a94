#include "graphics/output/channel/channel.h"
#include "graphics/output/painter/print_sheet.h"
#include "graphics/output/plot_output.h"
#include "graphics/output/sheet.h"
#include "graphics/pens/colour.h"
#include "graphics/pens/pen_document.h"
#include "imaging/vectorcode/encoder.h"
#include "pictures.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "plugins/converter/converter.h"
#include "support/full_disk.h"
#include "support/print_server.h"
#include "support/shell.h"

#include <QImage>
#include <QPainter>
#include <gmock/gmock.h>

namespace graphics {
namespace {

using records::Destination;
using records::Image;
using records::OutputMode;
using test::DifferingPixels;
using test::Scratch;
using test::Shell;
using test::Slurp;

constexpr SheetFormat Portrait{800, 1200};

/// A flag on a pole, with a slanted line: it looks different in every turn and mirror.
Image VectorDrawing(const std::string& name, const std::string& convertedFrom = "flag")
{
    imaging::Encoder code(400, convertedFrom, 0);
    code.SelectPen(1);
    code.MoveTo(100, 100);
    code.DrawTo(100, 900);
    code.MoveTo(200, 150);
    code.DrawTo(600, 400);
    code.Polygon(std::vector<imaging::JuvVertex>{{{100, 900}, true}, {{500, 800}}, {{100, 600}}});
    Image drawing = DrawingOfFile(test::WriteScratch(name, platform::AsText(code.Finish())));

    records::PenSetRecord pens = NewPenSet(false, records::PenMapping::None);
    pens.Pens[1].Width = 12;
    pens.Pens[1].Colour = Black;
    drawing.PenSetFileName = test::WriteScratch("wide.pen", platform::AsText(Encode(pens)));
    drawing.Close();
    drawing.PaperWidth = Portrait.width;
    drawing.PaperHeight = Portrait.length;
    drawing.Alignment = records::Alignment::Centre;
    drawing.ScreenedLines = true;
    return drawing;
}

Image TiffDrawing(const std::string& name, int width, int height)
{
    test::SavePbm(test::AwkwardPicture(width, height).Head(), "source.pbm");
    Shell(fmt::format("mkdir -p $(dirname {0}) && ppm2tiff -c g4 -R 400 source.pbm {0}", name));
    return DrawingOfFile(Scratch(name));
}

OutputSettings ToFiles(Destination destination)
{
    OutputSettings settings;
    settings.destination = destination;
    settings.printer.CalsOutMode = OutputMode::File;
    settings.printer.CalsOutDirectory = Scratch("out");
    settings.printer.CalsOutResolution = 400;
    settings.printer.FileFormat = 1;
    settings.bands.rows = 37;
    return settings;
}

std::string Plot(const OutputSettings& settings, Image& drawing,
                 const SheetFormat& format = Portrait)
{
    return PlotOutput(settings).PlotImageToOutput(drawing, format).file;
}

std::filesystem::path MakePort()
{
    Shell("touch port; mkdir -p \"$SHOPFLOOR_HOME/ports\"; ln -s \"$PWD/port\" "
          "\"$SHOPFLOOR_HOME/ports/LPT1\"");
    return Scratch("port");
}

/// Whether either picture has ink more than `reach` pixels from any ink of the other.
bool InkStrays(const std::string& a, const std::string& b, int reach)
{
    const auto strays = [&](const std::string& from, const std::string& to) {
        return Shell(fmt::format(
                   "convert -quiet \\( {} -negate \\) \\( {} -morphology Erode Square:{} \\) "
                   "-compose Multiply -composite -format '%[fx:maxima]' info:",
                   from, to, reach)) != "0";
    };
    return strays(a, b) || strays(b, a);
}

TEST(PlotOutput, EveryRasterChoiceHoldsTheDrawingsPixels)
{
    Image drawing = TiffDrawing("part.tif", 640, 333);
    OutputSettings settings = ToFiles(Destination::RasterFile);
    // One job, printed again and again.
    const auto plot = [&] {
        const std::string file = Plot(settings, drawing, {640, 333});
        settings.ownEarlierFiles.push_back(platform::GetFileInfo(file).value());
        return file;
    };
    for (int choice = 0; choice <= 4; ++choice) {
        settings.printer.FileFormat = choice;
        settings.printer.UseTiledTiff = choice % 2 == 0;
        ASSERT_EQ(plot(), Scratch(choice == 0 ? "out/part.CAL" : "out/part.TIF"));
        EXPECT_EQ(DifferingPixels(Scratch("source.pbm"),
                                  Scratch(choice == 0 ? "out/part.CAL" : "out/part.TIF")),
                  0)
            << choice;
    }

    settings.printer.UseJdxHeaders = settings.invert = true;
    Shell("convert source.pbm -negate negative.pbm");
    EXPECT_EQ(DifferingPixels(Scratch("negative.pbm"), plot()), 0);
    settings.printer.FileFormat = 0;
    EXPECT_THAT(Slurp(plot()), testing::AllOf(testing::StartsWith("BEGMF"),
                                              testing::HasSubstr("ENDMF;\r\nsrcdocid")));
}

// The bands' rows are padded to whole words; a sheet whose width is not a multiple of 32 must not
// declare that padding, or every reader shows a white strip and a PDF of it is a page too wide.
TEST(PlotOutput, ARasterSheetIsAsWideAsTheDrawingInEveryCompression)
{
    using enum Compression;
    for (const int width : {4400, 9354}) {
        Image drawing = TiffDrawing("wide.tif", width, 48);
        OutputSettings settings = ToFiles(Destination::RasterFile);
        for (const Compression compression : {None, Huffman, PackBits, Group4}) {
            SCOPED_TRACE(fmt::format("{} {}", width, static_cast<int>(compression)));
            settings.compression = compression;
            const std::string file = Plot(settings, drawing, {width, 48});
            EXPECT_THAT(
                Shell(fmt::format("tiffinfo -D {}", file)),
                testing::AllOf(testing::HasSubstr(fmt::format("Image Width: {} ", width)),
                               testing::Not(testing::ContainsRegex("rror|Bad|mismatch|arning"))));
            // libtiff takes the strip whole and writes it out again uncompressed.
            Shell(fmt::format("tiffcp -c none {} plain.tif", file));
            EXPECT_EQ(DifferingPixels(Scratch("source.pbm"), Scratch("plain.tif")), 0);
            // 400 dpi: 11 inches is 792 points.
            Shell(fmt::format("tiff2pdf -o sheet.pdf {} && qpdf --check sheet.pdf", file));
            EXPECT_THAT(Shell("pdfinfo sheet.pdf"),
                        testing::ContainsRegex(
                            fmt::format("Page size: +{:g} x 8.64 pts", width * 72 / 400.0)));
            // The station reads its own sheet back as a drawing of the same pixels.
            Image written = DrawingOfFile(file);
            OutputSettings again = ToFiles(Destination::RasterFile);
            again.printer.CalsOutDirectory = Scratch("again");
            EXPECT_EQ(DifferingPixels(Scratch("source.pbm"), Plot(again, written, {width, 48})), 0);
        }
    }
}

TEST(PlotOutput, ASheetIsBoundedByItsWidthAndLengthNotByTheBytesOfItsRows)
{
    // Bands stream to a roll or a coder, so 60 inches by 100 metres at 600 dpi, 10 GB of rows
    // uncompressed, is drawn; only a row or a roll too long for any output is refused.
    const Image drawing = VectorDrawing("flag.juv");
    const struct {
        SheetFormat format;
        bool fits;
    } cases[] = {
        {{36000, 2'362'205, 600, 600}, true},
        {{MostRasterWidth + 1, 1000}, false},
        {{1000, MostRasterLength + 1}, false},
    };
    for (const auto& [format, fits] : cases) {
        Sheet sheet(drawing, format, {});
        const records::BandBitmap band(format.width, 16);
        if (fits)
            EXPECT_NO_THROW(sheet.DrawBand(band.Head(), 0)) << format.width;
        else
            EXPECT_THROW(sheet.DrawBand(band.Head(), 0), platform::Error) << format.width;
    }
}

TEST(PlotOutput, NoOutputReplacesASourceOrAnotherOutput)
{
    Image own = TiffDrawing("out/part.tif", 640, 100);
    Image namesake = TiffDrawing("elsewhere/part.tif", 640, 100);
    const std::string source = Slurp(own.FileName);
    OutputSettings settings = ToFiles(Destination::RasterFile);
    settings.printer.WriteJobFile = true;
    PlotOutput output(settings);
    for (int set = 0; set < 2; ++set) {
        EXPECT_EQ(output.PlotImageToOutput(own, {640, 100}).file, Scratch("out/part_1.TIF"));
        const PlotResult second = output.PlotImageToOutput(namesake, {640, 100});
        EXPECT_EQ(second.file, Scratch("out/part_2.TIF"));
        EXPECT_EQ(second.jobFile, Scratch("out/OUTPUT.JOB"));
    }
    EXPECT_EQ(Slurp(own.FileName), source);

    Image converted =
        VectorDrawing("plan.JUV", test::WriteScratch("out/plan.PLT", "the only copy"));
    EXPECT_EQ(Plot(ToFiles(Destination::Hpgl2), converted), Scratch("out/plan_1.PLT"));
}

TEST(PlotOutput, ASheetOrJobFileReplacesOnlyWhatTheSameJobWroteBefore)
{
    Image drawing = TiffDrawing("in/part.tif", 640, 100);
    OutputSettings first = ToFiles(Destination::RasterFile);
    first.printer.WriteJobFile = true;
    const auto run = [&](const OutputSettings& settings) {
        PlotOutput output(settings);
        // A sheet of several copies or sets is written once, under one name.
        const PlotResult result = output.PlotImageToOutput(drawing, Portrait);
        const PlotResult again = output.PlotImageToOutput(drawing, Portrait);
        EXPECT_EQ(again.file, result.file);
        EXPECT_EQ(again.jobFile, result.jobFile);
        // The caller writes the job file that the output named.
        platform::ReplaceFile(result.jobFile, "a job");
        return std::pair(result.file, result.jobFile);
    };
    EXPECT_EQ(run(first),
              std::pair(Scratch("out/part.TIF").string(), Scratch("out/OUTPUT.JOB").string()));
    const std::string earlier = Slurp(Scratch("out/part.TIF"));

    // Another job of a drawing of the same name, or a queue's job, keeps the first one's files.
    OutputSettings second = first;
    second.printer.CalsOutResolution = 200;
    EXPECT_EQ(run(second),
              std::pair(Scratch("out/part_1.TIF").string(), Scratch("out/OUTPUT_1.JOB").string()));
    EXPECT_EQ(Slurp(Scratch("out/part.TIF")), earlier);
    // The log tells each run what it kept and what it replaced.
    std::size_t logRead = 0;
    const auto logged = [&] {
        const std::string log = Slurp(platform::LogPath());
        return log.substr(std::exchange(logRead, log.size()));
    };
    const auto out = [](const char* name) { return Scratch(std::string("out/") + name).string(); };
    std::string log = logged();
    EXPECT_THAT(log, testing::HasSubstr(out("part.TIF") +
                                        " is kept, as this job did not write it; this job's "
                                        "file is " +
                                        out("part_1.TIF") + "."));
    EXPECT_THAT(log, testing::HasSubstr(out("OUTPUT.JOB") + " is kept"));

    // Each job printed again replaces its own, also under the name that it had to take.
    const auto asWritten = [](std::initializer_list<const char*> names) {
        std::vector<platform::FileInfo> files;
        for (const char* name : names)
            files.push_back(platform::GetFileInfo(Scratch(name)).value());
        return files;
    };
    first.ownEarlierFiles = asWritten({"out/part.TIF", "out/OUTPUT.JOB"});
    second.ownEarlierFiles = asWritten({"out/part_1.TIF", "out/OUTPUT_1.JOB"});
    EXPECT_EQ(run(second),
              std::pair(Scratch("out/part_1.TIF").string(), Scratch("out/OUTPUT_1.JOB").string()));
    EXPECT_THAT(logged(), testing::HasSubstr(out("part.TIF") +
                                             " is kept, as this job did not write it; this job's "
                                             "file is " +
                                             out("part_1.TIF") +
                                             ", which it wrote before and now replaces."));
    EXPECT_EQ(run(first),
              std::pair(Scratch("out/part.TIF").string(), Scratch("out/OUTPUT.JOB").string()));
    log = logged();
    EXPECT_THAT(log, testing::HasSubstr(out("part.TIF") + " is replaced, as this job wrote it "
                                                          "before."));
    EXPECT_THAT(log, testing::HasSubstr(out("OUTPUT.JOB") + " is replaced"));
    EXPECT_EQ(Shell("ls out"), "OUTPUT.JOB\nOUTPUT_1.JOB\npart.TIF\npart_1.TIF\n");

    // The first job's sheet was taken away, and a third job's came under its name.
    first.ownEarlierFiles = asWritten({"out/part.TIF", "out/OUTPUT.JOB"});
    platform::ReplaceFile(Scratch("out/part.TIF"), "a third job's sheet");
    EXPECT_EQ(run(first),
              std::pair(Scratch("out/part_2.TIF").string(), Scratch("out/OUTPUT.JOB").string()));
    EXPECT_TRUE(Slurp(Scratch("out/part.TIF")) == "a third job's sheet") << "it was replaced";
    EXPECT_THAT(logged(), testing::HasSubstr(out("part.TIF") + ", " + out("part_1.TIF") +
                                             " are kept, as this job did not write them; this "
                                             "job's file is " +
                                             out("part_2.TIF") + "."));

    // A raster variant is the drawing's own, beside it: every job makes it again under its name.
    for (int job = 0; job < 2; ++job)
        EXPECT_EQ(Plot(ToFiles(Destination::RasterVariantA), drawing), Scratch("in/part.CAL"));
}

TEST(PlotOutput, WhatDidNotComeOutIsNoSuccess)
{
    Image drawing = TiffDrawing("part.tif", 640, 333);
    OutputSettings settings = ToFiles(Destination::RasterFile);
    for (const OutputMode mode : {OutputMode::Printer, OutputMode::Port, OutputMode::File}) {
        OutputSettings broken = settings;
        broken.printer.CalsOutMode = mode;
        broken.printer.LptPort = 77;
        broken.printer.CalsOutDirectory = Scratch("part.tif/below");
        EXPECT_THROW(Plot(broken, drawing), platform::Error);
    }

    {
        const test::FullDisk full(2000);
        EXPECT_THAT([&] { Plot(settings, drawing); },
                    testing::ThrowsMessage<platform::Error>(testing::HasSubstr("part.TIF")));
    }

    Image withLostOverlay = drawing;
    withLostOverlay.AddMember(std::make_unique<Image>(drawing)).FileName = Scratch("lost.tif");
    EXPECT_THROW(Plot(settings, withLostOverlay), platform::Error);

    Shell("dd if=/dev/zero of=part.tif bs=1 seek=3000 count=4000 conv=notrunc");
    EXPECT_THROW(Plot(settings, drawing, {640, 333}), platform::Error);
    EXPECT_FALSE(drawing.Busy);
    drawing.FileFormat = records::FileFormat::Jpeg;
    EXPECT_FALSE(PlotOutput(settings).PlotImageToOutput(drawing, Portrait).printed);
    EXPECT_EQ(Shell("ls -A out"), "");
}

TEST(PlotOutput, ADrawingIsTurnedToThePageWithItsMembers)
{
    Image drawing = VectorDrawing("flag.JUV");
    Image& stamp = drawing.AddMember(std::make_unique<Image>(TiffDrawing("stamp.tif", 96, 19)));
    stamp.Prepared = true;
    const OutputSettings settings = ToFiles(Destination::RasterFile);

    for (const bool fixUp : {false, true}) {
        platform::RegistryKey(platform::RegistryRoot::LocalMachine, "SOFTWARE\\Wuq\\WZX\\PLOVIDESK")
            .WriteDword("VRQRotateFixUp", fixUp);
        stamp.Alignment = fixUp ? records::Alignment::Centre : records::Alignment::TopLeft;
        Shell(fmt::format("convert -quiet {} -rotate {} expected.pbm", Plot(settings, drawing),
                          fixUp ? -90 : 90));
        const records::StoredImage before = drawing.Stored();
        EXPECT_FALSE(InkStrays("expected.pbm", Plot(settings, drawing, {1200, 800}), 3)) << fixUp;
        EXPECT_EQ(drawing.Stored(), before);
    }
}

TEST(PlotOutput, AnOverlayStaysInRegisterThroughTheTurn)
{
    Image drawing = TiffDrawing("part.tif", 320, 200);
    drawing.PaperWidth = Portrait.width;
    drawing.PaperHeight = Portrait.length;
    drawing.Alignment = records::Alignment::None;
    drawing.XOffset = 30;
    drawing.YOffset = 110;
    const auto turned = [](const Image& image) {
        MemoryChannel out;
        Sheet(image, {1200, 800}, {.autoRotate = true}).WriteRaster(out, {});
        return platform::ToBytes(out.View());
    };
    for (const int rotation : {0, 90, 180, 270}) {
        drawing.SetRotation(rotation);
        Image overlaid = drawing;
        overlaid.AddMember(std::make_unique<Image>(drawing));
        EXPECT_TRUE(turned(overlaid) == turned(drawing)) << rotation;
    }
}

TEST(PlotOutput, PaperThatIsNearlySquareIsTurnedRatherThanCutOff)
{
    Image drawing = TiffDrawing("part.tif", 790, 410);
    EXPECT_TRUE(Sheet(drawing, {416, 790}, {.autoRotate = true}).Drawing().Rotate90);
    EXPECT_FALSE(Sheet(drawing, {790, 799}, {.autoRotate = true}).Drawing().Rotate90);
}

/// Saves as "expected.pbm" the flag on the paper that a margin of 1/8 inch leaves, in the margin.
void SaveFramedFlag()
{
    Image drawing = VectorDrawing("flag.JUV");
    drawing.PaperWidth = 700;
    drawing.PaperHeight = 1100;
    Shell(fmt::format("convert -quiet {} -bordercolor white -border 50 +repage expected.pbm",
                      Plot(ToFiles(Destination::RasterFile), drawing, {700, 1100})));
}

TEST(PlotOutput, APostScriptSetShowsWhatTheTiffShows)
{
    SaveFramedFlag();
    Image drawing = VectorDrawing("flag.JUV");
    Image damaged = VectorDrawing("damaged.JUV");
    std::filesystem::resize_file(damaged.FileName,
                                 std::filesystem::file_size(damaged.FileName) - 12);

    OutputSettings settings = ToFiles(Destination::PostScript);
    settings.printer.CalsOutMode = OutputMode::Port;
    settings.printer.LptPort = 1;
    settings.printer.PostScriptMargin = 0.125;
    const auto port = MakePort();
    PlotOutput output(settings);
    output.BeginSet(3, "job");
    EXPECT_TRUE(output.PlotImageToOutput(drawing, Portrait).printed);
    EXPECT_THROW(static_cast<void>(output.PlotImageToOutput(damaged, Portrait)), platform::Error);
    output.Settings().printer.SendAsRtl = true;
    EXPECT_TRUE(output.PlotImageToOutput(drawing, Portrait).printed);
    EXPECT_TRUE(output.PlotImageToOutput(drawing, {800, 1600}).printed);
    output.EndSet();

    EXPECT_EQ(Slurp(port).rfind("%!PS"), 0u);
    // A port takes its bands as run-length images whatever the raster file choice.
    EXPECT_THAT(Slurp(port), testing::HasSubstr("/RunLengthDecode"));
    EXPECT_EQ(Slurp(port).find("/CCITTFaxDecode"), std::string::npos);
    EXPECT_EQ(
        Shell(
            "gs -q -sDEVICE=pbmraw -r400 -o page%d.pbm port; identify -format '%w %h,' page?.pbm"),
        "800 1200,800 1200,800 1600,");
    EXPECT_FALSE(InkStrays("expected.pbm", "page1.pbm", 2));
    EXPECT_EQ(DifferingPixels(Scratch("expected.pbm"), Scratch("page2.pbm")), 0);
}

TEST(PlotOutput, APostScriptFileWithAMarginShowsWhatTheTiffShows)
{
    SaveFramedFlag();
    Image drawing = VectorDrawing("flag.JUV");
    OutputSettings settings = ToFiles(Destination::PostScript);
    settings.printer.PostScriptMargin = 0.125;
    for (const bool rtl : {false, true}) {
        settings.printer.SendAsRtl = rtl;
        const std::string file = Plot(settings, drawing, Portrait);
        EXPECT_EQ(
            Shell(fmt::format(
                "gs -q -sDEVICE=pbmraw -r400 -o page.pbm {}; identify -format '%w %h' page.pbm",
                file)),
            "800 1200");
        if (rtl)
            EXPECT_EQ(DifferingPixels(Scratch("expected.pbm"), Scratch("page.pbm")), 0);
        else
            EXPECT_FALSE(InkStrays("expected.pbm", "page.pbm", 2));
    }
}

TEST(PlotOutput, PostScriptBandsAreCodedAsTheRasterChoiceSays)
{
    SaveFramedFlag();
    Image drawing = VectorDrawing("flag.JUV");
    OutputSettings settings = ToFiles(Destination::PostScript);
    settings.printer.SendAsRtl = true;
    // CALS and Group 4 give Group 4 bands; of the others only PackBits has a form of its own.
    for (const auto& [choice, filter] : {std::pair{0, "/CCITTFaxDecode"},
                                         {1, "/CCITTFaxDecode"},
                                         {2, "/CCITTFaxDecode"},
                                         {3, "/RunLengthDecode"},
                                         {4, "/CCITTFaxDecode"}}) {
        settings.printer.FileFormat = choice;
        const std::string file = Plot(settings, drawing, Portrait);
        const std::string text = Slurp(file);
        EXPECT_THAT(text, testing::HasSubstr(filter)) << choice;
        EXPECT_EQ(text.find(choice == 3 ? "/CCITTFaxDecode" : "/RunLengthDecode"), text.npos);
        Shell(fmt::format("gs -q -dSAFER -sDEVICE=pbmraw -r400 -o page.pbm {}", file));
        EXPECT_EQ(DifferingPixels(Scratch("expected.pbm"), Scratch("page.pbm")), 0) << choice;
    }
}

TEST(PlotOutput, HpglVectorsLieWhereTheBandsHaveThem)
{
    Image drawing = VectorDrawing("flag.JUV");
    Shell(fmt::format("convert -quiet {} -trim +repage -extent 550x850 expected.pbm",
                      Plot(ToFiles(Destination::RasterFile), drawing)));
    Shell(fmt::format("hp2xx -q -t -m pbm -d 400 -f plot.pbm {}",
                      Plot(ToFiles(Destination::Hpgl2), drawing)));
    // The page is sent turned half round, and then by RO270.
    Shell("convert plot.pbm -rotate 90 -trim +repage -extent 550x850 plot.pbm");
    EXPECT_FALSE(InkStrays("expected.pbm", "plot.pbm", 3));
}

/// Converts an HP-GL/2 file, and prints it as "back.pbm" without its margins.
void ReadBack(const std::string& plot)
{
    const auto convert = platform::Module::Load("HPGL.DLL")
                             .value()
                             .Find<plugins::ProcessHpglFunction>("ProcessHpgl");
    std::string code = Scratch("back.JUV");
    code.resize(plugins::ConverterPathSize);
    ASSERT_EQ(convert(nullptr, plot.c_str(), code.data(), 1016, 0, 0, 0), plugins::Converted);
    Image back = DrawingOfFile(Scratch("back.JUV"));
    Shell(fmt::format("convert -quiet {} -trim +repage back.pbm",
                      Plot(ToFiles(Destination::RasterFile), back, {back.Width, back.Height})));
}

TEST(PlotOutput, TheRingsOfAnHpglPolygonDoNotDrift)
{
    constexpr int Rings = 60;
    std::vector<imaging::JuvVertex> vertices;
    for (int ring = 0; ring < Rings; ++ring) {
        const int x = 100 + 10 * ring;
        vertices.insert(vertices.end(), {{{x, 100}, true}, {{x + 7, 100}}, {{x + 7, 191}}});
        if (ring % 2 == 0)
            vertices.push_back({{x, 100}});
    }
    imaging::Encoder code(400, "comb", 0);
    code.SelectPen(1);
    code.Polygon(vertices);
    Image drawing = DrawingOfFile(test::WriteScratch("comb.JUV", platform::AsText(code.Finish())));
    drawing.PaperWidth = 800;
    drawing.PaperHeight = 400;
    ReadBack(Plot(ToFiles(Destination::Hpgl2), drawing, {800, 400}));

    const Image back = DrawingOfFile(Scratch("back.JUV"));
    EXPECT_NEAR(back.Width, drawing.Width, 1);
    EXPECT_NEAR(back.Height, drawing.Height, 1);
}

TEST(PlotOutput, RtlReadsBackAsTheSamePicture)
{
    Image drawing = VectorDrawing("flag.JUV");
    Shell(fmt::format("convert -quiet {} -trim +repage expected.pbm",
                      Plot(ToFiles(Destination::RasterFile), drawing)));
    for (const bool group4 : {false, true}) {
        OutputSettings settings = ToFiles(Destination::Hpgl2);
        settings.printer.SendAsRtl = true;
        settings.rtlGroup4 = group4;
        ReadBack(Plot(settings, drawing));
        EXPECT_EQ(DifferingPixels(Scratch("expected.pbm"), Scratch("back.pbm")), 0) << group4;
    }
}

TEST(PlotOutput, AWhitedOutWindowIsNotSentAsVectors)
{
    Image drawing = VectorDrawing("flag.JUV");
    drawing.WhiteOutFlag = true;
    EXPECT_THAT(
        Slurp(Plot(ToFiles(Destination::Hpgl2), drawing)),
        testing::AllOf(testing::HasSubstr("\033*b2m"), testing::Not(testing::HasSubstr("PE="))));
}

TEST(PlotOutput, AQueueGetsTheBytesOfThePortAndAPagePerDrawing)
{
    const test::PrintServer server;
    const auto port = MakePort();
    Image drawing = VectorDrawing("flag.JUV");
    const auto printSet = [&](OutputMode mode) {
        OutputSettings settings = ToFiles(Destination::Hpgl2);
        settings.printer.CalsOutMode = mode;
        settings.printer.LptPort = 1;
        settings.printer.PrinterPort = "open";
        PlotOutput output(settings);
        output.BeginSet(2, "job");
        for (int sheet = 0; sheet < 2; ++sheet)
            EXPECT_TRUE(output.PlotImageToOutput(drawing, Portrait).printed);
        output.EndSet();
    };
    printSet(OutputMode::Port);
    printSet(OutputMode::Printer);
    EXPECT_EQ(Shell("ls spool/d*"), "spool/d00001-001\nspool/d00002-001\n");
    EXPECT_EQ(Slurp(Scratch("spool/d00001-001")) + Slurp(Scratch("spool/d00002-001")), Slurp(port));

    // A PostScript set is one job, with a page for each drawing.
    OutputSettings settings = ToFiles(Destination::PostScript);
    settings.printer.CalsOutMode = OutputMode::Printer;
    settings.printer.PrinterPort = "open";
    PlotOutput output(settings);
    output.BeginSet(2, "job");
    EXPECT_TRUE(output.PlotImageToOutput(drawing, Portrait).printed);
    EXPECT_TRUE(output.PlotImageToOutput(drawing, {800, 1600}).printed);
    output.EndSet();
    EXPECT_EQ(Shell("gs -q -sDEVICE=pbmraw -r400 -o page%d.pbm spool/d00003-001; "
                    "identify -format '%w %h,' page?.pbm"),
              "800 1200,800 1600,");
}

TEST(PlotOutput, TheWuqPortGetsHeadersAroundItsDrawings)
{
    Image drawing = TiffDrawing("part.tif", 640, 100);
    const auto port = MakePort();
    PlotOutput output({.destination = Destination::Wuq});
    output.BeginSet(1, "job");
    output.AnnounceLastDrawing();
    EXPECT_TRUE(output.PlotImageToOutput(drawing, {640, 100}).printed);
    output.EndSet();
    EXPECT_THAT(Slurp(port), testing::AllOf(testing::HasSubstr("LG=3\";\r\nENDMF;\r\nBEGMF"),
                                            testing::HasSubstr("JB=2\";\r\nENDMF;\r\nsrcdocid")));
}

TEST(PrintSheet, ADesktopPageHasTheDrawingFittedAndCentred)
{
    Image drawing = VectorDrawing("flag.JUV");
    Shell(fmt::format(
        "convert -quiet {} -sample 400x600 -gravity center -extent 480x1000 expected.pbm",
        Plot(ToFiles(Destination::RasterFile), drawing)));
    for (const bool asRaster : {true, false}) {
        QImage page(480, 1000, QImage::Format_RGB32);
        QPainter painter(&page);
        Sheet sheet(drawing, {480, 1000, 320, 320}, {.fit = SheetFit::FitPage});
        PrintImageToPrinterDC(painter, sheet, asRaster);
        ASSERT_TRUE(page.save(Scratch("page.pbm").c_str()));
        EXPECT_FALSE(InkStrays("expected.pbm", "page.pbm", 4)) << asRaster;
    }
}

TEST(PrintSheet, WideLinesAreWholeWhereTheStripsOfAPageMeet)
{
    // So wide a page is painted 2048 rows at a time.
    constexpr int Width = 8192;
    constexpr int Length = 2200;
    imaging::Encoder code(400, "rule", 0);
    code.IncludeInExtents(0, 0);
    code.IncludeInExtents(Width, Length);
    code.SetPenWidth(1, 40);
    code.MoveTo(100, Length - 2040);
    code.DrawTo(500, Length - 2040);
    const auto bytes = code.Finish();
    Image drawing = DrawingOfFile(test::WriteScratch("rule.JUV", platform::AsText(bytes)));
    drawing.Pens =
        std::make_shared<records::PenSetRecord>(NewPenSet(false, records::PenMapping::Widths));
    drawing.ScreenedLines = true;

    QImage page(600, Length, QImage::Format_RGB32);
    QPainter painter(&page);
    Sheet sheet(drawing, {Width, Length}, {});
    PrintImageToPrinterDC(painter, sheet, false);
    int inkRows = 0;
    for (int y = 0; y < Length; ++y)
        inkRows += page.pixelColor(300, y) != Qt::white;
    EXPECT_EQ(inkRows, 40);
}

} // namespace
} // namespace graphics
