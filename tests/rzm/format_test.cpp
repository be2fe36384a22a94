// The stored form, judged by an independent reader of the format.
#include "platform/files.h"
#include "platform/process.h"
#include "rzm/container/rzm_document.h"
#include "rzm/format/directory.h"
#include "rzm/format/typed_headers.h"
#include "support/folders.h"

#include <gtest/gtest.h>

#include <random>

namespace {

platform::Bytes Noise(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    platform::Bytes bytes(size);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

platform::Bytes Text(std::size_t size)
{
    platform::Bytes bytes(size);
    for (std::size_t n = 0; n < size; ++n)
        bytes[n] = static_cast<std::uint8_t>("PA0,0;PD100,100;"[n % 16]);
    return bytes;
}

TEST(Format, HeadersWithoutTextsHaveTheirFixedSizes)
{
    EXPECT_EQ(rzm::PageHeaderSize(CRZMPage{}), 24u);
    EXPECT_EQ(rzm::FileEntryHeaderSize(tagRZMFileEntry{}), 48u);
    EXPECT_EQ(rzm::CompanyHeaderSize(tagRZMCompany{}), 54u);
    EXPECT_EQ(rzm::ImageHeaderSize(tagRZMImage{}), 60u);
    EXPECT_EQ(rzm::InfoHeaderSize(tagRZMInfoBlock{}), 66u);
    EXPECT_EQ(rzm::DrawingHeaderSize(tagRZMDrawing{}), 214u);
    tagRZMDrawing stamped;
    stamped.StampedDrawingTime.ticks = 1;
    EXPECT_EQ(rzm::DrawingHeaderSize(stamped), 224u);

    // And the encoders write exactly that much.
    rzm::FieldWriter fields;
    rzm::EncodeDrawingHeader(stamped, fields);
    EXPECT_EQ(fields.Seal({}).size(), 224u);
}

TEST(Format, AnIndependentReaderAcceptsADocumentWithEveryBlockKind)
{
    const std::string path = test::Scratch("all.rzm").string();
    const platform::Bytes drawing0 = Text(100'000);
    const platform::Bytes drawing1 = Noise(40'000, 1); // does not shrink: stored as it is
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_TRUE(document.m_bOpen);
        ASSERT_EQ(document.SetDrawing(0, nullptr, drawing0.data(), drawing0.size(), 1, 0), 1);
        ASSERT_EQ(document.SetDrawing(1, nullptr, drawing1.data(), drawing1.size(), 1, 0), 1);
        const platform::Bytes picture = Noise(3000, 2);
        for (std::uint32_t page : {0u, 1u}) {
            ASSERT_EQ(document.SetThumbnail(page, 15, 10, nullptr, picture.data(), 1000), 1);
            ASSERT_EQ(document.SetPreview(page, 60, 40, nullptr, picture.data(), 3000), 1);
            ASSERT_EQ(document.SetTitleBlock(page, 6, 4, nullptr, picture.data(), 500), 1);
            ASSERT_EQ(document.SetRedLine(page, 0, nullptr, drawing0.data(), 700, 1, 0), 1);
            ASSERT_EQ(document.SetStamp(page, 0, "Approved", nullptr, nullptr, drawing0.data(), 300,
                                        1, 0),
                      1);
            ASSERT_EQ(document.SetStampPreview(page, 0, 8, 8, nullptr, picture.data(), 64), 1);
            ASSERT_EQ(document.SetInfoAuthor(page, "Operator"), 1);
            ASSERT_EQ(document.SetPageUserBlock(page, "notes", nullptr, drawing0.data(), 900, 1, 0),
                      1);
        }
        ASSERT_EQ(document.SetDrawingPenSet(0, "Pens A", nullptr, drawing0.data(), 2000, 1, 0), 1);
        ASSERT_EQ(document.SetUserBlock("ledger", nullptr, drawing0.data(), 1200, 0, 0), 1);
        ASSERT_EQ(document.SetPlovigrapherName("Print Shop"), 1);
        ASSERT_EQ(document.SetCustomerGraphic(nullptr, picture.data(), 256), 1);
        ASSERT_EQ(document.SetDirProject("Bridge"), 1);
        ASSERT_EQ(document.Close(), 1);
    }
    const auto out = test::Scratch("out");
    platform::CreateFolders(out.string());
    const auto result = platform::RunProgram(
        {"python3",
         {test::SourcePath("tests/rzm/read_container.py").string(), path, out.string()}});
    EXPECT_TRUE(result.Succeeded()) << result.output << result.errorOutput;
    EXPECT_EQ(platform::ReadFile((out / "drawing0.bin").string()), drawing0);
    EXPECT_EQ(platform::ReadFile((out / "drawing1.bin").string()), drawing1);

    CRZM reopened(path.c_str(), nullptr, 0);
    ASSERT_TRUE(reopened.m_bOpen);
    EXPECT_STREQ(reopened.GetInfoAuthor(1), "Operator");
    EXPECT_STREQ(reopened.GetPlovigrapherName(), "Print Shop");
    EXPECT_STREQ(reopened.GetDrawingPenSetName(0), "Pens A");
    EXPECT_EQ(reopened.GetCustomerGraphicSize(), 256u);
    std::uint32_t size = 0;
    std::uint8_t* bytes = reopened.GetDrawing(0, nullptr, &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(platform::Bytes(bytes, bytes + size), drawing0);
    CRZM::RZMFree(bytes);
}

TEST(Format, ZeroTimesOfTheDirectoryReadAsTheTimeBeforeThem)
{
    rzm::DirectoryProperties written;
    written.Created.ticks = 1000;
    rzm::DirectoryProperties read;
    std::vector<tagRZMDirEntry> entries;
    rzm::DecodeDirectory(rzm::EncodeDirectory(written, {}), read, entries);
    EXPECT_EQ(read.Modified.ticks, 1000u);
    EXPECT_EQ(read.HeaderModified.ticks, 1000u) << "the modified time, itself read as created";
}

} // namespace
