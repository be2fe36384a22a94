#include "rzm/library/document_rename.h"
#include "rzm/library/make_document.h"
#include "rzm/library/mini_documents.h"
#include "rzm/library/page_image.h"
#include "rzm/library/page_pictures.h"

#include "imaging/vectorcode/encoder.h"
#include "platform/error_info.h"
#include "platform/files.h"
#include "rzm/pictures/library_error.h"
#include "rzm/startup/library_state.h"
#include "support/folders.h"
#include "support/shell.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

namespace rzm {
namespace {

constexpr int Inch = 400;

std::string VectorSheet()
{
    imaging::Encoder code(Inch, "sheet.plt", 0);
    code.IncludeInExtents(0, 0);
    code.IncludeInExtents(36 * Inch, 24 * Inch);
    code.Polygon(std::vector<imaging::JuvVertex>{
        {{2 * Inch, 2 * Inch}, true}, {{14 * Inch, 2 * Inch}}, {{2 * Inch, 20 * Inch}}});
    const platform::Bytes bytes = code.Finish();
    return test::WriteScratch("sheet.juv", std::string(bytes.begin(), bytes.end())).string();
}

/// A picture of the document saved as a file, and what pngcheck says of it.
std::string Picture(CRZM& document, bool thumbnail, const std::string& name)
{
    std::uint32_t size = 0;
    std::uint8_t* png = thumbnail ? document.GetThumbnail(0, nullptr, &size)
                                  : document.GetPreview(0, nullptr, &size);
    if (!png)
        return {};
    test::WriteScratch(name, std::string(png, png + size));
    CRZM::RZMFree(png);
    return test::Shell("pngcheck " + name);
}

TEST(MakeRZM, StoresARealScanWithPicturesOfTheStandardSizes)
{
    const std::string scan = test::SourcePath("data/samples/elevation_scan.tif").string();
    const std::string file = test::Scratch("scan.rzm").string();
    ASSERT_TRUE(MakeRZM(file, scan, "", "", 0, false));
    EXPECT_EQ(LastError(), LibraryError::None);

    CRZM document(file.c_str(), "", 0);
    ASSERT_TRUE(document.m_bOpen);
    EXPECT_EQ(document.GetPreviewWidth(0), 657U);
    EXPECT_EQ(document.GetPreviewHeight(0), 438U);
    EXPECT_EQ(document.GetThumbnailWidth(0), 154U);
    EXPECT_EQ(document.GetThumbnailHeight(0), 104U);
    EXPECT_NE(Picture(document, false, "preview.png").find("657x438"), std::string::npos);
    EXPECT_NE(Picture(document, true, "thumbnail.png").find("154x104"), std::string::npos);

    // The thumbnail inside its frame is the preview reduced.
    test::Shell("convert thumbnail.png -crop 150x100+1+1 -colorspace Gray -blur 0x1 ours.png && "
                "convert preview.png -filter Box -resize 150x100! -colorspace Gray -blur 0x1 "
                "reduced.png && convert reduced.png -roll +5+3 shifted.png");
    const auto correlation = [](const char* other) {
        return std::stod(
            test::TryShell(fmt::format("compare -metric NCC ours.png {} null: 2>&1", other))
                .output);
    };
    EXPECT_GT(correlation("reduced.png"), 0.8);
    EXPECT_GT(correlation("reduced.png"), 1.5 * correlation("shifted.png"));

    // The drawing comes back as it went in.
    std::uint32_t size = 0;
    std::uint8_t* data = document.GetDrawing(0, nullptr, &size);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data, data + size), test::Slurp(scan));
    CRZM::RZMFree(data);
}

