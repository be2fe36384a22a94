// The block kinds' own rules: placement in the page, old forms, kept fields.
#include "basekit/checksums.h"
#include "platform/files.h"
#include "rzm/container/document_core.h"
#include "rzm/container/rzm_document.h"
#include "rzm/format/directory.h"
#include "support/folders.h"

#include <gtest/gtest.h>

namespace {

using Bytes = platform::Bytes;

std::string Path(std::string_view name)
{
    return test::Scratch(name).string();
}

TEST(Blocks, PicturesTakeTheirPlaceInThePagesOrder)
{
    CRZM document(Path("order.rzm").c_str(), "pw", 1);
    ASSERT_EQ(document.SetSecurityGUID("0a1b2c3d-4e5f-4061-8273-8495a6b7c8d9"), 1);
    const Bytes picture(500, 'p');
    ASSERT_EQ(document.SetThumbnail(0, 5, 5, nullptr, picture.data(), 100), 1);
    ASSERT_EQ(document.SetPreview(0, 50, 50, nullptr, picture.data(), 500), 1);
    const CRZMPage& page = document.Core().pages[0];
    EXPECT_LT(page.Preview.Offset, page.Thumbnail.Offset);
    EXPECT_EQ(page.Preview.Encryption, 0) << "pictures are stored plain";
    EXPECT_EQ(page.Preview.Offset + page.Preview.BlockSize, page.Thumbnail.Offset);

    ASSERT_EQ(document.SetTitleBlock(0, 5, 5, nullptr, picture.data(), 200), 1);
    platform::Guid first;
    document.GetTitleBlockGUID(0, first);
    ASSERT_EQ(document.DeleteTitleBlock(0), 1);
    EXPECT_EQ(document.GetTitleBlockSize(0), 0u);
    EXPECT_EQ(document.DeleteTitleBlock(0), 0);
    ASSERT_EQ(document.SetTitleBlock(0, 5, 5, nullptr, picture.data(), 200), 1);
    platform::Guid second;
    document.GetTitleBlockGUID(0, second);
    EXPECT_NE(first, second);
}

TEST(Blocks, DefaultsOfAPageWithoutTheBlock)
{
    CRZM document(Path("defaults.rzm").c_str(), nullptr, 1);
    ASSERT_EQ(document.AddNewPageToFile(), 1);
    EXPECT_EQ(document.GetDrawingHorzDPI(0), 400u);
    EXPECT_EQ(document.GetDrawingFileType(0), 0u);
    EXPECT_EQ(document.GetDrawingAlignment(0), 1);
    platform::Guid guid;
    EXPECT_EQ(document.GetDrawingGUID(0, guid), 1);
    EXPECT_EQ(document.GetInfoGUID(0, guid), 0);
    EXPECT_STREQ(document.GetInfoParentModifiedDate(0), "01-01-1601");
    EXPECT_STREQ(document.GetInfoParentModifiedTime(0), "12:00:00 AM");
    EXPECT_EQ(document.GetDrawingHorzDPI(1), 0u) << "past the last page";
    EXPECT_EQ(CRZM::DetectFileType(Path("missing").c_str(), nullptr, 0), 1);

    EXPECT_EQ(document.GetInfoBlockSize(0), 0u);
    ASSERT_EQ(document.SetInfoStampFlag(0, 1), 1);
    EXPECT_EQ(document.GetInfoBlockSize(0), 66u);
    EXPECT_EQ(document.GetInfoStampFlag(0), 1);
}

TEST(Blocks, NamesAreFoundAsEachListWants)
{
    CRZM document(Path("names.rzm").c_str(), nullptr, 1);
    const Bytes data(50, 'n');
    ASSERT_EQ(document.SetUserBlock("Notes", nullptr, data.data(), 10, 0, 0), 1);
    ASSERT_EQ(document.SetUserBlock("NOTES", nullptr, data.data(), 20, 0, 0), 1);
    EXPECT_EQ(document.GetNumUserBlocks(), 1u);
    EXPECT_STREQ(document.GetUserBlockName(0u), "Notes");
    EXPECT_EQ(document.GetUserBlockSize("notes"), 20u);
    EXPECT_EQ(document.SetUserBlock("", nullptr, data.data(), 10, 0, 0), 0);
    EXPECT_EQ(document.SetPageUserBlock(1, 1, "x", nullptr, data.data(), 10, 0, 0), 0);
    EXPECT_EQ(document.GetNumPages(), 0u);

    ASSERT_EQ(document.SetStamp(0, 0, "Stamp 1", nullptr, nullptr, data.data(), 30, 0, 0), 1);
    ASSERT_EQ(document.SetStamp(1u, "STAMP 1", nullptr, data.data(), 40, 0, 0), 1);
    EXPECT_EQ(document.GetStampNumber(0, "STAMP 1"), 0u);
    EXPECT_EQ(document.GetStampSize(0, 0), 30u) << "placements find their image byte for byte";

    ASSERT_EQ(document.SetDrawing(0, nullptr, data.data(), 50, 0, 0), 1);
    ASSERT_EQ(document.SetDrawingPenSet(0, "Pens", nullptr, data.data(), 25, 0, 0), 1);
    ASSERT_EQ(document.SetDrawingPenSet(0, "PENS", nullptr, data.data(), 35, 0, 0), 1);
    EXPECT_STREQ(document.GetPenSetName(1), "");
    EXPECT_EQ(document.GetDrawingPenSetSize(0), 35u);
    EXPECT_STREQ(document.GetDrawingPenSetName(0), "Pens");
}

TEST(Blocks, UnknownFieldsAndOldFormsSurviveARewrite)
{
    const std::string path = Path("kept.rzm");
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_EQ(document.SetRedLine(0, 0, nullptr, reinterpret_cast<const std::uint8_t*>("PD;"),
                                      3, 0, 0),
                  1);
        // A field this library does not know, as a later version might write it.
        tagRZMDrawing record = *document.DrawingData(0);
        record.Extra = {60, 0, 1, 2, 3, 4, 5, 6, 7};
        rzm::FieldWriter fields;
        rzm::EncodeDrawingHeader(record, fields);
        const Bytes header = fields.Seal(record.Extra);
        ASSERT_EQ(document.SetRedLineHeader(0, 0, nullptr, header.data(), header.size()), 1);
        ASSERT_EQ(document.SetRedLineAuthor(0, 0, "Later"), 1);
        ASSERT_EQ(document.Close(), 1);
    }
    CRZM document(path.c_str(), nullptr, 1);
    std::uint32_t size = 0;
    std::uint8_t* stored = document.GetRedLineHeader(0, 0, nullptr, &size);
    ASSERT_NE(stored, nullptr);
    const Bytes header(stored, stored + size);
    CRZM::RZMFree(stored);
    const Bytes tail(header.end() - 15, header.end() - 6);
    EXPECT_EQ(tail, (Bytes{60, 0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_STREQ(document.GetRedLineAuthor(0, 0), "Later");
}

TEST(Blocks, AnOlderFormatIsRewrittenOnlyWhenOpenForWriting)
{
    const std::string path = Path("old.rzm");
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_EQ(
            document.SetDrawing(0, nullptr, reinterpret_cast<const std::uint8_t*>("PD;"), 3, 0, 0),
            1);
        ASSERT_EQ(document.Close(), 1);
    }
    // Tag 1 of the directory, the format's minor version, follows the head and tag 0.
    Bytes file = platform::ReadFile(path);
    const std::size_t at = file.size() - rzm::ReadTail(file) + 24 + 6;
    file[at] = 8;
    platform::ReplaceFile(path, file);
    {
        CRZM reader(path.c_str(), nullptr, 0);
        EXPECT_EQ(reader.Core().dir.FormatMinor, 8);
    }
    EXPECT_EQ(platform::ReadFile(path), file);
    {
        CRZM writer(path.c_str(), nullptr, 1);
        ASSERT_EQ(writer.Close(), 1);
    }
    CRZM upgraded(path.c_str(), nullptr, 0);
    EXPECT_EQ(upgraded.Core().dir.FormatMinor, 9);
    EXPECT_EQ(upgraded.GetDrawingSize(0), 3u);
}

TEST(Blocks, SettingTheDatabaseGuidKeepsTheDocumentsTimes)
{
    const std::string path = Path("times.rzm");
    platform::FileTime modified, header;
    {
        CRZM document(path.c_str(), nullptr, 1);
        document.DontDeleteOnClose();
        document.GetModifiedFileTime(modified);
        document.GetDirHeaderModifiedFileTime(header);
    }
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_EQ(document.SetDBGUID("  1234  "), 1);
        EXPECT_STREQ(document.GetDBGUID(), "1234");
    }
    CRZM document(path.c_str(), nullptr, 0);
    platform::FileTime after;
    document.GetModifiedFileTime(after);
    EXPECT_EQ(after, modified);
    document.GetDirHeaderModifiedFileTime(after);
    EXPECT_EQ(after, header);
    EXPECT_STREQ(document.GetDBGUID(), "1234");
}

} // namespace

