#include "platform/files.h"
#include "rzm/container/document_core.h"
#include "rzm/container/rzm_document.h"
#include "rzm/startup/library_state.h"
#include "support/folders.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

namespace {

std::string Path(std::string_view name)
{
    return test::Scratch(name).string();
}

TEST(Lifecycle, NewDocumentThatGainsNothingGoesAtClose)
{
    const std::string path = Path("new.rzm");
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_TRUE(document.m_bOpen);
        EXPECT_TRUE(document.m_bNewFile);
        EXPECT_TRUE(platform::FileExists(path));
    }
    EXPECT_FALSE(platform::FileExists(path));

    {
        CRZM document(path.c_str(), nullptr, 1);
        document.DontDeleteOnClose();
    }
    ASSERT_TRUE(platform::FileExists(path));
    CRZM reopened(path.c_str(), nullptr, 0);
    EXPECT_TRUE(reopened.m_bOpen);
    EXPECT_EQ(reopened.GetNumPages(), 0u);
}

TEST(Lifecycle, ReadingAMissingOrEmptyFileFailsAndTouchesNothing)
{
    const std::string missing = Path("missing.rzm");
    EXPECT_FALSE(CRZM(missing.c_str(), nullptr, 0).m_bOpen);
    EXPECT_FALSE(platform::FileExists(missing));

    const std::string empty = test::WriteScratch("empty.rzm", "").string();
    EXPECT_FALSE(CRZM(empty.c_str(), nullptr, 0).m_bOpen);
    EXPECT_TRUE(platform::FileExists(empty));
}

TEST(Lifecycle, ANewDocumentThatCannotBeCreatedWholeLeavesNoFile)
{
    const std::string path = Path("full.rzm");
    {
        test::FullDisk full(100);
        CRZM document(path.c_str(), nullptr, 1);
        EXPECT_FALSE(document.m_bOpen);
    }
    EXPECT_FALSE(platform::FileExists(path));
}

TEST(Lifecycle, TemporaryFilesAreMadeEmptyInTheLibrarysFolderUnderItsPrefix)
{
    // Started again, so that its folder lies in this test's station.
    rzm::StopLibrary();
    CRZM document(Path("temp.rzm").c_str(), nullptr, 1);
    const std::string first = document.GetTempFileNameA();
    const std::string second = document.GetTempFileNameA();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    const std::filesystem::path path(first);
    EXPECT_TRUE(path.filename().string().starts_with("RZM"));
    EXPECT_EQ(path.parent_path().string() + "/", rzm::LibraryTempFolder());
    EXPECT_EQ(platform::GetFileInfo(first)->size, 0u);
    platform::RemoveFile(first);
    platform::RemoveFile(second);
}

TEST(Lifecycle, DirectoryPropertiesSurviveAReopen)
{
    const std::string path = Path("props.rzm");
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_TRUE(document.m_bOpen);
        EXPECT_EQ(document.SetDirProject("Bridge 7"), 1);
        EXPECT_EQ(document.SetDirSheet(".a/b:c\xE9"), 1);
        EXPECT_EQ(document.SetDirCDSerialNum("one"), 1);
        EXPECT_EQ(document.SetDirCDSerialNum("two"), 0);
        EXPECT_EQ(document.AddNewPageToFile(), 1);
        EXPECT_EQ(document.Close(), 1);
    }
    CRZM document(path.c_str(), nullptr, 0);
    ASSERT_TRUE(document.m_bOpen);
    EXPECT_STREQ(document.GetDirProject(), "Bridge 7");
    EXPECT_STREQ(document.GetDirSheet(), "xaxbxcx");
    EXPECT_STREQ(document.GetDirCDSerialNum(), "one");
    EXPECT_EQ(document.GetNumPages(), 1u);
    EXPECT_EQ(document.SetDirProject("other"), 0);
}

TEST(Lifecycle, ReadingOnePageReadsNoOtherPagesHeaders)
{
    const std::string path = Path("lazy.rzm");
    const platform::Bytes drawing(3000, 'd');
    {
        CRZM document(path.c_str(), nullptr, 1);
        for (std::uint32_t page = 0; page < 6; ++page)
            ASSERT_EQ(document.SetDrawing(page, nullptr, drawing.data(), drawing.size(), 1, 0), 1);
    }
    CRZM document(path.c_str(), nullptr, 0);
    ASSERT_EQ(document.GetNumPages(), 6u);
    std::uint32_t size = 0;
    std::uint8_t* bytes = document.GetDrawing(4, nullptr, &size);
    ASSERT_NE(bytes, nullptr);
    CRZM::RZMFree(bytes);
    for (std::uint32_t page = 0; page < 6; ++page) {
        const CRZMPage& record = document.Core().pages[page];
        EXPECT_EQ(record.Loaded, page == 4) << page;
        EXPECT_EQ(record.Drawing.Loaded, page == 4) << page;
    }
}

} // namespace
