// A refused or failed change leaves the document as it was, and says so.
#include "platform/error_info.h"
#include "platform/files.h"
#include "platform/process.h"
#include "rzm/cipher/stamp_password.h"
#include "rzm/container/document_core.h"
#include "rzm/container/rzm_document.h"
#include "support/folders.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <utility>

namespace {

using Bytes = platform::Bytes;

std::string Path(std::string_view name)
{
    return test::Scratch(name).string();
}

Bytes DrawingOf(CRZM& document, std::uint32_t page)
{
    std::uint32_t size = 0;
    std::uint8_t* bytes = document.GetDrawing(page, nullptr, &size);
    Bytes copy = bytes ? Bytes(bytes, bytes + size) : Bytes{};
    CRZM::RZMFree(bytes);
    return copy;
}

Bytes RedLineOf(CRZM& document, std::uint32_t page, std::uint32_t index)
{
    std::uint32_t size = 0;
    std::uint8_t* bytes = document.GetRedLine(page, index, nullptr, &size);
    Bytes copy = bytes ? Bytes(bytes, bytes + size) : Bytes{};
    CRZM::RZMFree(bytes);
    return copy;
}

bool ReaderAccepts(const std::string& path)
{
    return platform::RunProgram(
               {"python3", {test::SourcePath("tests/rzm/read_container.py").string(), path}})
        .Succeeded();
}

TEST(Faults, TextsAndBlocksTooLargeForTheFormatAreRefused)
{
    const std::string path = Path("large.rzm");
    CRZM document(path.c_str(), nullptr, 1);
    const std::string tooLong(70'000, 't');
    EXPECT_EQ(document.SetDirProject(tooLong.c_str()), 0);
    EXPECT_STREQ(document.GetDirProject(), "");
    ASSERT_EQ(
        document.SetRedLine(0, 0, nullptr, reinterpret_cast<const std::uint8_t*>("x"), 1, 0, 0), 1);
    EXPECT_EQ(document.SetRedLineAuthor(0, 0, tooLong.c_str()), 0);
    EXPECT_EQ(document.SetUserBlock(tooLong.c_str(), nullptr,
                                    reinterpret_cast<const std::uint8_t*>("x"), 1, 0, 0),
              0);

    // A source past 4 GiB cannot be addressed; a sparse file shows it without the disk space.
    const std::string huge = Path("huge.bin");
    const int descriptor = ::open(huge.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::ftruncate(descriptor, 0x100000001LL), 0);
    ::close(descriptor);
    const std::uint32_t before = document.GetRZMFileSize();
    EXPECT_EQ(document.SetUserBlock("huge", huge.c_str(), nullptr, 0, 0, 0), 0);
    EXPECT_EQ(document.GetNumUserBlocks(), 0u);
    EXPECT_EQ(document.GetRZMFileSize(), before);
    ASSERT_EQ(document.Close(), 1);
    EXPECT_TRUE(ReaderAccepts(path));
}

// Closes with the disk full just past the document's size; the close's result and whether it left
// an error record.
std::pair<int, std::optional<std::string>> CloseOnAFullDisk(CRZM& document)
{
    platform::TakeErrorInfo();
    int closed = 1;
    {
        test::FullDisk full(document.GetRZMFileSize() + 100);
        closed = document.Close();
    }
    const auto error = platform::TakeErrorInfo();
    std::string source;
    if (error)
        error->GetSource(&source);
    return {closed, error ? std::optional(source) : std::nullopt};
}

// A close that cannot write everything back says so and takes back the whole session, also the
// data that its setters wrote: a document half of whose changes reached it would be neither
// version. A new document is gone.
TEST(Faults, AFailedWriteBackAtCloseIsReportedAndTakesBackTheSession)
{
    const std::string path = Path("kept.rzm");
    {
        CRZM document(path.c_str(), nullptr, 1);
        const Bytes drawing(3000, 'd');
        ASSERT_EQ(document.SetDrawing(0, nullptr, drawing.data(), drawing.size(), 1, 0), 1);
        ASSERT_EQ(document.Close(), 1);
    }
    const Bytes before = platform::ReadFile(path);
    {
        CRZM document(path.c_str(), nullptr, 1);
        const Bytes user(1500, 'u');
        ASSERT_EQ(document.SetUserBlock("notes", nullptr, user.data(), user.size(), 0, 0), 1);
        ASSERT_EQ(document.SetDrawingName(0, std::string(3000, 'n').c_str()), 1);
        ASSERT_EQ(document.SetDirDescription(std::string(3000, 'x').c_str()), 1);
        EXPECT_EQ(CloseOnAFullDisk(document), std::pair(0, std::optional<std::string>("RZM3.DLL")));
    }
    EXPECT_EQ(platform::ReadFile(path), before);
    EXPECT_TRUE(ReaderAccepts(path));

    const std::string fresh = Path("full.rzm");
    {
        CRZM document(fresh.c_str(), nullptr, 1);
        const Bytes drawing(2000, 'd');
        ASSERT_EQ(document.SetDrawing(0, nullptr, drawing.data(), drawing.size(), 0, 0), 1);
        ASSERT_EQ(document.SetDirDescription(std::string(5000, 'x').c_str()), 1);
        EXPECT_EQ(CloseOnAFullDisk(document), std::pair(0, std::optional<std::string>("RZM3.DLL")));
    }
    EXPECT_FALSE(platform::FileExists(fresh));
}

TEST(Faults, AReplacementWhoseSourceCannotBeReadChangesNothing)
{
    const std::string path = Path("replace.rzm");
    const Bytes first(10'000, 'f');
    CRZM document(path.c_str(), nullptr, 1);
    ASSERT_EQ(document.SetDrawing(0, nullptr, first.data(), first.size(), 1, 0), 1);
    ASSERT_EQ(document.SetPreview(0, 2, 2, nullptr, first.data(), 300), 1);
    const std::uint32_t pageSize = document.Core().pages[0].BlockSize;
    const std::uint32_t fileSize = document.GetRZMFileSize();

    EXPECT_EQ(document.SetDrawing(0, Path("missing.plt").c_str(), nullptr, 0, 1, 0), 0);
    EXPECT_EQ(DrawingOf(document, 0), first);
    EXPECT_EQ(document.Core().pages[0].BlockSize, pageSize);
    EXPECT_EQ(document.GetRZMFileSize(), fileSize);
    EXPECT_EQ(document.GetPreviewSize(0), 300u);

    // Nor does one that finds the disk full: the room is claimed before anything moves.
    const Bytes larger(50'000, 'l');
    {
        test::FullDisk full(fileSize + 1000);
        EXPECT_EQ(document.SetDrawing(0, nullptr, larger.data(), larger.size(), 0, 0), 0);
    }
    EXPECT_EQ(DrawingOf(document, 0), first);
    EXPECT_EQ(document.GetRZMFileSize(), fileSize);
    ASSERT_EQ(document.Close(), 1);
    EXPECT_TRUE(ReaderAccepts(path));
}

TEST(Faults, AFailedReplacementKeepsHowTheOldDataIsStored)
{
    const std::string path = Path("stored-as.rzm");
    const Bytes first(2'000, 'r');
    {
        CRZM document(path.c_str(), "pw", 1);
        ASSERT_EQ(document.SetSecurityGUID("0a1b2c3d-4e5f-4061-8273-8495a6b7c8d9"), 1);
        ASSERT_EQ(document.SetRedLine(0, 0, nullptr, first.data(), first.size(), 0, 0), 1);
        ASSERT_EQ(document.SetRedLineAuthor(0, 0, "Ann"), 1);
        // Asked to encipher and detect anew, it finds the source missing: the block is as it was.
        EXPECT_EQ(document.SetRedLine(0, 0, Path("missing.plt").c_str(), nullptr, 0, 0, 1), 0);
        EXPECT_EQ(RedLineOf(document, 0, 0), first);
        ASSERT_EQ(document.Close(), 1);
    }
    CRZM document(path.c_str(), "pw", 0);
    EXPECT_EQ(RedLineOf(document, 0, 0), first);
}

TEST(Faults, ABadRawHeaderLeavesTheLayerAsItWas)
{
    const std::string path = Path("header.rzm");
    const Bytes redline(800, 'r');
    CRZM document(path.c_str(), nullptr, 1);
    ASSERT_EQ(document.SetRedLine(0, 0, nullptr, redline.data(), redline.size(), 1, 0), 1);
    ASSERT_EQ(document.SetRedLineAuthor(0, 0, "Checker"), 1);
    std::uint32_t size = 0;
    std::uint8_t* header = document.GetRedLineHeader(0, 0, nullptr, &size);
    ASSERT_NE(header, nullptr);
    Bytes bad(header, header + size);
    CRZM::RZMFree(header);
    bad[3] ^= 0x40; // the check value no longer fits

    EXPECT_EQ(document.SetRedLineHeader(0, 0, nullptr, bad.data(), bad.size()), 0);
    EXPECT_EQ(document.SetRedLineHeader(0, 1, nullptr, bad.data(), bad.size()), 0);
    EXPECT_EQ(document.GetNumRedLines(0), 1u);
    EXPECT_STREQ(document.GetRedLineAuthor(0, 0), "Checker");
    EXPECT_EQ(RedLineOf(document, 0, 0), redline);
}

TEST(Faults, AStampsImageAndPreviewsStayWhileAnotherPlacementUsesThem)
{
    const std::string path = Path("stamps.rzm");
    const Bytes image(400, 's');
    CRZM document(path.c_str(), nullptr, 1);
    for (std::uint32_t index : {0u, 1u}) {
        ASSERT_EQ(document.SetStamp(0, index, "Approved", nullptr, nullptr, image.data(),
                                    image.size(), 1, 0),
                  1);
    }
    ASSERT_EQ(document.SetStampPreview(0, 0, 4, 4, nullptr, image.data(), 16), 1);
    ASSERT_EQ(
        document.SetStamp(1, 0, "Approved", nullptr, nullptr, image.data(), image.size(), 1, 0), 1);

    ASSERT_EQ(document.DeleteStamp(0, 0), 1);
    EXPECT_EQ(document.GetNumStamps(0), 1u);
    EXPECT_EQ(document.GetNumStampPreviews(0), 1u)
        << "the second placement on the page still shows it";
    EXPECT_EQ(document.GetStampSize(0, 0), 400u);
    ASSERT_EQ(document.DeleteStamp(0, 0), 1);
    EXPECT_EQ(document.GetNumStampPreviews(0), 0u);
    EXPECT_STREQ(document.GetStampName(0u), "Approved") << "page 1 still uses the image";
    ASSERT_EQ(document.DeleteStamp(1, 0), 1);
    EXPECT_STREQ(document.GetStampName(0u), "");
    ASSERT_EQ(document.Close(), 1);
    EXPECT_TRUE(ReaderAccepts(path));
}

TEST(Faults, AStampWhoseImageCannotBeWrittenIsNotPlaced)
{
    const std::string path = Path("unplaced.rzm");
    const Bytes image(400, 's');
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_EQ(
            document.SetStamp(0, 0, "Kept", nullptr, nullptr, image.data(), image.size(), 0, 0), 1);
        EXPECT_EQ(
            document.SetStamp(0, 1, "Lost", nullptr, Path("missing.cal").c_str(), nullptr, 0, 0, 0),
            0);
        EXPECT_EQ(document.GetNumStamps(0), 1u);
        // A renamed placement keeps its old name when its new image fails.
        EXPECT_EQ(document.SetStamp(0, 0, "Renamed", nullptr, Path("missing.cal").c_str(), nullptr,
                                    0, 0, 0),
                  0);
        EXPECT_STREQ(document.GetStampName(0, 0), "Kept");
        ASSERT_EQ(document.Close(), 1);
    }
    EXPECT_TRUE(ReaderAccepts(path));
    CRZM reopened(path.c_str(), nullptr, 0);
    EXPECT_EQ(reopened.GetNumStamps(0), 1u);
    EXPECT_STREQ(reopened.GetStampName(0, 0), "Kept");
}

// A stamp keeps the digest of its password, never the text, and admits the text or the digest.
TEST(Faults, StampPasswordsAreKeptAsDigestsAndCompared)
{
    const std::string path = Path("password.rzm");
    const Bytes image(10, 'i');
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_EQ(
            document.SetStamp(0, 0, "Seal", "Secret", nullptr, image.data(), image.size(), 0, 0),
            1);
        EXPECT_EQ(document.GetStampPassword(0, 0), rzm::StampPasswordDigest("Secret"));
        EXPECT_EQ(
            document.SetStamp(0, 0, "Seal", "secret", nullptr, image.data(), image.size(), 0, 0),
            0);
        // Given again, the text does not replace the digest; a copy hands over the digest itself.
        ASSERT_EQ(
            document.SetStamp(0, 0, "Seal", "Secret", nullptr, image.data(), image.size(), 0, 0),
            1);
        const std::string digest = document.GetStampPassword(0, 0);
        EXPECT_EQ(digest, rzm::StampPasswordDigest("Secret"));
        ASSERT_EQ(document.SetStamp(0, 1, "Copy", digest.c_str(), nullptr, image.data(),
                                    image.size(), 0, 0),
                  1);
        EXPECT_EQ(document.GetStampPassword(0, 1), digest);
        ASSERT_EQ(document.SetStamp(0, 2, "Open", "", nullptr, image.data(), image.size(), 0, 0),
                  1);
        EXPECT_STREQ(document.GetStampPassword(0, 2), "");

        EXPECT_EQ(document.SetStampPassword(0, 0, "wrong", "new"), 0);
        EXPECT_EQ(document.SetStampPassword(0, 0, "Secret", "new"), 1);
        EXPECT_EQ(document.GetStampPassword(0, 0), rzm::StampPasswordDigest("new"));
        EXPECT_EQ(document.SetStampPassword(0, 1, digest.c_str(), "other"), 1);
        ASSERT_EQ(document.Close(), 1);
    }
    const std::string bytes(platform::AsText(platform::ReadFile(path)));
    EXPECT_EQ(bytes.find("Secret"), std::string::npos);
    EXPECT_EQ(bytes.find("other"), std::string::npos);
}

TEST(Faults, StampPreviewOffsetsKeepTheirSign)
{
    CRZM document(Path("offsets.rzm").c_str(), nullptr, 1);
    const Bytes data(10, 'i');
    tagRZMDrawing* drawing = document.DrawingData(0);
    ASSERT_NE(drawing, nullptr);
    drawing->DrawingWidth = 8000;
    drawing->DrawingHeight = 6000;
    ASSERT_EQ(document.SetPreview(0, 400, 300, nullptr, data.data(), data.size()), 1);
    tagRZMDrawing* stamp = document.StampData(0, 0);
    ASSERT_NE(stamp, nullptr);
    stamp->DrawingHorzDPI = 200;
    stamp->DrawingVertDPI = 200;
    stamp->XOffset = 1000;
    stamp->YOffset = -1000;
    ASSERT_EQ(document.SetStamp(0, 0, "S", nullptr, nullptr, data.data(), data.size(), 0, 0), 1);

    EXPECT_EQ(document.GetStampPreviewXOffset(0, 0), 100);
    EXPECT_EQ(document.GetStampPreviewYOffset(0, 0), -100);
    ASSERT_EQ(document.SetStampPreviewXOffset(0, 0, -100), 1);
    EXPECT_EQ(static_cast<std::int32_t>(document.GetStampXOffset(0, 0)), -1000);
    ASSERT_EQ(document.SetDrawingRotation(0, 90.0), 1);
    // Turned: the drawing's height and vertical resolution count across; -2000 * 400 / 6000.
    EXPECT_EQ(document.GetStampPreviewXOffset(0, 0), -133);
}

} // namespace