namespace {

TEST(Blocks, OldDocumentPropertiesInAnInformationBlockMoveToTheDirectory)
{
    const std::string path = Path("old-info.rzm");
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_EQ(document.AddNewPageToFile(), 1);
        ASSERT_EQ(document.AddNewPageToFile(), 1);
        // Tag 5 is the author, tag 10 the sheet that older files kept in every page.
        rzm::FieldWriter fields;
        fields.Text(5, "Old author").Text(10, "A-101");
        const Bytes stored = fields.Seal({});
        ASSERT_EQ(document.SetInfoBlock(1, nullptr, stored.data(), stored.size()), 1);
        // As an older writer left it: the directory without the sheet, of version 1.8.
        document.Core().dir.Sheet.clear();
        document.Core().pages[1].Info.Changed = false;
    }
    Bytes file = platform::ReadFile(path);
    file[file.size() - rzm::ReadTail(file) + 24 + 6] = 8;
    platform::ReplaceFile(path, file);
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_TRUE(document.m_bOpen);
        EXPECT_STREQ(document.GetDirSheet(), "A-101");
    }
    CRZM document(path.c_str(), nullptr, 0);
    EXPECT_STREQ(document.GetDirSheet(), "A-101");
    std::uint32_t size = 0;
    std::uint8_t* info = document.GetInfoBlock(1, nullptr, &size);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(info), size).find("A-101"), std::string::npos)
        << "the close keeps it in the directory only";
    CRZM::RZMFree(info);
}

