#include "rzm/pictures/preview.h"

#include "imaging/vectorcode/encoder.h"
#include "rzm/pictures/png_codec.h"
#include "support/folders.h"
#include "support/shell.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace rzm {
namespace {

using records::Image;

constexpr int Inch = 400;

/// Vector code filled with `shapes` on a sheet of 36 x 24 inches. Its y axis points up.
std::string WriteSheet(std::string_view name,
                       const std::vector<std::vector<imaging::JuvVertex>>& shapes)
{
    imaging::Encoder code(Inch, name, 0);
    code.IncludeInExtents(0, 0);
    code.IncludeInExtents(36 * Inch, 24 * Inch);
    for (const auto& shape : shapes)
        code.Polygon(shape);
    const platform::Bytes bytes = code.Finish();
    return test::WriteScratch(name, std::string(bytes.begin(), bytes.end())).string();
}

std::vector<imaging::JuvVertex> Box(int left, int top, int right, int bottom)
{
    return {{{left, top}, true}, {{right, top}}, {{right, bottom}}, {{left, bottom}}};
}

std::string SavePng(const CThumbnail& picture, std::string_view name, int frame = 0)
{
    const auto png = EncodePng(picture.Bitmap(), {.frameWidth = frame});
    if (!png)
        throw std::runtime_error("no PNG");
    return test::WriteScratch(name, std::string(png->begin(), png->end())).string();
}

/// The normalised cross-correlation of two pictures of one size, by ImageMagick: 1 for the same.
double Correlation(std::string_view a, std::string_view b)
{
    return std::stod(
        test::TryShell(fmt::format("compare -metric NCC {} {} null: 2>&1", a, b)).output);
}

TEST(Preview, OfARealScanOnTheDefaultPaperResemblesImageMagicksReduction)
{
    const std::string scan = test::SourcePath("data/samples/elevation_scan.tif").string();
    ModuleDefaults defaults;
    PreviewPictures pictures = GeneratePreview({.file = scan}, defaults);
    ASSERT_EQ(pictures.error, LibraryError::None);
    ASSERT_TRUE(pictures.preview);
    EXPECT_EQ(pictures.preview->Width(), 657) << "36 x 438 / 24";
    EXPECT_EQ(pictures.preview->Height(), 438);
    ASSERT_TRUE(pictures.prepared);
    EXPECT_EQ(pictures.prepared->PaperWidth, 36 * Inch);

    CThumbnail thumbnail = *pictures.preview;
    ASSERT_TRUE(thumbnail.ScaleThumbnail(657 * 100 / 438, 100, 175));
    SavePng(*pictures.preview, "scan_preview.png");
    SavePng(thumbnail, "scan_thumbnail.png", 2);
    EXPECT_NE(test::Shell("pngcheck scan_preview.png").find("657x438"), std::string::npos);
    EXPECT_NE(test::Shell("pngcheck scan_thumbnail.png").find("154x104"), std::string::npos);

    // Unscaled on paper of its own size, the scan is what ImageMagick reduces it to.
    std::unique_ptr<Image> own = DrawingForPictures(scan, 0, defaults);
    own->Scale = 1.0;
    own->PaperWidth = own->Width;
    own->PaperHeight = own->Height;
    pictures = GeneratePreview({.source = own.get()}, defaults);
    ASSERT_TRUE(pictures.preview);
    const int width = pictures.preview->Width();
    EXPECT_EQ(width, 6614 * 438 / 4677);
    SavePng(*pictures.preview, "own_paper.png");
    test::Shell(fmt::format("convert own_paper.png -colorspace Gray -blur 0x1 ours.png && "
                            "convert {} -filter Box -resize {}x438! -colorspace Gray -blur 0x1 "
                            "reduced.png && convert reduced.png -roll +6+4 shifted.png",
                            scan, width));
    const double same = Correlation("ours.png", "reduced.png");
    EXPECT_GT(same, 0.6);
    EXPECT_GT(same, 2 * Correlation("ours.png", "shifted.png")) << "the measure tells them apart";
}

TEST(Preview, ShowsAVectorDrawingAndTheShapeOfItsStamp)
{
    const std::string sheet = WriteSheet(
        "sheet.juv",
        {Box(0, 0, 36 * Inch, 60),
         Box(0, 0, 60, 24 * Inch),
         Box(36 * Inch - 60, 0, 36 * Inch, 24 * Inch),
         Box(0, 24 * Inch - 60, 36 * Inch, 24 * Inch),
         {{{2 * Inch, 2 * Inch}, true}, {{14 * Inch, 2 * Inch}}, {{2 * Inch, 20 * Inch}}}});
    // A diamond around (27, 12) inches.
    const std::string stampFile = WriteSheet("stamp.juv", {{{{27 * Inch, 6 * Inch}, true},
                                                            {{33 * Inch, 12 * Inch}},
                                                            {{27 * Inch, 18 * Inch}},
                                                            {{21 * Inch, 12 * Inch}}}});

    const ModuleDefaults defaults;
    std::unique_ptr<Image> page = DrawingForPictures(sheet, 0, defaults);
    const PreviewPictures plain = GeneratePreview({.source = page.get()}, defaults);
    page->AddMember(DrawingForPictures(stampFile, 0, defaults));
    const PreviewPictures stamped = GeneratePreview({.source = page.get()}, defaults);
    ASSERT_TRUE(plain.preview);
    ASSERT_TRUE(stamped.preview);
    ASSERT_EQ(stamped.preview->Width(), 657);
    EXPECT_EQ(page->Members().size(), 1U) << "the source is left as it was";
    EXPECT_TRUE(graphics::IsOpen(*page)) << "and keeps its own open state";
    EXPECT_TRUE(graphics::IsOpen(*page->Members().front()));

    const Dib& before = plain.preview->Bitmap();
    const Dib& after = stamped.preview->Bitmap();
    const auto at = [](int inchesAcross, int inchesDown) {
        return std::pair{inchesAcross * 657 / 36, inchesDown * 438 / 24};
    };
    const auto level = [&](const Dib& picture, std::pair<int, int> point) {
        return picture.Index(point.first, point.second);
    };
    EXPECT_EQ(level(before, at(4, 18)), 0) << "inside the triangle";
    EXPECT_EQ(level(before, at(20, 20)), 15) << "paper";
    EXPECT_EQ(level(before, at(27, 12)), 15);
    EXPECT_EQ(level(after, at(27, 12)), 0) << "the diamond's centre";
    EXPECT_EQ(level(after, at(27, 7)), 0) << "near its top";
    EXPECT_EQ(level(after, at(22, 7)), 15) << "outside the diamond, inside its box";
    EXPECT_EQ(level(after, at(32, 17)), 15);
    EXPECT_EQ(level(after, at(4, 18)), 0) << "the drawing stays beneath";
    SavePng(*stamped.preview, "stamped.png");

    // A member that is not visible is not drawn.
    page->Members().front()->Visible = false;
    const PreviewPictures hidden = GeneratePreview({.source = page.get()}, defaults);
    ASSERT_TRUE(hidden.preview);
    EXPECT_EQ(level(hidden.preview->Bitmap(), at(27, 12)), 15);
}

TEST(Preview, RendersTheTitleBlockAreaEnlarged)
{
    const std::string sheet = WriteSheet("titled.juv", {Box(33 * Inch, 0, 36 * Inch, 2 * Inch)});
    ModuleDefaults defaults;
    // The lower right sixth of the preview, in preview pixels.
    defaults.pictures.titleBlockSourceWidth = 657;
    defaults.pictures.titleBlockSourceHeight = 438;
    defaults.pictures.titleBlockArea = {548, 365, 656, 437};
    const PreviewPictures pictures = GeneratePreview({.file = sheet, .titleBlock = true}, defaults);
    ASSERT_TRUE(pictures.titleBlock);
    EXPECT_EQ(pictures.titleBlock->Height(), 150);
    EXPECT_EQ(pictures.titleBlock->Width(), 200) << "109 x 150 / 73, at most the largest width";
    const Dib& block = pictures.titleBlock->Bitmap();
    SavePng(*pictures.titleBlock, "title.png");
    EXPECT_EQ(block.Index(block.width - 20, block.height - 20), 0) << "the filled box";
    EXPECT_EQ(block.Index(3, 3), 15) << "paper above and left of it";

    const PreviewPictures only =
        GeneratePreview({.file = sheet, .titleBlock = true, .titleBlockOnly = true}, defaults);
    EXPECT_FALSE(only.preview);
    EXPECT_TRUE(only.titleBlock);
}

TEST(Preview, FailsForWhatCannotBeShown)
{
    const ModuleDefaults defaults;
    EXPECT_EQ(GeneratePreview({}, defaults).error, LibraryError::Drawing);
    EXPECT_EQ(GeneratePreview({.file = test::Scratch("missing.tif").string()}, defaults).error,
              LibraryError::Drawing);
    const std::string text = test::WriteScratch("notes.xyz", std::string(300, '\x01')).string();
    EXPECT_FALSE(GeneratePreview({.file = text}, defaults).preview);

    // A drawing that nobody has opened yet is opened for its preview.
    Image unopened;
    unopened.FileName = test::SourcePath("data/samples/elevation_scan.tif").string();
    unopened.PaperWidth = 6614;
    unopened.PaperHeight = 4677;
    unopened.PaperHorzDPI = unopened.PaperVertDPI = 400;
    const PreviewPictures pictures = GeneratePreview({.source = &unopened}, defaults);
    ASSERT_TRUE(pictures.preview);
    EXPECT_EQ(pictures.preview->Width(), 6614 * 438 / 4677);
}

} // namespace
} // namespace rzm
