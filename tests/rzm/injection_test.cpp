// Faults injected into a document's life: a disk that fills at any point of a series of changes, a
// writer killed at a random moment, and a file cut or bit-flipped at every offset. After a full
// disk every block is as it was or as it was meant to become; after a kill the document is as the
// last session left it; a damaged document opens or fails with an error record, and never crashes
// or hangs.
#include "basekit/checksums.h"
#include "platform/bytes.h"
#include "platform/error_info.h"
#include "platform/files.h"
#include "rzm/container/rzm_document.h"
#include "rzm/store/undo_journal.h"
#include "support/folders.h"
#include "support/full_disk.h"
#include "support/stand_in.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Bytes = platform::Bytes;
using Contents = std::map<std::string, std::optional<Bytes>>;

// Data of a given size, incompressible or repetitive, that differs with its seed.
Bytes Data(std::uint32_t seed, std::uint32_t size, bool noise)
{
    std::mt19937 engine(seed);
    Bytes bytes(size);
    for (std::uint32_t n = 0; n < size; ++n)
        bytes[n] = noise ? static_cast<std::uint8_t>(engine())
                         : static_cast<std::uint8_t>('a' + (n + seed) % 7);
    return bytes;
}

template <class Getter>
std::optional<Bytes> Get(Getter getter)
{
    std::uint32_t size = 0;
    std::uint8_t* bytes = getter(&size);
    if (!bytes)
        return std::nullopt;
    Bytes copy(bytes, bytes + size);
    CRZM::RZMFree(bytes);
    return copy;
}

// Every block that the series below touches, by a name of the test's own.
Contents Read(CRZM& document)
{
    Contents contents;
    for (std::uint32_t page = 0; page < 2; ++page) {
        const std::string at = std::to_string(page);
        contents["drawing" + at] =
            Get([&](auto* size) { return document.GetDrawing(page, nullptr, size); });
        contents["preview" + at] =
            Get([&](auto* size) { return document.GetPreview(page, nullptr, size); });
        for (const char* name : {"grow", "fresh"})
            contents[at + name] =
                Get([&](auto* size) { return document.GetUserBlock(page, name, nullptr, size); });
    }
    for (const char* name : {"gone", "added", "shrink"})
        contents[name] =
            Get([&](auto* size) { return document.GetUserBlock(name, nullptr, size); });
    return contents;
}

Contents Load(const std::string& path)
{
    CRZM document(path.c_str(), nullptr, 0);
    if (!document.m_bOpen)
        return {};
    return Read(document);
}

std::string BaseDocument()
{
    const std::string path = test::Scratch("base.rzm").string();
    if (platform::FileExists(path))
        return path;
    CRZM document(path.c_str(), nullptr, 1);
    for (std::uint32_t page = 0; page < 2; ++page) {
        const Bytes drawing = Data(page, 6000, page == 0);
        const Bytes preview = Data(10 + page, 900, true);
        const Bytes user = Data(20 + page, 300, false);
        document.SetDrawing(page, nullptr, drawing.data(), drawing.size(), 1, 0);
        document.SetPreview(page, 30, 20, nullptr, preview.data(), preview.size());
        document.SetPageUserBlock(page, "grow", nullptr, user.data(), user.size(), 1, 0);
    }
    const Bytes gone = Data(30, 2000, true);
    const Bytes shrink = Data(31, 8000, false);
    document.SetUserBlock("gone", nullptr, gone.data(), gone.size(), 0, 0);
    document.SetUserBlock("shrink", nullptr, shrink.data(), shrink.size(), 1, 0);
    EXPECT_EQ(document.Close(), 1);
    return path;
}

