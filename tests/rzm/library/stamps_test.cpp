#include "rzm/cipher/stamp_password.h"
#include "rzm/library/make_document.h"
#include "rzm/library/mini_documents.h"
#include "rzm/library/overlays.h"
#include "rzm/library/page_image.h"
#include "rzm/library/page_pictures.h"
#include "rzm/library/thumbnail_card.h"

#include "graphics/drawing/drawing_file.h"
#include "imaging/vectorcode/encoder.h"
#include "rzm/pictures/library_error.h"
#include "rzm/pictures/png_codec.h"
#include "rzm/startup/library_state.h"
#include "support/folders.h"
#include "support/shell.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

namespace rzm {
namespace {

constexpr int Inch = 400;

std::string Vector(std::string_view name, std::vector<std::vector<imaging::JuvVertex>> shapes)
{
    imaging::Encoder code(Inch, name, 0);
    code.IncludeInExtents(0, 0);
    code.IncludeInExtents(36 * Inch, 24 * Inch);
    for (const auto& shape : shapes)
        code.Polygon(shape);
    const platform::Bytes bytes = code.Finish();
    return test::WriteScratch(name, std::string(bytes.begin(), bytes.end())).string();
}

std::string Sheet()
{
    return Vector(
        "sheet.juv",
        {{{{2 * Inch, 2 * Inch}, true}, {{14 * Inch, 2 * Inch}}, {{2 * Inch, 20 * Inch}}}});
}

/// A diamond around (27, 12) inches.
std::string Diamond()
{
    return Vector("diamond.juv", {{{{27 * Inch, 6 * Inch}, true},
                                   {{33 * Inch, 12 * Inch}},
                                   {{27 * Inch, 18 * Inch}},
                                   {{21 * Inch, 12 * Inch}}}});
}

std::string SaveBlock(std::uint8_t* bytes, std::uint32_t size, const std::string& name)
{
    test::WriteScratch(name, std::string(bytes, bytes + size));
    CRZM::RZMFree(bytes);
    return name;
}

/// The grey level at a point given in inches across and down the preview, from ImageMagick.
int GreyAt(const std::string& png, int width, int height, int across, int down)
{
    return std::stoi(test::Shell(
        fmt::format("convert {} -colorspace Gray -format '%[fx:int(255*p{{{},{}}}.r)]' info:", png,
                    across * width / 36, down * height / 24)));
}

class Stamps : public testing::Test {
protected:
    void SetUp() override
    {
        file_ = test::Scratch("stamped.rzm").string();
        ASSERT_TRUE(MakeRZM(file_, Sheet(), "", "", 0, false));
        ASSERT_TRUE(AddOverlayToRZM(file_, "", {Diamond(), "Approved", "by the office", "", 0, 1}));
    }