TEST(MakeRZM, StoresVectorCodeAndGivesItBackAsADrawing)
{
    const std::string file = test::Scratch("sheet.rzm").string();
    ASSERT_TRUE(MakeRZM(file, VectorSheet(), "", "", 0, false));
    {
        CRZM document(file.c_str(), "", 0);
        ASSERT_TRUE(document.m_bOpen);
        EXPECT_NE(Picture(document, false, "preview.png").find("657x438"), std::string::npos);
        EXPECT_NE(Picture(document, true, "thumbnail.png").find("154x104"), std::string::npos);
    }
    const auto drawing = RZMToPImage(file, "", 0);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->FileFormat, records::FileFormat::VectorCode);
    EXPECT_TRUE(drawing->IsInMemory());
    EXPECT_EQ(drawing->PaperWidth, 36 * Inch);
    EXPECT_EQ(drawing->PaperHeight, 24 * Inch);
    EXPECT_TRUE(drawing->Members().empty());
}

TEST(MakeRZM, FailsWithoutAReadableDrawing)
{
    EXPECT_FALSE(MakeRZM(test::Scratch("none.rzm").string(), test::Scratch("missing.tif").string(),
                         "", "", 0, false));
    EXPECT_EQ(LastError(), LibraryError::Drawing);
    EXPECT_FALSE(std::filesystem::exists(test::Scratch("none.rzm")));
    EXPECT_FALSE(MakeRZM("", VectorSheet(), "", "", 0, false));
}

TEST(PageImage, SavedToTemporaryFilesWhichAreDeletedExactly)
{
    const std::string file = test::Scratch("files.rzm").string();
    ASSERT_TRUE(MakeRZM(file, VectorSheet(), "", "", 0, false));
    const auto drawing = RZMToPImage(file, "", 0, {.inMemory = false});
    ASSERT_TRUE(drawing);
    EXPECT_FALSE(drawing->IsInMemory());
    EXPECT_EQ(test::Slurp(drawing->FileName), test::Slurp(test::Scratch("sheet.juv")));

    // A file that the page did not make is never deleted, whatever the drawing names.
    records::Image other = *drawing;
    other.FileName = test::Scratch("sheet.juv").string();
    DeleteRZMTempFiles(other);
    EXPECT_TRUE(std::filesystem::exists(test::Scratch("sheet.juv")));

    DeleteRZMTempFiles(*drawing);
    EXPECT_FALSE(std::filesystem::exists(drawing->FileName));
}

TEST(PageImage, APageWithoutDataLeavesNoTemporaryFile)
{
    const std::string file = test::Scratch("full.rzm").string();
    const std::string mini = test::Scratch("mini.rzm").string();
    ASSERT_TRUE(MakeRZM(file, VectorSheet(), "", "", 0, false));
    ASSERT_TRUE(MakeMiniRZM(file, "", mini));

    const std::filesystem::path folder = LibraryTempFolder();
    const auto files = [&] {
        return std::distance(std::filesystem::directory_iterator(folder),
                             std::filesystem::directory_iterator());
    };
    const auto before = files();
    EXPECT_FALSE(RZMToPImage(mini, "", 0, {.inMemory = false}));
    EXPECT_EQ(files(), before);

    // Each failure says why, in memory and for a page that is not there too.
    const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
        {"file mode", [&] { return RZMToPImage(mini, "", 0, {.inMemory = false}) != nullptr; }},
        {"memory mode", [&] { return RZMToPImage(mini, "", 0, {.inMemory = true}) != nullptr; }},
        {"no such page", [&] { return RZMToPImage(file, "", 5, {.inMemory = true}) != nullptr; }},
        {"turning", [&] { return RotateRZM(mini, "", 90, false); }},
        {"title block without its area", [&] { return RegenerateTitleBlock(file, ""); }},
    };
    for (const auto& [name, call] : calls) {
        LastError() = LibraryError::None;
        EXPECT_FALSE(call()) << name;
        EXPECT_EQ(LastError(), LibraryError::Drawing) << name;
    }
}

