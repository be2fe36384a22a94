#include "netpublish/errors.h"
#include "netpublish/rzm_metadata.h"

#include "basekit/error_interfaces.h"
#include "netpublish/info_objects.h"

#include "imaging/vectorcode/encoder.h"
#include "platform/files.h"
#include "rzm/library/make_document.h"
#include "rzm/pictures/module_defaults.h"
#include "support/folders.h"

#include <gtest/gtest.h>

namespace netpublish {
namespace {

constexpr const char* PageGuidText = "0b1c2d3e-4f50-6172-8394-a5b6c7d8e9f0";

TEST(PaperDefaults, MetricSizesBecomeInches)
{
    rzm::DefaultsScope scope;
    SetPaperDefaults({.metric = true, .width = 841, .height = 594});
    EXPECT_NEAR(rzm::Defaults().job.PaperWidth, 33.11, 0.005);
    EXPECT_NEAR(rzm::Defaults().job.PaperHeight, 23.39, 0.005);
    SetPaperDefaults({.metric = false, .width = 36, .height = 24});
    EXPECT_EQ(rzm::Defaults().job.PaperWidth, 36.0);
}

TEST(CopyIntoRZM, WritesThePresentFieldsAndReadsThemBack)
{
    const std::string file = test::Scratch("fields.rzm").string();
    RzmDirectoryRecord record;
    record.vault = "V-1";
    record.issue = "Issue 4";
    record.sheet = "A-101";
    record.description = "(unsupplied)";
    record.printSequence = 230000;
    record.activePage = 5;
    record.author = "alice";
    record.digitallyCreated = 1;
    record.pageGuid = PageGuidText;
    record.infoGuid = "not a guid";
    record.containerGuid = "c0ffee00-0000-0000-0000-000000000001";
    record.seed = "7";
    {
        CRZM document(file.c_str(), "", 1);
        ASSERT_TRUE(document.m_bOpen);
        ASSERT_EQ(document.AddNewPageToFile(), 1);
        // A GUID text that does not convert is skipped without failing.
        EXPECT_EQ(CopyIntoRZM(document, record), platform::S_OK);
        EXPECT_EQ(CopyIntoRZM(document, RzmDirectoryRecord{}), platform::S_OK);
    }
    CRZM document(file.c_str(), "", 0);
    ASSERT_TRUE(document.m_bOpen);
    RzmDirectoryRecord back;
    back.release = "kept"; // an empty text in the document leaves the field as it was
    CopyFromRZM(document, back);
    EXPECT_EQ(back.vault, "V-1");
    EXPECT_EQ(back.issue, "Issue 4");
    EXPECT_EQ(back.sheet, "A-101");
    EXPECT_EQ(back.description, "(unsupplied)");
    EXPECT_EQ(back.seed, "7");
    EXPECT_EQ(back.release, "kept");
    EXPECT_EQ(back.printSequence, 230000u);
    EXPECT_EQ(back.activePage, 0) << "the active page is always 0";
    EXPECT_EQ(back.author, "alice");
    EXPECT_EQ(back.digitallyCreated, 1);
    EXPECT_EQ(back.pageGuid, PageGuidText);
    EXPECT_EQ(back.containerGuid, "c0ffee00-0000-0000-0000-000000000001");
}

TEST(CopyIntoRZM, ARefusedFieldFailsTheCopyAfterTheOthersAreWritten)
{
    const std::string file = test::Scratch("refused.rzm").string();
    {
        CRZM document(file.c_str(), "", 1);
        document.DontDeleteOnClose();
    }
    // The order of the copy puts the description before the sheet and the vault.
    RzmDirectoryRecord record;
    record.sheet = "A-102";
    record.description = std::string(70000, 'x'); // longer than any stored text
    record.vault = "V-2";
    {
        CRZM document(file.c_str(), "", 1);
        ASSERT_TRUE(document.m_bOpen);
        EXPECT_EQ(CopyIntoRZM(document, record), NETPUB_E_RZM_ERROR);
    }
    CRZM document(file.c_str(), "", 0);
    EXPECT_STREQ(document.GetDirSheet(), "A-102");
    EXPECT_STREQ(document.GetDirVault(), "V-2");
}

TEST(WritePlotPrefsBlock, StoresTheBlockUnderItsName)
{
    const std::string file = test::Scratch("prefs.rzm").string();
    rzm::CRZMPlotPrefs prefs;
    prefs.Values().tag7 = "Model";
    {
        CRZM document(file.c_str(), "", 1);
        EXPECT_EQ(WritePlotPrefsBlock(document, prefs), platform::S_OK);
    }
    CRZM document(file.c_str(), "", 0);
    std::uint32_t size = 0;
    std::uint8_t* block = document.GetUserBlock(rzm::PlotPrefsUserBlockName, nullptr, &size);
    ASSERT_TRUE(block);
    EXPECT_EQ(rzm::CRZMPlotPrefs(platform::ByteView(block, size)), prefs);
    CRZM::RZMFree(block);
    EXPECT_EQ(WritePlotPrefsBlock(document, prefs), NETPUB_E_RZM_ERROR) << "opened for reading";
}

TEST(OpenExistingRzm, RefusesAMissingFileAndLeavesNoneBehind)
{
    std::unique_ptr<CRZM> document;
    const std::string missing = test::Scratch("missing.rzm").string();
    EXPECT_EQ(OpenExistingRzm(missing, document), NETPUB_E_RZM_ERROR);
    EXPECT_FALSE(document);
    EXPECT_FALSE(platform::FileExists(missing));
}

/// A document with a drawing on its page, open for changes.
struct PageDocument {
    explicit PageDocument(const std::string& name)
        : file(test::Scratch(name).string()), document(file.c_str(), "", 1)
    {
        imaging::Encoder code(400, "sheet.plt", 0);
        code.IncludeInExtents(0, 0);
        code.IncludeInExtents(400, 400);
        code.Polygon(std::vector<imaging::JuvVertex>{{{0, 0}, true}, {{400, 0}}, {{0, 400}}});
        const platform::Bytes bytes = code.Finish();
        const auto sheet =
            test::WriteScratch(name + ".juv", std::string(bytes.begin(), bytes.end()));
        EXPECT_TRUE(rzm::AddNewDrawingToRZM(document, sheet.string(), 0, false));
    }
    std::string file;
    CRZM document;
};

TEST(SetRZMDefaults, TakesTheOffsetsOnlyWithoutAlignment)
{
    rzm::DefaultsScope scope;
    const auto info = NewRzmInfo();
    ASSERT_EQ(info->put_PenSetFullPath(platform::Variant("/pens/a.pen")), platform::S_OK);
    ASSERT_EQ(info->put_Alignment(platform::Variant(2)), platform::S_OK);
    ASSERT_EQ(info->put_DrawingXOffset(platform::Variant(40)), platform::S_OK);
    rzm::Defaults().job.XOffset = 7;
    SetRZMDefaults(*info);
    EXPECT_EQ(rzm::Defaults().job.PenSet, "/pens/a.pen");
    EXPECT_EQ(rzm::Defaults().job.XOffset, 7.0);
    ASSERT_EQ(info->put_Alignment(platform::Variant(0)), platform::S_OK);
    SetRZMDefaults(*info);
    EXPECT_EQ(rzm::Defaults().job.XOffset, 40.0);
}

TEST(WriteToCRZM, RemovesNoBorderWithoutTheFlag)
{
    rzm::DefaultsScope scope;
    PageDocument page("drawing.rzm");
    const auto info = NewRzmInfo();
    ASSERT_EQ(info->put_BorderSize(platform::Variant(12.9)), platform::S_OK);
    ASSERT_EQ(info->put_OrigDrawingFilename(platform::Variant("A-101.plt")), platform::S_OK);
    WriteToCRZM(page.document, *info);
    EXPECT_EQ(page.document.GetDrawingBorderSize(0), 0);
    EXPECT_EQ(rzm::Defaults().job.BorderRemoval, 0);
    EXPECT_STREQ(page.document.GetDrawingName(0), "A-101.plt");

    ASSERT_EQ(info->put_BorderRemoval(platform::Variant(1)), platform::S_OK);
    WriteToCRZM(page.document, *info);
    EXPECT_EQ(page.document.GetDrawingBorderSize(0), 12);
}

TEST(WriteToCRZMRepub, AnIdentityThatIsNoGuidFailsAfterTheOnesBeforeIt)
{
    PageDocument page("repub.rzm");
    const auto info = NewRzmInfo();
    const char* guids[] = {
        "11111111-0000-0000-0000-000000000001", "11111111-0000-0000-0000-000000000002",
        "11111111-0000-0000-0000-000000000003", "11111111-0000-0000-0000-000000000004"};
    ASSERT_EQ(info->put_DrawingGuid(platform::Variant(guids[0])), platform::S_OK);
    ASSERT_EQ(info->put_PreviewGuid(platform::Variant(guids[1])), platform::S_OK);
    ASSERT_EQ(info->put_ThumbnailGuid(platform::Variant(guids[2])), platform::S_OK);
    ASSERT_EQ(info->put_PageGuid(platform::Variant(guids[3])), platform::S_OK);
    ASSERT_EQ(info->put_PenSetGuid(platform::Variant("not a guid")), platform::S_OK);
    ASSERT_EQ(info->put_RzmGuid(platform::Variant("  R7  ")), platform::S_OK);
    HRESULT code = platform::S_OK;
    try {
        WriteToCRZMRepub(page.document, *info);
    } catch (const basekit::ComError& error) {
        code = error.code;
    }
    // The pen set's identity comes last: everything before it is in the document.
    EXPECT_EQ(code, NETPUB_E_RZM_ERROR);
    platform::Guid written;
    ASSERT_EQ(page.document.GetPageGUID(0, written), 1);
    EXPECT_EQ(written.ToString(), guids[3]);
    EXPECT_STREQ(page.document.GetDBGUID(), "R7");
}

} // namespace
} // namespace netpublish