    std::string file_;
};

TEST_F(Stamps, AStampHasAPreviewOfItsOwnShapeAndShowsOnThePage)
{
    CRZM document(file_.c_str(), "", 0);
    ASSERT_TRUE(document.m_bOpen);
    ASSERT_EQ(document.GetNumStamps(0), 1U);
    EXPECT_STREQ(document.GetStampName(0, 0), "Approved");
    EXPECT_STREQ(document.GetStampDescription(0, 0), "by the office");

    std::uint32_t size = 0;
    std::uint8_t* preview = document.GetStampPreview(0, 0, nullptr, &size);
    ASSERT_TRUE(preview);
    const std::string png = SaveBlock(preview, size, "stamp.png");
    const std::string check = test::Shell("pngcheck -v stamp.png");
    EXPECT_NE(check.find("16 transparency entries"), std::string::npos) << check;
    const int width = static_cast<int>(document.GetStampPreviewWidth(0, 0));
    const int height = static_cast<int>(document.GetStampPreviewHeight(0, 0));
    EXPECT_EQ(height, 438) << "a stamp as high as the page, at the page preview's scale";
    const auto alpha = [&](int across, int down) {
        return test::Shell(fmt::format("convert stamp.png -format '%[fx:p{{{},{}}}.a]' info:",
                                       across * width / 36, down * height / 24));
    };
    EXPECT_EQ(alpha(27, 12), "1") << "the diamond is drawn";
    EXPECT_EQ(alpha(22, 7), "0") << "beside it the paper is transparent";
    EXPECT_EQ(alpha(5, 18), "0") << "the page's drawing is not in the stamp's preview";

    const auto page = RZMToPImage(document, 0);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->Members().size(), 1U);
    EXPECT_EQ(page->Members().front()->MemberName, "Approved");
    EXPECT_EQ(page->Members().front()->MemberKind, 1);
    EXPECT_TRUE(page->Members().front()->IsInMemory());
}

TEST_F(Stamps, TurnWithTheirPageAndRenewThePictures)
{
    ASSERT_TRUE(RotateRZM(file_, "", 450, false));
    {
        CRZM document(file_.c_str(), "", 0);
        ASSERT_TRUE(document.m_bOpen);
        EXPECT_EQ(document.DrawingData(0)->Rotation, 90.0);
        EXPECT_EQ(document.StampData(0, 0)->Rotation, 90.0);
        EXPECT_EQ(document.GetPreviewWidth(0), 438U * 24 / 36) << "the preview turned";
    }
    ASSERT_TRUE(RotateRZM(file_, "", -90, false));
    CRZM document(file_.c_str(), "", 0);
    EXPECT_EQ(document.DrawingData(0)->Rotation, 0.0) << "a negative turn is a turn back";
    EXPECT_EQ(document.StampData(0, 0)->Rotation, 0.0);
    EXPECT_EQ(document.GetPreviewWidth(0), 657U);

    std::uint32_t size = 0;
    std::uint8_t* bytes = document.GetPreview(0, nullptr, &size);
    ASSERT_TRUE(bytes);
    const std::string preview = SaveBlock(bytes, size, "page.png");
    EXPECT_LT(GreyAt(preview, 657, 438, 27, 12), 40) << "the stamp shows on the page";
    EXPECT_LT(GreyAt(preview, 657, 438, 4, 18), 40) << "and the drawing beneath it";
    EXPECT_GT(GreyAt(preview, 657, 438, 22, 7), 200);
}

TEST_F(Stamps, ShowOnTheCardOfTheirContainer)
{
    const auto card = GetThumbnailViewBitmap(file_, "");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->width, CardWidth);
    EXPECT_EQ(card->height, CardHeight);
    const auto colour = [&](int x, int y) {
        const PaletteEntry& entry = card->palette[card->Index(x, y)];
        return std::array<int, 3>{entry.red, entry.green, entry.blue};
    };
    using Rgb = std::array<int, 3>;
    // The marks, hollow for: no redlines, no stamps, created digitally, a mini container.
    EXPECT_EQ(colour(69, 129), (Rgb{255, 0, 0}));
    EXPECT_EQ(colour(72, 132), (Rgb{255, 255, 255}));
    EXPECT_EQ(colour(83, 132), (Rgb{192, 0, 192}));
    EXPECT_EQ(colour(94, 132), (Rgb{0, 192, 0}));
    EXPECT_EQ(colour(105, 132), (Rgb{0, 0, 255}));
    EXPECT_EQ(colour(102, 129), (Rgb{0, 0, 255}));

    // The thumbnail across the top, and the time below it in black.
    int inkInThumbnail = 0;
    int inkInText = 0;
    for (int y = 0; y < CardHeight; ++y)
        for (int x = 0; x < CardWidth; ++x) {
            const bool black = colour(x, y) == Rgb{0, 0, 0};
            (y < 108 ? inkInThumbnail : y < 126 ? inkInText : inkInThumbnail) += black && y < 126;
        }
    EXPECT_GT(inkInThumbnail, 500);
    EXPECT_GT(inkInText, 40);
    test::WriteScratch("card.bmp", [&] {
        const platform::Bytes file = card->FileImage();
        return std::string(file.begin(), file.end());
    }());
    EXPECT_EQ(test::Shell("identify -format '%w %h' card.bmp"), "180 140");
}