TEST(UpdateRZMName, RenamesAfterTheSheetAndNeverReplacesAnotherFile)
{
    Defaults().document.sheet = "A-101";
    const std::string folder = test::Scratch().string() + "/";
    const std::string old = folder + "draft (2003.7.4.15.30.5.120).RZM";
    ASSERT_TRUE(MakeRZM(old, VectorSheet(), "", "", 0, false));
    {
        CRZM document(old.c_str(), "", 1);
        ASSERT_TRUE(document.SetDirSheet("B/7"));
    }
    const std::string expected = folder + "Bx7 (2003.7.4.15.30.5.120).RZM";
    test::WriteScratch("Bx7 (2003.7.4.15.30.5.120).RZM", "someone else's");
    EXPECT_FALSE(UpdateRZMName(old, ""));
    EXPECT_TRUE(std::filesystem::exists(old));
    EXPECT_EQ(test::Slurp(expected), "someone else's");

    std::filesystem::remove(expected);
    EXPECT_EQ(UpdateRZMName(old, ""), expected);
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_EQ(UpdateRZMName(expected, ""), expected) << "unchanged, nothing moves";
    EXPECT_FALSE(UpdateRZMName(folder + "missing.RZM", ""));
    EXPECT_EQ(LastError(), LibraryError::NotOpen);
}

TEST(MinimizeRZM, KeepsPicturesAndTimesButNotTheDrawing)
{
    const std::string file = test::Scratch("mini.rzm").string();
    ASSERT_TRUE(MakeRZM(file, VectorSheet(), "", "", 0, false));
    platform::FileTime modified;
    std::uint16_t fileType = 0;
    {
        CRZM document(file.c_str(), "", 0);
        ASSERT_EQ(document.GetDrawingModifiedFileTime(0, modified), 1);
        fileType = document.DrawingData(0)->FileType;
    }
    ASSERT_TRUE(MinimizeRZM(file, ""));

    CRZM document(file.c_str(), "", 0);
    ASSERT_TRUE(document.m_bOpen);
    EXPECT_EQ(document.GetDirMiniRZM(), 1);
    EXPECT_EQ(document.GetDrawingSize(0), 0U);
    EXPECT_EQ(document.DrawingData(0)->FileType, fileType);
    EXPECT_EQ(document.GetPreviewWidth(0), 657U);
    platform::FileTime after;
    ASSERT_EQ(document.GetDrawingModifiedFileTime(0, after), 1);
    EXPECT_EQ(after, modified);

    EXPECT_FALSE(MinimizeRZM(test::Scratch("absent.rzm").string(), ""));
    EXPECT_FALSE(std::filesystem::exists(test::Scratch("absent.rzm")));
}

TEST(AddNewDrawingToRZM, StoresPage0WithPicturesAndTellsWhyItFailed)
{
    ASSERT_FALSE(platform::FileExists(Defaults().job.PenSet)) << "the pen set is left out";
    const std::string file = test::Scratch("added.rzm").string();
    {
        CRZM document(file.c_str(), "", 1);
        ASSERT_TRUE(document.m_bOpen);
        EXPECT_TRUE(AddNewDrawingToRZM(document, VectorSheet(), 0, false));
        EXPECT_EQ(document.GetNumPages(), 1U);
        EXPECT_EQ(document.GetPreviewWidth(0), 657U);
        EXPECT_EQ(document.GetThumbnailHeight(0), 104U);

        (void)platform::TakeErrorInfo();
        EXPECT_FALSE(AddNewDrawingToRZM(document, test::Scratch("missing.plt").string(), 0, false));
        EXPECT_EQ(LastError(), LibraryError::Drawing);
        const auto error = platform::TakeErrorInfo();
        ASSERT_TRUE(error) << "callers show the error information of a failure";
        std::string source;
        error->GetSource(&source);
        EXPECT_EQ(source, "RZM3.DLL");
        ASSERT_TRUE(document.Close());
    }
    CRZM document(file.c_str(), "", 0);
    EXPECT_EQ(document.GetNumPages(), 1U);
    EXPECT_EQ(document.GetPreviewWidth(0), 657U) << "the failure changed nothing";
}

} // namespace
} // namespace rzm
