// Two copies of one document brought together: snapshot, transfer and merge.
#include "platform/files.h"
#include "rzm/container/document_core.h"
#include "rzm/container/rzm_document.h"
#include "rzm/format/directory.h"
#include "rzm/startup/library_state.h"
#include "support/folders.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Bytes = platform::Bytes;

Bytes Pattern(std::size_t size, char seed)
{
    Bytes bytes(size);
    for (std::size_t n = 0; n < size; ++n)
        bytes[n] = static_cast<std::uint8_t>(seed + n % 7);
    return bytes;
}

std::string Path(std::string_view name)
{
    return test::Scratch(name).string();
}

Bytes Snap(CRZM& document)
{
    std::uint32_t size = 0;
    std::uint8_t* bytes = document.CreateTimeSnapShot(nullptr, &size);
    EXPECT_NE(bytes, nullptr);
    EXPECT_EQ(size, document.GetTimeSnapShotSize());
    Bytes copy(bytes, bytes + size);
    CRZM::RZMFree(bytes);
    return copy;
}

Bytes Drawing(CRZM& document, std::uint32_t page)
{
    std::uint32_t size = 0;
    std::uint8_t* bytes = document.GetDrawing(page, nullptr, &size);
    if (!bytes)
        return {};
    Bytes copy(bytes, bytes + size);
    CRZM::RZMFree(bytes);
    return copy;
}

platform::FileTime Now()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto now = platform::ToFileTime(platform::Now());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return now;
}

TEST(SnapShot, MeasuresItsEntries)
{
    const Bytes data = Pattern(500, 'a');
    const std::string source = Path("source.rzm");
    CRZM stamped(source.c_str(), nullptr, 1);
    ASSERT_EQ(stamped.SetStamp(0, 0, "S", nullptr, nullptr, data.data(), 50, 0, 0), 1);
    std::uint32_t size = 0;
    std::uint8_t* header = stamped.GetStampHeader(0, 0, nullptr, &size);
    ASSERT_NE(header, nullptr);

    // One page with a drawing, a preview and two stamps, and no blocks of the document's own.
    CRZM document(Path("one.rzm").c_str(), nullptr, 1);
    ASSERT_EQ(document.SetDrawing(0, nullptr, data.data(), 500, 1, 0), 1);
    ASSERT_EQ(document.SetPreview(0, 4, 4, nullptr, data.data(), 64), 1);
    ASSERT_EQ(document.SetStampHeader(0, 0, nullptr, header, size), 1);
    ASSERT_EQ(document.SetStampHeader(0, 1, nullptr, header, size), 1);
    CRZM::RZMFree(header);
    const Bytes snap = Snap(document);
    EXPECT_EQ(snap.size(), 471u);

    tagRZMDrawing* stamp = document.StampData(0, 1);
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(CRZM::FindGUIDInSnapShot(stamp->Guid, snap.data(), snap.size()), 1);
    EXPECT_EQ(CRZM::FindGUIDInSnapShot(platform::Guid::Generate(), snap.data(), snap.size()), 0);
}

TEST(SnapShot, ADamagedOrForeignSnapShotMakesNoTransferAndDeletesNothing)
{
    const Bytes data = Pattern(300, 'p');
    CRZM document(Path("mine.rzm").c_str(), nullptr, 1);
    ASSERT_EQ(document.SetDBGUID(" 6f1c2d3e-0000-4000-8000-000000000001 "), 1);
    ASSERT_EQ(document.SetPenSet(0, "old pens", nullptr, data.data(), 300, 1, 0), 1);
    CRZM other(Path("other.rzm").c_str(), nullptr, 1);
    ASSERT_EQ(other.SetDBGUID("6f1c2d3e-0000-4000-8000-000000000002"), 1);
    ASSERT_EQ(other.SetDirLastSyncFileTime(Now()), 1);
    Bytes snap = Snap(document);

    Bytes damaged = snap;
    damaged[7] = 1;
    const std::string transfer = Path("transfer.rzm");
    EXPECT_EQ(document.CreateTransferRZMFromSnapShot(damaged.data(), damaged.size(),
                                                     transfer.c_str(), 0, 0),
              0);
    EXPECT_FALSE(platform::FileExists(transfer));

    // Another document's snapshot, with a later synchronisation, would otherwise delete the pen
    // set.
    const Bytes foreign = Snap(other);
    int changed = 1;
    EXPECT_EQ(document.UpdateFromSnapShot(foreign.data(), foreign.size(), changed), 0);
    EXPECT_EQ(changed, 0);
    EXPECT_STREQ(document.GetPenSetName(0), "old pens");
    EXPECT_EQ(other.CreateTransferRZMFromSnapShot(snap.data(), snap.size(), transfer.c_str(), 0, 0),
              0);
    EXPECT_FALSE(platform::FileExists(transfer));
}