TEST(ThumbnailCard, KeepsEveryGreyOfAnEightBitThumbnail)
{
    // Another program may store 8-bit thumbnails, whose palette leaves no entry free.
    std::vector<PaletteEntry> greys(256);
    for (int i = 0; i < 256; ++i)
        greys[i] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0};
    Dib thumbnail(40, 30, 8, greys);
    std::ranges::fill(thumbnail.pixels, std::uint8_t{255});
    for (int x = 0; x < 40; ++x) {
        thumbnail.SetIndex(x, 10, 1);
        thumbnail.SetIndex(x, 11, 29);
    }
    const auto png = EncodePng(thumbnail);
    ASSERT_TRUE(png);
    const std::string file = test::Scratch("grey.rzm").string();
    {
        CRZM document(file.c_str(), "", 1);
        ASSERT_TRUE(document.SetThumbnail(0, 40, 30, nullptr, png->data(), png->size()));
    }

    const auto card = GetThumbnailViewBitmap(file, "");
    ASSERT_TRUE(card);
    const auto colour = [&](int x, int y) {
        const PaletteEntry& entry = card->palette[card->Index(x, y)];
        return std::array<int, 3>{entry.red, entry.green, entry.blue};
    };
    using Rgb = std::array<int, 3>;
    const int left = (CardWidth - 40) / 2;
    // Greys whose entries the card needs for its own colours take the nearest that it has.
    EXPECT_EQ(colour(left + 20, 3 + 10), (Rgb{0, 0, 0}));
    EXPECT_EQ(colour(left + 20, 3 + 11), (Rgb{29, 29, 29}));
    // So do the marks.
    EXPECT_EQ(colour(80, 129), (Rgb{255, 0, 255}));
    EXPECT_EQ(colour(91, 129), (Rgb{0, 255, 0}));
}

TEST_F(Stamps, AMiniCopyKeepsEverythingButTheDrawingData)
{
    {
        CRZM source(file_.c_str(), "", 1);
        ASSERT_TRUE(source.SetDirSheet("A-101"));
        ASSERT_TRUE(source.SetUserBlock("RZMPlotPrefs", nullptr,
                                        reinterpret_cast<const std::uint8_t*>("prefs"), 5, 1, 0));
    }
    const std::string mini = test::Scratch("mini.rzm").string();
    ASSERT_TRUE(MakeMiniRZM(file_, "", mini));

    {
        CRZM source(file_.c_str(), "", 0);
        CRZM copy(mini.c_str(), "", 0);
        ASSERT_TRUE(copy.m_bOpen);
        EXPECT_EQ(copy.GetDirMiniRZM(), 1);
        EXPECT_STREQ(copy.GetDBGUID(), source.GetDBGUID());
        EXPECT_STREQ(copy.GetDirSheet(), "A-101");
        EXPECT_EQ(copy.GetDrawingSize(0), 0U);
        EXPECT_EQ(copy.DrawingData(0)->PaperWidth, source.DrawingData(0)->PaperWidth);
        EXPECT_EQ(copy.GetDrawingFileType(0), source.GetDrawingFileType(0));
        EXPECT_EQ(copy.GetPreviewSize(0), source.GetPreviewSize(0));
        EXPECT_EQ(copy.GetThumbnailWidth(0), source.GetThumbnailWidth(0));
        ASSERT_EQ(copy.GetNumStamps(0), 1U);
        EXPECT_STREQ(copy.GetStampName(0, 0), "Approved");
        EXPECT_EQ(copy.GetStampPreviewSize(0, 0), source.GetStampPreviewSize(0, 0));
        EXPECT_EQ(copy.GetUserBlockSize("RZMPlotPrefs"), 5U);
    }
    EXPECT_LT(std::filesystem::file_size(mini), std::filesystem::file_size(file_));

    const auto before = test::Slurp(mini);
    EXPECT_FALSE(MakeMiniRZM(file_, "", mini)) << "an existing target is left alone";
    EXPECT_EQ(LastError(), LibraryError::None);
    EXPECT_EQ(test::Slurp(mini), before);
}

TEST(StampPlacement, TurnsByQuarterTurnsAndRefusesZeroResolutions)
{
    records::Image page;
    page.PaperWidth = 14400;
    page.PaperHeight = 9600;
    page.HorzDPI = page.VertDPI = 400;
    records::Image stamp;
    stamp.Width = 200;
    stamp.Height = 100;
    stamp.HorzDPI = stamp.VertDPI = 200;
    const auto turned = [&](int degrees) {
        return TurnedPlacement(page, stamp, {50, 30}, degrees).value();
    };
    EXPECT_EQ(turned(90).x, 30);
    EXPECT_EQ(turned(90).y, 200 * (14400 - 400 * 250 / 200) / 400);
    EXPECT_EQ(turned(180).x, (14400 - 400 * 250 / 200) * 200 / 400);
    EXPECT_EQ(turned(180).y, (9600 - 400 * 130 / 200) * 200 / 400);
    EXPECT_EQ(turned(270).y, 50);
    EXPECT_EQ(turned(-90).x, turned(270).x);
    stamp.VertDPI = 0;
    EXPECT_FALSE(TurnedPlacement(page, stamp, {50, 30}, 90));
}