TEST(Blocks, BlocksFoundByTheScanGetTheirMissingGuidsWhenWritable)
{
    const std::string path = Path("scan-guids.rzm");
    {
        CRZM document(path.c_str(), nullptr, 1);
        const Bytes data(30, 'g');
        ASSERT_EQ(document.SetDrawing(0, nullptr, data.data(), data.size(), 0, 0), 1);
        ASSERT_EQ(document.SetPageGUID(0, platform::Guid{}), 1);
        ASSERT_EQ(document.SetDrawingGUID(0, platform::Guid{}), 1);
    }
    // The directory again, without its entry table: readers must scan the blocks.
    Bytes file = platform::ReadFile(path);
    const std::uint32_t size = rzm::ReadTail(file);
    rzm::DirectoryProperties dir;
    std::vector<tagRZMDirEntry> entries;
    rzm::DecodeDirectory(platform::ByteView(file).last(size), dir, entries);
    ASSERT_EQ(entries.size(), 2u);
    file.resize(file.size() - size);
    const Bytes directory = rzm::EncodeDirectory(dir, {});
    file.insert(file.end(), directory.begin(), directory.end());
    platform::ReplaceFile(path, file);

    platform::Guid page, drawing;
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_TRUE(document.m_bOpen);
        ASSERT_EQ(document.GetPageGUID(0, page), 1);
        ASSERT_EQ(document.GetDrawingGUID(0, drawing), 1);
        EXPECT_FALSE(page.IsNil());
        EXPECT_FALSE(drawing.IsNil());
    }
    CRZM document(path.c_str(), nullptr, 0);
    platform::Guid again;
    document.GetPageGUID(0, again);
    EXPECT_EQ(again, page);
    document.GetDrawingGUID(0, again);
    EXPECT_EQ(again, drawing);
}

} // namespace