// One step of a series of changes: add, replace (growing and shrinking), delete.
using Step = int (*)(CRZM&, std::uint32_t seed);
const Step kSteps[] = {
    [](CRZM& d, std::uint32_t s) {
        const Bytes b = Data(s, 9000 + s % 5000, true);
        return d.SetDrawing(0, nullptr, b.data(), b.size(), 1, 0);
    },
    [](CRZM& d, std::uint32_t s) {
        const Bytes b = Data(s, 3000 + s % 3000, s % 2 == 0);
        return d.SetUserBlock("added", nullptr, b.data(), b.size(), 1, 0);
    },
    [](CRZM& d, std::uint32_t s) {
        const Bytes b = Data(s, 1000 + s % 4000, true);
        return d.SetPageUserBlock(1, "grow", nullptr, b.data(), b.size(), 0, 0);
    },
    [](CRZM& d, std::uint32_t s) {
        const Bytes b = Data(s, 2000, true);
        return d.DeleteUserBlock("gone") ||
                       d.SetUserBlock("gone", nullptr, b.data(), b.size(), 0, 0)
                   ? 1
                   : 0;
    },
    [](CRZM& d, std::uint32_t s) {
        const Bytes b = Data(s, 100 + s % 200, false);
        return d.SetUserBlock("shrink", nullptr, b.data(), b.size(), 1, 0);
    },
    [](CRZM& d, std::uint32_t s) {
        const Bytes b = Data(s, 500 + s % 2000, true);
        return d.SetPreview(1, 40, 30, nullptr, b.data(), b.size());
    },
    [](CRZM& d, std::uint32_t s) {
        const Bytes b = Data(s, 700, true);
        return d.SetPageUserBlock(0, "fresh", nullptr, b.data(), b.size(), 0, 0);
    },
    [](CRZM& d, std::uint32_t s) {
        const Bytes b = Data(s, 4000 + s % 8000, true);
        return d.SetDrawing(1, nullptr, b.data(), b.size(), 0, 0);
    },
};
constexpr std::uint32_t kStepCount = std::size(kSteps);

// Each block of `found` as in `before` or as in `after`; says which block is neither.
std::string Mismatch(const Contents& found, const Contents& before, const Contents& after)
{
    if (found.empty())
        return "the document does not open";
    for (const auto& [name, value] : found)
        if (value != before.at(name) && value != after.at(name))
            return name + " is neither old nor new";
    return {};
}

int ApplySteps(CRZM& document)
{
    int result = 1;
    for (std::uint32_t step = 0; step < kStepCount; ++step)
        result &= kSteps[step](document, step + 100) ? 1 : 0;
    return result;
}

// Runs `series` on a copy of the base document with the disk full at many points, from the base
// document's size to beyond the size that the whole series reaches.
void ExpectAFullDiskLosesNothing(const std::function<int(CRZM&)>& series)
{
    const std::string base = BaseDocument();
    const std::string path = test::Scratch("full.rzm").string();
    const Contents before = Load(base);
    const auto run = [&](std::optional<rlim_t> limit) {
        platform::ReplaceFile(path, platform::ReadFile(base));
        std::optional<test::FullDisk> full;
        CRZM document(path.c_str(), nullptr, 1);
        if (limit)
            full.emplace(*limit);
        const int result = series(document);
        return result & document.Close();
    };
    ASSERT_EQ(run(std::nullopt), 1);
    const Contents after = Load(path);
    ASSERT_NE(after, before);
    const rlim_t start = platform::ReadFile(base).size();
    const rlim_t end = platform::ReadFile(path).size() + 4096;

    int failed = 0;
    for (rlim_t limit = start; limit < end; limit += 97) {
        platform::TakeErrorInfo();
        const int result = run(limit);
        const Contents found = Load(path);
        const std::string mismatch = Mismatch(found, before, after);
        EXPECT_EQ(mismatch, "") << "limit " << limit;
        if (result == 1) {
            EXPECT_EQ(found, after) << "limit " << limit << " reported success";
        } else {
            ++failed;
            EXPECT_TRUE(platform::TakeErrorInfo()) << "limit " << limit;
        }
        if (!mismatch.empty())
            break;
    }
    EXPECT_GT(failed, 0);
}

TEST(Injection, AFullDiskAtAnyPointOfASeriesOfChangesLosesNothing)
{
    ExpectAFullDiskLosesNothing(ApplySteps);
}

TEST(Injection, AFullDiskAtAnyPointOfAMergeLosesNothing)
{
    const std::string changed = test::Scratch("changed.rzm").string();
    platform::ReplaceFile(changed, platform::ReadFile(BaseDocument()));
    {
        CRZM document(changed.c_str(), nullptr, 1);
        ASSERT_EQ(ApplySteps(document), 1);
        ASSERT_EQ(document.Close(), 1);
    }
    ExpectAFullDiskLosesNothing([&](CRZM& document) {
        CRZM other(changed.c_str(), nullptr, 0);
        return document.UpdateFromRZM(&other);
    });
}