TEST(StampPlacement, ATurnRefusedForOneStampTurnsNoneOfThem)
{
    CRZM document(test::Scratch("turn.RZM").string().c_str(), "", 1);
    const platform::Bytes image(10, 'i');
    records::Image page;
    page.PaperWidth = 14400;
    page.PaperHeight = 9600;
    page.HorzDPI = page.VertDPI = 400;
    for (const char* name : {"First", "Second"}) {
        const std::uint32_t index = document.GetNumStamps(0);
        ASSERT_EQ(document.SetStamp(0, index, name, "", nullptr, image.data(), image.size(), 0, 0),
                  1);
        document.StampData(0, index)->XOffset = 50;
        records::Image& stamp = page.AddMember(std::make_unique<records::Image>());
        stamp.MemberName = name;
        stamp.Width = 200;
        stamp.Height = 100;
        stamp.HorzDPI = stamp.VertDPI = 200;
    }
    page.Members()[1]->VertDPI = 0;

    EXPECT_FALSE(TurnStamps(document, page, 90));
    EXPECT_EQ(document.StampData(0, 0)->XOffset, 50);
    EXPECT_EQ(document.StampData(0, 0)->Rotation, 0.0);
    EXPECT_EQ(page.Members()[0]->XOffset, 0);
    page.Members()[1]->VertDPI = 200;
    EXPECT_TRUE(TurnStamps(document, page, 90));
    EXPECT_EQ(document.StampData(0, 0)->Rotation, 90.0);
}

TEST(DrawingToDocument, NamesTheContainerAndKeepsOnlyADigestOfThePassword)
{
    records::Image drawing;
    drawing.FileName = Sheet();
    records::Image& member = drawing.AddMember(std::make_unique<records::Image>());
    member.FileName = Diamond();
    member.Visible = true;
    ASSERT_NO_THROW(graphics::DetectImageFile(drawing));
    graphics::OpenDrawing(drawing);
    graphics::DetectImageFile(member);
    graphics::OpenDrawing(member);
    drawing.Visible = true;
    drawing.PaperWidth = member.PaperWidth = 36 * Inch;
    drawing.PaperHeight = member.PaperHeight = 24 * Inch;
    drawing.PaperHorzDPI = drawing.PaperVertDPI = member.PaperHorzDPI = member.PaperVertDPI = Inch;

    const std::string folder = test::Scratch().string() + "/";
    ASSERT_TRUE(PImageToRZM(drawing, {folder, "s3cret", "", true}));
    EXPECT_NE(drawing.TimeStamp, 0U);
    const std::string first = drawing.RZMFileName;
    EXPECT_EQ(first.rfind(folder + "sheet (", 0), 0U) << first;
    EXPECT_EQ(first.substr(first.size() - 5), ").RZM");

    {
        CRZM document(first.c_str(), "s3cret", 0);
        ASSERT_TRUE(document.m_bOpen);
        ASSERT_EQ(document.GetNumStamps(0), 1U);
        EXPECT_STREQ(document.GetStampName(0, 0), "Stamp 0");
        EXPECT_EQ(document.GetStampPassword(0, 0), StampPasswordDigest("s3cret"));
        EXPECT_TRUE(StampPasswordMatches(document.GetStampPassword(0, 0), "s3cret"));
    }
    EXPECT_EQ(test::Slurp(first).find("s3cret"), std::string::npos);

    // The same drawing always gives the same container, which keeps its page's turn.
    ASSERT_TRUE(RotateRZM(first, "s3cret", 180, false));
    EXPECT_TRUE(PImageToRZM(drawing, {folder, "s3cret", "", true}));
    EXPECT_EQ(drawing.RZMFileName, first);
    CRZM document(first.c_str(), "s3cret", 0);
    EXPECT_EQ(document.DrawingData(0)->Rotation, 180.0);
}