TEST(SnapShot, APlacementNotYetStoredTakesNoPartInTheDeletion)
{
    CRZM document(Path("pending.rzm").c_str(), nullptr, 1);
    ASSERT_EQ(document.SetDirLastSyncFileTime(Now()), 1);
    ASSERT_NE(document.StampData(0, 0), nullptr);
    const Bytes snap = Snap(document);
    int changed = 1;
    EXPECT_EQ(document.UpdateFromSnapShot(snap.data(), snap.size(), changed), 1);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(document.GetNumStamps(0), 1u);
}

TEST(SnapShot, ATransferIsNeverWrittenOverAnExistingDocument)
{
    // An older document, which any writer would upgrade at its close.
    const std::string existing = Path("existing.rzm");
    {
        CRZM document(existing.c_str(), nullptr, 1);
        const Bytes data = Pattern(300, 'e');
        ASSERT_EQ(document.SetDrawing(0, nullptr, data.data(), data.size(), 0, 0), 1);
    }
    Bytes file = platform::ReadFile(existing);
    file[file.size() - rzm::ReadTail(file) + 24 + 6] = 8;
    platform::ReplaceFile(existing, file);

    CRZM document(Path("sender.rzm").c_str(), nullptr, 1);
    ASSERT_EQ(document.AddNewPageToFile(), 1);
    const Bytes snap = Snap(document);
    EXPECT_EQ(
        document.CreateTransferRZMFromSnapShot(snap.data(), snap.size(), existing.c_str(), 0, 0),
        0);
    EXPECT_EQ(platform::ReadFile(existing), file);
}