// Opens a damaged copy and reads every block in a child process, so that a crash or a hang is
// seen as such. 0: read, or refused with an error record.
int OpenDamaged(const std::string& path, const char* password = nullptr)
{
    const pid_t child = test::ForkEndingWithTest();
    if (child == 0) {
        ::alarm(10);
        CRZM document(path.c_str(), password, 0);
        if (!document.m_bOpen)
            ::_exit(platform::TakeErrorInfo() ? 0 : 3);
        Read(document);
        for (std::uint32_t page = 0; page < document.GetNumPages(); ++page)
            Get([&](auto* size) { return document.GetDrawing(page, nullptr, size); });
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Kills a writer at random moments of a series of sessions. The document then holds exactly the
// state before the session that was cut short, or the one that session committed. More kills:
// SHOPFLOOR_KILLS.
TEST(Injection, AWriterKilledAtAnyMomentLeavesTheDocumentAsOneSessionLeftIt)
{
    const std::string base = BaseDocument();
    const std::string path = test::Scratch("killed.rzm").string();
    // The contents after each number of completed sessions.
    std::vector<Contents> states{Load(base)};
    platform::ReplaceFile(path, platform::ReadFile(base));
    for (std::uint32_t step = 0; step < 3 * kStepCount; ++step) {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_EQ(kSteps[step % kStepCount](document, step), 1);
        ASSERT_EQ(document.Close(), 1);
        states.push_back(Load(path));
    }
    // The kills fall anywhere in the time that the whole series takes.
    const auto started = std::chrono::steady_clock::now();
    platform::ReplaceFile(path, platform::ReadFile(base));
    for (std::uint32_t step = 0; step < 3 * kStepCount; ++step) {
        CRZM document(path.c_str(), nullptr, 1);
        kSteps[step % kStepCount](document, step);
        document.Close();
    }
    const auto series = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    const char* asked = std::getenv("SHOPFLOOR_KILLS");
    const int kills = asked ? std::atoi(asked) : 300;

    std::mt19937 random(7);
    int unreadable = 0;
    int lost = 0;
    std::set<std::size_t> reached;
    for (int trial = 0; trial < kills; ++trial) {
        platform::ReplaceFile(path, platform::ReadFile(base));
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = test::ForkEndingWithTest();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            for (std::uint32_t step = 0; step < 3 * kStepCount; ++step) {
                CRZM document(path.c_str(), nullptr, 1);
                kSteps[step % kStepCount](document, step);
                document.Close();
                const char done = 1;
                if (::write(progress[1], &done, 1) != 1)
                    ::_exit(2);
            }
            ::pause();
            ::_exit(0);
        }
        ::close(progress[1]);
        ::usleep(std::uniform_int_distribution<useconds_t>(
            0, static_cast<useconds_t>(series.count()))(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        std::size_t completed = 0;
        char buffer[64];
        for (ssize_t n; (n = ::read(progress[0], buffer, sizeof buffer)) > 0;)
            completed += static_cast<std::size_t>(n);
        ::close(progress[0]);
        reached.insert(completed);

        // A session that committed may not have told so before the kill.
        const Contents found = Load(path);
        if (found.empty())
            ++unreadable;
        else if (found != states[completed] &&
                 found != states[std::min(completed + 1, states.size() - 1)])
            ++lost;
        EXPECT_EQ(OpenDamaged(path), 0) << "killed after " << completed << " sessions";
    }
    EXPECT_EQ(unreadable, 0) << "of " << kills << " kills";
    EXPECT_EQ(lost, 0) << "of " << kills << " kills";
    EXPECT_GT(reached.size(), 3u) << "the kills fell at too few points of the series";
}

// A writer that ends without closing, as if killed, in a process of its own.
void AbandonAChange(const std::string& path)
{
    const pid_t child = test::ForkEndingWithTest();
    if (child == 0) {
        CRZM document(path.c_str(), nullptr, 1);
        const Bytes user = Data(40, 5000, true);
        const int stored = document.SetUserBlock("added", nullptr, user.data(), user.size(), 0, 0);
        ::_exit(stored == 1 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Injection, TheNextOpenerByAnyNameInTheFolderPutsBackWhatAnAbandonedChangeDidToItsOwnFile)
{
    const std::string base = BaseDocument();
    const std::string folder = test::Scratch("abandoned").string();
    platform::CreateFolders(folder);
    const std::string path = folder + "/drawing.rzm";
    platform::ReplaceFile(path, platform::ReadFile(base));
    AbandonAChange(path);
    ASSERT_NE(platform::ReadFile(path), platform::ReadFile(base)) << "nothing was changed";
    const auto listed = platform::ListFolder(folder);
    ASSERT_EQ(listed.size(), 1u) << "a listing shows the document alone";

    EXPECT_EQ(Load(path), Load(base)) << "a reader puts it back";
    EXPECT_EQ(platform::ReadFile(path), platform::ReadFile(base));
    EXPECT_FALSE(rzm::UndoJournal::ExistsFor(path));

    // A file put under the document's name since then is not the one the journal was made for.
    AbandonAChange(path);
    const std::string other = test::Scratch("other.rzm").string();
    {
        CRZM document(other.c_str(), nullptr, 1);
        document.DontDeleteOnClose();
        ASSERT_EQ(document.Close(), 1);
    }
    platform::ReplaceFile(path, platform::ReadFile(other));
    {
        CRZM document(path.c_str(), nullptr, 1);
        EXPECT_TRUE(document.m_bOpen);
    }
    EXPECT_EQ(platform::ReadFile(path), platform::ReadFile(other));
    EXPECT_FALSE(rzm::UndoJournal::ExistsFor(path));

    // Nor is a file made after the document was deleted, though the file system often gives it
    // the old inode number: here the journal is made to name the new file's as if it had.
    platform::ReplaceFile(path, platform::ReadFile(base));
    AbandonAChange(path);
    ASSERT_TRUE(platform::RemoveFile(path));
    platform::ReplaceFile(path, platform::ReadFile(other));
    struct stat made {};
    ASSERT_EQ(::stat(path.c_str(), &made), 0);
    const Bytes left = platform::ReadFile(rzm::UndoJournal::PathFor(path));
    platform::ByteWriter head;
    head.Put(platform::ByteView(left).first(16));
    head.U64(static_cast<std::uint64_t>(made.st_dev)).U64(static_cast<std::uint64_t>(made.st_ino));
    head.U32(basekit::Crc32(head.View()));
    const int journal = ::open(rzm::UndoJournal::PathFor(path).c_str(), O_WRONLY);
    ASSERT_GE(journal, 0);
    ASSERT_EQ(::pwrite(journal, head.View().data(), head.View().size(), 0), 36);
    ::close(journal);
    EXPECT_EQ(Load(path), Load(other));
    EXPECT_EQ(platform::ReadFile(path), platform::ReadFile(other));
    EXPECT_FALSE(rzm::UndoJournal::ExistsFor(path));

    // The journal is found also through another hard link in the folder.
    platform::ReplaceFile(path, platform::ReadFile(base));
    const std::string linked = folder + "/same drawing.rzm";
    ASSERT_EQ(::link(path.c_str(), linked.c_str()), 0);
    AbandonAChange(path);
    EXPECT_EQ(Load(linked), Load(base));
    EXPECT_EQ(platform::ReadFile(path), platform::ReadFile(base));
    EXPECT_FALSE(rzm::UndoJournal::ExistsFor(path));
}

// The journal's name is the container's own: a document whose name differs only in case neither
// takes up nor removes another's journal, nor is kept from writing by it.
TEST(Injection, DocumentsWhoseNamesDifferOnlyInCaseKeepTheirOwnJournals)
{
    const std::string base = BaseDocument();
    const std::string folder = test::Scratch("cases").string();
    platform::CreateFolders(folder);
    const std::string lower = folder + "/drawing.rzm";
    const std::string upper = folder + "/DRAWING.rzm";
    const std::string other = test::Scratch("other in case.rzm").string();
    {
        CRZM document(other.c_str(), nullptr, 1);
        document.DontDeleteOnClose();
        ASSERT_EQ(document.Close(), 1);
    }
    platform::ReplaceFile(lower, platform::ReadFile(base));
    // The station itself would take the name for the lower-case file's.
    std::filesystem::copy_file(other, upper);
    AbandonAChange(lower);
    ASSERT_TRUE(rzm::UndoJournal::ExistsFor(lower));
    EXPECT_FALSE(rzm::UndoJournal::ExistsFor(upper));

    EXPECT_EQ(Load(upper), Load(other));
    EXPECT_TRUE(rzm::UndoJournal::ExistsFor(lower)) << "the other document's journal was taken";
    {
        CRZM writer(upper.c_str(), nullptr, 1);
        const Bytes user = Data(42, 100, true);
        EXPECT_EQ(writer.SetUserBlock("added", nullptr, user.data(), user.size(), 0, 0), 1);
        EXPECT_EQ(writer.Close(), 1);
    }
    EXPECT_EQ(Load(lower), Load(base));
    EXPECT_EQ(platform::ReadFile(lower), platform::ReadFile(base));
    EXPECT_FALSE(rzm::UndoJournal::ExistsFor(lower));
}

// A document moved away while it is written keeps its journal beside the old name; a new file
// under that name is not the journal's, and its openers leave the journal to its live writer. Until
// that writer ends, a change of the new file has no journal of its own and is refused.
TEST(Injection, AJournalOfADocumentMovedAwayWhileItIsWrittenStaysWithItsWriter)
{
    const std::string base = BaseDocument();
    const std::string path = test::Scratch("moving.rzm").string();
    const std::string moved = test::Scratch("moved.rzm").string();
    platform::ReplaceFile(path, platform::ReadFile(base));
    CRZM writer(path.c_str(), nullptr, 1);
    const Bytes user = Data(41, 3000, true);
    ASSERT_EQ(writer.SetUserBlock("added", nullptr, user.data(), user.size(), 0, 0), 1);
    ASSERT_EQ(::rename(path.c_str(), moved.c_str()), 0);
    platform::ReplaceFile(path, platform::ReadFile(base));

    EXPECT_EQ(Load(path), Load(base));
    {
        CRZM other(path.c_str(), nullptr, 1);
        ASSERT_TRUE(other.m_bOpen);
        platform::TakeErrorInfo();
        EXPECT_EQ(other.SetUserBlock("other", nullptr, user.data(), 10, 0, 0), 0);
        EXPECT_TRUE(platform::TakeErrorInfo());
        other.Close();
    }
    EXPECT_EQ(platform::ReadFile(path), platform::ReadFile(base));
    EXPECT_TRUE(rzm::UndoJournal::ExistsFor(path));
    EXPECT_EQ(writer.Close(), 1);
    EXPECT_EQ(Load(moved)["added"], user);
    EXPECT_FALSE(rzm::UndoJournal::ExistsFor(path));
}

TEST(Injection, ADocumentCutOrFlippedAtAnyOffsetOpensOrFailsWithAnErrorRecord)
{
    const std::string path = test::Scratch("small.rzm").string();
    {
        CRZM document(path.c_str(), "secret", 1);
        document.SetSecurityGUID("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
        document.EncryptPassword("secret", 1);
        const Bytes drawing = Data(1, 400, false);
        const Bytes user = Data(2, 50, true);
        document.SetDrawing(0, nullptr, drawing.data(), drawing.size(), 1, 1);
        document.SetPageUserBlock(0, "grow", nullptr, user.data(), user.size(), 0, 0);
        document.SetUserBlock("gone", nullptr, user.data(), user.size(), 1, 0);
        ASSERT_EQ(document.Close(), 1);
    }
    const Bytes original = platform::ReadFile(path);
    const std::string damaged = test::Scratch("damaged.rzm").string();
    for (std::size_t offset = 0; offset < original.size(); ++offset) {
        platform::ReplaceFile(damaged, Bytes(original.begin(), original.begin() + offset));
        EXPECT_EQ(OpenDamaged(damaged, "secret"), 0) << "cut at " << offset;
        Bytes flipped = original;
        flipped[offset] ^= static_cast<std::uint8_t>(1u << (offset % 8));
        platform::ReplaceFile(damaged, flipped);
        EXPECT_EQ(OpenDamaged(damaged, "secret"), 0) << "bit flipped at " << offset;
    }
}

} // namespace