TEST(DrawingToDocument, AnUpdateLeavesTheStampsOfATurnedPageAsTheyWere)
{
    const std::string folder = test::Scratch().string() + "/";
    const std::string file = folder + "plan.RZM";
    ASSERT_TRUE(MakeRZM(file, Sheet(), "", "", 0, false));
    ASSERT_TRUE(AddOverlayToRZM(file, "", {Diamond(), "Approved", "", "", 0, 1}));
    ASSERT_TRUE(RotateRZM(file, "", 90, false));
    tagRZMDrawing before;
    {
        CRZM document(file.c_str(), "", 0);
        ASSERT_TRUE(document.m_bOpen);
        before = *document.StampData(0, 0);
    }

    records::Image drawing;
    drawing.FileName = Sheet();
    drawing.RZMFileName = file;
    graphics::DetectImageFile(drawing);
    graphics::OpenDrawing(drawing);
    drawing.Visible = true;
    drawing.PaperWidth = 36 * Inch;
    drawing.PaperHeight = 24 * Inch;
    drawing.PaperHorzDPI = drawing.PaperVertDPI = Inch;
    ASSERT_TRUE(PImageToRZM(drawing, {folder, "", "", false})) << static_cast<int>(LastError());

    CRZM document(file.c_str(), "", 0);
    ASSERT_EQ(document.GetNumStamps(0), 1U);
    EXPECT_EQ(document.DrawingData(0)->Rotation, 90.0) << "the page keeps its turn";
    const tagRZMDrawing& stamp = *document.StampData(0, 0);
    EXPECT_EQ(stamp.Rotation, before.Rotation) << "the stamp is not turned a second time";
    EXPECT_EQ(stamp.XOffset, before.XOffset);
    EXPECT_EQ(stamp.YOffset, before.YOffset);
}

TEST(PagePictures, LeaveNoTemporaryFilesBehind)
{
    // The page's own pen set is saved into a temporary file whenever the page is read.
    const std::string keptPenSet = Defaults().job.PenSet;
    Defaults().job.PenSet = test::SourcePath("data/STANDARD.PEN").string();
    const std::string file = test::Scratch("pens.rzm").string();
    ASSERT_TRUE(MakeRZM(file, Sheet(), "", "", 0, false));
    Defaults().job.PenSet = keptPenSet;
    {
        CRZM document(file.c_str(), "", 0);
        ASSERT_GT(document.GetDrawingPenSetSize(0), 0U);
    }
    ASSERT_TRUE(AddOverlayToRZM(file, "", {Diamond(), "Approved", "", "", 0, 1}));

    const auto temporaryFiles = [] {
        const std::filesystem::path folder = LibraryTempFolder();
        return std::distance(std::filesystem::directory_iterator(folder),
                             std::filesystem::directory_iterator());
    };
    const auto before = temporaryFiles();
    EXPECT_TRUE(RotateRZM(file, "", 90, false));
    EXPECT_TRUE(RotateRZM(file, "", 0, true));
    (void)RegenerateTitleBlock(file, "");
    {
        CRZM document(file.c_str(), "", 0);
        EXPECT_TRUE(GetZoomPNGDirect(document, 0, {0, 0, 100, 100}, 200, 150));
        // An area that makes no picture says so.
        LastError() = LibraryError::None;
        EXPECT_FALSE(GetZoomPNGDirect(document, 0, {50, 50, 10, 10}, 200, 150));
        EXPECT_EQ(LastError(), LibraryError::Drawing);
    }
    EXPECT_EQ(temporaryFiles(), before);
}

TEST(DocumentFunctions, MakeNoDocumentOfAPathWhereThereIsNone)
{
    const std::string missing = test::Scratch("missing.rzm").string();
    const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
        {"RotateRZM", [&] { return RotateRZM(missing, "", 90, false); }},
        {"RegenerateTitleBlock", [&] { return RegenerateTitleBlock(missing, ""); }},
        {"MinimizeRZM", [&] { return MinimizeRZM(missing, ""); }},
        {"AddOverlayToRZM",
         [&] {
             return AddOverlayToRZM(missing, "", {Diamond(), "Approved", "", "", 0, 1});
         }},
    };
    for (const auto& [name, call] : calls) {
        LastError() = LibraryError::None;
        EXPECT_FALSE(call()) << name;
        EXPECT_EQ(LastError(), LibraryError::NotOpen) << name;
        EXPECT_FALSE(std::filesystem::exists(missing)) << name;
        std::filesystem::remove(missing);
    }
}

} // namespace
} // namespace rzm