TEST(SnapShot, ASecuredDocumentTravelsThroughAPlainTransferAndStaysSecured)
{
    const std::string here = Path("secured.rzm");
    const std::string there = Path("secured-away.rzm");
    {
        CRZM original(here.c_str(), "pw", 1);
        ASSERT_EQ(original.SetSecurityGUID("0a1b2c3d-4e5f-4061-8273-8495a6b7c8d9"), 1);
        ASSERT_EQ(original.SetDBGUID("6f1c2d3e-0000-4000-8000-0000000000bb"), 1);
        const Bytes drawing = Pattern(3'000, 'o');
        ASSERT_EQ(original.SetDrawing(0, nullptr, drawing.data(), drawing.size(), 1, 1), 1);
        ASSERT_EQ(original.SetDirLastSyncFileTime(Now()), 1);
    }
    platform::CopyFile(here, there);
    const Bytes stamp = Pattern(500, 's');
    {
        CRZM away(there.c_str(), "pw", 1);
        ASSERT_EQ(
            away.SetStamp(0, 0, "Approved", nullptr, nullptr, stamp.data(), stamp.size(), 1, 1), 1);
        ASSERT_EQ(away.SetStampAuthor(0, 0, "Checker"), 1);
    }

    const std::string transfer = Path("secured-transfer.rzm");
    {
        CRZM mine(here.c_str(), "pw", 1);
        const Bytes request = Snap(mine);
        CRZM away(there.c_str(), "pw", 0);
        ASSERT_EQ(away.CreateTransferRZMFromSnapShot(request.data(), request.size(),
                                                     transfer.c_str(), 0, 0),
                  1);
        CRZM received(transfer.c_str(), nullptr, 0);
        ASSERT_TRUE(received.m_bOpen) << "the transfer needs no password";
        EXPECT_STREQ(received.GetStampAuthor(0, 0), "Checker");
        ASSERT_EQ(mine.UpdateFromRZM(&received), 1);
    }
    CRZM mine(here.c_str(), "pw", 0);
    ASSERT_TRUE(mine.m_bOpen);
    ASSERT_EQ(mine.GetNumStamps(0), 1u);
    EXPECT_STREQ(mine.GetStampAuthor(0, 0), "Checker");
    std::uint32_t size = 0;
    std::uint8_t* bytes = mine.GetStamp(0, 0, nullptr, &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(Bytes(bytes, bytes + size), stamp);
    CRZM::RZMFree(bytes);
    EXPECT_EQ(mine.Core().pages[0].Stamps[0].Encryption, 1) << "the placement stays secured";
    EXPECT_EQ(mine.Core().stampImages[0].Encryption, 1) << "and so does its image";
    const Bytes file = platform::ReadFile(here);
    EXPECT_EQ(std::string(file.begin(), file.end()).find("Checker"), std::string::npos);
}

TEST(SnapShot, DivergedCopiesAgreeAfterTransferAndMerge)
{
    const std::string here = Path("here.rzm");
    const std::string there = Path("there.rzm");
    const Bytes first = Pattern(20'000, 'a');
    {
        CRZM original(here.c_str(), nullptr, 1);
        ASSERT_EQ(original.SetDBGUID("6f1c2d3e-0000-4000-8000-0000000000aa"), 1);
        ASSERT_EQ(original.SetDrawing(0, nullptr, first.data(), first.size(), 1, 0), 1);
        ASSERT_EQ(original.SetUserBlock("kept", nullptr, first.data(), 100, 0, 0), 1);
        ASSERT_EQ(original.SetUserBlock("dropped", nullptr, first.data(), 100, 0, 0), 1);
        ASSERT_EQ(original.SetDirLastSyncFileTime(Now()), 1);
        ASSERT_EQ(original.Close(), 1);
    }
    platform::CopyFile(here, there);

    // Large enough to travel through a temporary file.
    const Bytes second = Pattern(2'100'000, 'k');
    {
        CRZM away(there.c_str(), nullptr, 1);
        ASSERT_EQ(away.SetDrawing(0, nullptr, second.data(), second.size(), 1, 0), 1);
        ASSERT_EQ(away.SetStamp(0, 0, "Checked", nullptr, nullptr, second.data(), 40, 1, 0), 1);
        ASSERT_EQ(away.DeleteUserBlock("dropped"), 1);
        ASSERT_EQ(away.SetDirProject("Moved on"), 1);
        ASSERT_EQ(away.Close(), 1);
    }

    const std::string transfer = Path("transfer.rzm");
    CRZM mine(here.c_str(), nullptr, 1);
    ASSERT_TRUE(mine.m_bOpen);
    const Bytes request = Snap(mine);
    {
        CRZM away(there.c_str(), nullptr, 0);
        ASSERT_EQ(away.CreateTransferRZMFromSnapShot(request.data(), request.size(),
                                                     transfer.c_str(), 1, 0),
                  1);
    }
    CRZM received(transfer.c_str(), nullptr, 0);
    ASSERT_TRUE(received.m_bOpen);
    ASSERT_EQ(mine.UpdateFromRZM(&received), 1);
    std::uint32_t size = 0;
    std::uint8_t* theirs = received.GetUserBlock("RZMTimeSnapShot", nullptr, &size);
    ASSERT_NE(theirs, nullptr);
    int changed = 0;
    EXPECT_EQ(mine.UpdateFromSnapShot(theirs, size, changed), 1);
    CRZM::RZMFree(theirs);
    EXPECT_EQ(changed, 1);

    CRZM away(there.c_str(), nullptr, 0);
    EXPECT_EQ(mine.GetNumPages(), 1u);
    EXPECT_EQ(Drawing(mine, 0), second);
    EXPECT_EQ(mine.GetNumStamps(0), 1u);
    EXPECT_STREQ(mine.GetStampName(0, 0), "Checked");
    EXPECT_EQ(mine.GetStampSize(0, 0), 40u);
    EXPECT_EQ(mine.GetNumUserBlocks(), 1u);
    EXPECT_STREQ(mine.GetUserBlockName(0), "kept");
    EXPECT_STREQ(mine.GetDirProject(), "Moved on");
    platform::Guid a, b;
    mine.GetPageGUID(0, a);
    away.GetPageGUID(0, b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(mine.Close(), 1);
}

TEST(SnapShot, AMiniReceiverGetsTheDrawingOfEveryPage)
{
    const std::string full = Path("full.rzm");
    const std::string mini = Path("mini.rzm");
    const Bytes drawing = Pattern(8000, 'd');
    {
        CRZM document(full.c_str(), nullptr, 1);
        for (std::uint32_t page = 0; page < 3; ++page)
            ASSERT_EQ(document.SetDrawing(page, nullptr, drawing.data(), 8000 - page, 1, 0), 1);
        ASSERT_EQ(document.Close(), 1);
    }
    platform::CopyFile(full, mini);
    {
        // A mini copy holds stand-ins for the drawings, newer than the real ones.
        CRZM document(mini.c_str(), nullptr, 1);
        const platform::FileTime later{platform::ToFileTime(platform::Now()).ticks +
                                       10'000'000'000ull};
        for (std::uint32_t page = 0; page < 3; ++page) {
            ASSERT_EQ(document.SetDrawing(page, nullptr, drawing.data(), 10, 0, 0), 1);
            ASSERT_EQ(document.SetDrawingModifiedFileTime(page, later), 1);
        }
        ASSERT_EQ(document.SetDirMiniRZM(1), 1);
        ASSERT_EQ(document.Close(), 1);
    }
    CRZM receiver(mini.c_str(), nullptr, 1);
    const Bytes request = Snap(receiver);
    const std::string transfer = Path("t.rzm");
    {
        CRZM sender(full.c_str(), nullptr, 0);
        ASSERT_EQ(sender.CreateTransferRZMFromSnapShot(request.data(), request.size(),
                                                       transfer.c_str(), 0, 0),
                  1);
    }
    CRZM received(transfer.c_str(), nullptr, 0);
    ASSERT_EQ(receiver.UpdateFromRZM(&received), 1);
    EXPECT_EQ(receiver.GetDirMiniRZM(), 0);
    for (std::uint32_t page = 0; page < 3; ++page)
        EXPECT_EQ(receiver.GetDrawingSize(page), 8000u - page) << page;
}

TEST(SnapShot, APageNewToTheReceiverArrivesWithItsDrawing)
{
    const std::string there = Path("sender.rzm");
    const Bytes drawing = Pattern(5'000, 'd');
    {
        CRZM away(there.c_str(), nullptr, 1);
        ASSERT_EQ(away.SetDrawing(0, nullptr, drawing.data(), drawing.size(), 1, 0), 1);
    }
    CRZM other(there.c_str(), nullptr, 0);
    CRZM here(Path("receiver.rzm").c_str(), nullptr, 1);
    ASSERT_EQ(here.UpdateFromRZM(&other), 1);
    ASSERT_EQ(here.GetNumPages(), 1u);
    EXPECT_EQ(Drawing(here, 0), drawing);
}

TEST(SnapShot, ADrawingMergedIntoASecuredDocumentIsEnciphered)
{
    const char* security = "0a1b2c3d-4e5f-4061-8273-8495a6b7c8d9";
    const std::string there = Path("secured-sender.rzm");
    const Bytes drawing = Pattern(5'000, 'e');
    {
        CRZM away(there.c_str(), "pw", 1);
        ASSERT_EQ(away.SetSecurityGUID(security), 1);
        ASSERT_EQ(away.SetDrawing(0, nullptr, drawing.data(), drawing.size(), 1, 1), 1);
    }
    const std::string path = Path("secured-receiver.rzm");
    {
        CRZM other(there.c_str(), "pw", 0);
        CRZM here(path.c_str(), "pw", 1);
        ASSERT_EQ(here.SetSecurityGUID(security), 1);
        ASSERT_EQ(here.UpdateFromRZM(&other), 1);
    }
    CRZM here(path.c_str(), "pw", 0);
    ASSERT_TRUE(here.m_bOpen);
    EXPECT_EQ(Drawing(here, 0), drawing);
    EXPECT_EQ(here.Core().pages[0].Drawing.Encryption, 1);
}

TEST(SnapShot, AMergeWithNoRoomForItsTemporaryFileFailsWithoutThrowing)
{
    const std::string there = Path("large.rzm");
    {
        CRZM away(there.c_str(), nullptr, 1);
        const Bytes large = Pattern(2'100'000, 'l');
        ASSERT_EQ(away.SetDrawing(0, nullptr, large.data(), large.size(), 1, 0), 1);
    }
    CRZM other(there.c_str(), nullptr, 0);
    CRZM here(Path("small.rzm").c_str(), nullptr, 1);
    // The library's folder is taken by a plain file, so no temporary file can be made in it.
    const std::string folder = rzm::LibraryTempFolder();
    const std::string taken = folder.substr(0, folder.size() - 1);
    platform::RemoveTree(taken);
    platform::ReplaceFile(taken, "not a folder");
    int merged = -1;
    EXPECT_NO_THROW(merged = here.UpdateFromRZM(&other));
    EXPECT_EQ(merged, 0);
    platform::RemoveFile(taken);
    platform::CreateFolders(taken);
}

} // namespace
