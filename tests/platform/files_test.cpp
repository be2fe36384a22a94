#include "child_process.h"
#include "failure_code.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/station.h"
#include "support/folders.h"
#include "support/full_disk.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace test;
using testing::ElementsAre;

std::vector<std::string> Names(const std::vector<FileInfo>& files)
{
    std::vector<std::string> names;
    for (const FileInfo& file : files)
        names.push_back(file.name);
    return names;
}

long EntryCount(const fs::path& folder)
{
    return std::distance(fs::directory_iterator(folder), {});
}

bool IsWritableOnAnotherFileSystem(const fs::path& folder, const fs::path& than)
{
    struct ::stat one = {};
    struct ::stat other = {};
    return ::access(folder.c_str(), W_OK) == 0 && ::stat(folder.c_str(), &one) == 0 &&
           ::stat(than.c_str(), &other) == 0 && one.st_dev != other.st_dev;
}

TEST(Files, AFailedWriteLeavesTheOldFile)
{
    const std::string path = WriteScratch("a.job", "old");
    const std::string large(200'000, 'x');
    ChildProcess child([&] {
        std::optional<test::FullDisk> full(100'000);
        EXPECT_EQ(FailureCode([&] { ReplaceFile(path, large); }), EFBIG);

        AtomicFileWriter careless(path);
        EXPECT_THROW(careless.Write(large), SystemError);
        full.reset();
        EXPECT_THROW(careless.Commit(), SystemError);
    });
    EXPECT_TRUE(child.Succeeds());
    EXPECT_EQ(Slurp(path), "old");
    EXPECT_EQ(EntryCount(Scratch()), 1);
}

TEST(Files, AKilledWriterLeavesTheOldFileAndNothingToPickUp)
{
    const std::string path = WriteScratch("a.job", "old");
    ChildProcess child([&] {
        AtomicFileWriter writer(path);
        writer.Write(std::string(200'000, 'x'));
        ChildProcess::Freeze();
    });
    ASSERT_TRUE(child.WaitUntilFrozen());
    child.Kill();
    EXPECT_EQ(Slurp(path), "old");
    EXPECT_THAT(Names(ListFolder(Scratch())), ElementsAre("a.job"));
    // Not even a hidden temporary file, which would pile up in an output folder.
    EXPECT_EQ(EntryCount(Scratch()), 1);
}

// A writer killed between naming its file and renaming it leaves the file under the target's
// hidden name and slot. The next writer of the target removes what nobody holds, and leaves what a
// live writer holds, taking the next slot, as well as a journal beside the file.
TEST(Files, TheNextWriterRemovesWhatAKilledWriterLeft)
{
    struct Row {
        std::vector<std::string> held, left;
    };
    const std::string journal = ".unfinished-a.job.undo";
    int number = 0;
    for (const Row& row :
         {Row{{}, {"~0"}}, Row{{"~0"}, {}}, Row{{"~0"}, {"~1", "~2"}}, Row{{"~1"}, {"~0", "~2"}}}) {
        const std::string folder = fmt::format("{}/", ++number);
        SCOPED_TRACE(folder);
        const std::string path = WriteScratch(folder + "a.job", "old");
        WriteScratch(folder + journal, "journal");
        std::vector<std::string> kept = {"a.job", journal};
        for (const std::string& slot : row.left)
            WriteScratch(folder + ".unfinished-a.job" + slot, "left by a killed writer");
        std::vector<std::unique_ptr<ChildProcess>> holders;
        for (const std::string& slot : row.held) {
            const std::string name = ".unfinished-a.job" + slot;
            const std::string held = WriteScratch(folder + name, "still being written");
            kept.push_back(name);
            holders.push_back(std::make_unique<ChildProcess>([held] {
                const auto lock = FileLock::TryAcquireExisting(held);
                ASSERT_TRUE(lock);
                ChildProcess::Freeze();
            }));
            ASSERT_TRUE(holders.back()->WaitUntilFrozen());
        }

        ReplaceFile(path, "new");

        EXPECT_EQ(Slurp(path), "new");
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Scratch(folder)))
            names.push_back(entry.path().filename());
        EXPECT_THAT(names, testing::UnorderedElementsAreArray(kept));
    }
}

TEST(Files, ReplacingKeepsNamePermissionsAndLinks)
{
    const fs::path path = WriteScratch("Job.ini", "old");
    constexpr auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(path, ownerOnly);
    fs::create_symlink(path, Scratch("link"));

    AtomicFileWriter writer(Scratch("LINK"));
    writer.Write("????body");
    writer.WriteAt(0, AsBytes("head"));
    writer.Write("tail");
    writer.Commit();

    EXPECT_EQ(Slurp(path), "headbodytail");
    EXPECT_EQ(fs::status(path).permissions(), ownerOnly);
    EXPECT_EQ(EntryCount(Scratch()), 2);
}

// A file that holds passwords must never be readable by others, not even while it is written:
// both a new file and one that replaces a readable file are owner-only from their first byte.
TEST(Files, AnOwnerOnlyFileIsNeverReadableByOthers)
{
    constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;
    const mode_t previousMask = ::umask(0);
    const std::string readable = WriteScratch("JobComm.ini", "old").string();
    fs::permissions(readable, fs::perms::all);
    for (const std::string& path : {readable, Scratch("pqzmodem.scr").string()}) {
        SCOPED_TRACE(path);
        AtomicFileWriter writer(path, FileAccess::OwnerOnly);
        struct stat temporary {};
        ASSERT_EQ(::fstat(writer.Temporary().NativeHandle(), &temporary), 0);
        EXPECT_EQ(temporary.st_mode & ACCESSPERMS, ownerOnly);
        writer.Write("Password=secret");
        writer.Commit();
        EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
    ::umask(previousMask);
}

TEST(Files, ShareModesHoldOffOtherOpeners)
{
    const std::string path = WriteScratch("LATEST.NUM", "00000007");
    {
        const File reader(path, OpenMode::Read, Share::Read);
        EXPECT_TRUE(File::TryOpen(path, OpenMode::Read, Share::Read));
        EXPECT_EQ(FailureCode([&] { return File(path, OpenMode::Update, Share::None); }), EBUSY);
        EXPECT_FALSE(File::TryOpen(path, OpenMode::CreateAlways));
        EXPECT_EQ(Slurp(path), "00000007");
    }
    EXPECT_EQ(File(path, OpenMode::CreateAlways, Share::None).Size(), 0u);
}

TEST(Files, ALockEndsWithItsHolder)
{
    ChildProcess child([] {
        const FileLock lock(Scratch("lock"));
        ChildProcess::Freeze();
    });
    ASSERT_TRUE(child.WaitUntilFrozen());
    EXPECT_FALSE(FileLock::TryAcquire(Scratch("lock"), std::chrono::milliseconds(20)));
    child.Kill();
    EXPECT_TRUE(FileLock::TryAcquire(Scratch("lock")));
}

TEST(Files, AnExistingLockIsTakenOnlyWhileItKeepsItsName)
{
    // Never made, nor taken once its holder has removed it and let it go.
    EXPECT_FALSE(FileLock::TryAcquireExisting(Scratch("lock")));
    EXPECT_FALSE(fs::exists(Scratch("lock")));
    std::optional<FileLock> held(FileLock::CreateLocked(Scratch("lock")));
    EXPECT_EQ(FailureCode([&] { return FileLock::CreateLocked(Scratch("lock")); }), EEXIST);
    EXPECT_FALSE(FileLock::TryAcquireExisting(Scratch("lock")));
    fs::remove(Scratch("lock"));
    held.reset();
    EXPECT_FALSE(FileLock::TryAcquireExisting(Scratch("lock")));

    WriteScratch("lock", "");
    EXPECT_TRUE(FileLock::TryAcquireExisting(Scratch("lock")));
    // The refused one left no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Scratch()), fs::directory_iterator()), 1);
}

TEST(Files, AViewSurvivesWhatHappensToItsFile)
{
    const MappedFile small(WriteScratch("small", "drawing"));
    fs::resize_file(Scratch("small"), 0);
    EXPECT_EQ(AsText(small.Data()), "drawing");

    const std::string content(3'000'000, 'x');
    const std::string path = WriteScratch("large", content);
    {
        const MappedFile large(path);
        EXPECT_FALSE(File::TryOpen(path, OpenMode::CreateAlways));
        ReplaceFile(path, "new");
        EXPECT_TRUE(AsText(large.Data()) == content);
    }
    EXPECT_EQ(MappedFile(Scratch("small")).Size(), 0u);
}

TEST(Files, ACopyIsWholeOrAbsent)
{
    const std::string content(700'000, 'x');
    const std::string source = WriteScratch("source", content);
    SetModifiedTime(source, FromUnixSeconds(1'000'000'000));

    CallbackProgress stopper([](const ProgressState& state) { return state.itemDone == 0; });
    EXPECT_THROW(CopyFile(source, Scratch("copy"), IfExists::Replace, &stopper), Cancelled);
    EXPECT_EQ(EntryCount(Scratch()), 1);

    CopyFile(source, Scratch("copy"));
    CopyFile(source, source);
    EXPECT_TRUE(ReadTextFile(Scratch("copy")) == content && ReadTextFile(source) == content);
    EXPECT_EQ(ToUnixSeconds(GetFileInfo(Scratch("copy"))->modified), 1'000'000'000);
    EXPECT_EQ(FailureCode([&] { CopyFile(source, Scratch("COPY"), IfExists::Fail); }), EEXIST);
    EXPECT_EQ(FailureCode([&] { MoveFile(source, Scratch("COPY"), IfExists::Fail); }), EEXIST);

    MoveFile(source, Scratch("SOURCE"));
    EXPECT_THAT(Names(ListFolder(Scratch())), ElementsAre("copy", "SOURCE"));
}

TEST(Files, CopyingManyFilesCopiesAllThatItCanAndThenNamesTheFirstFailure)
{
    CreateFolders(Scratch("to/deeper"));
    std::vector<std::pair<std::string, std::string>> copies;
    for (int number = 0; number < 12; ++number) {
        const std::string name = "file" + std::to_string(number);
        copies.emplace_back(WriteScratch(name, name),
                            Scratch(number % 2 ? "to/" + name : "to/deeper/" + name));
    }
    copies.insert(copies.begin() + 5, {Scratch("missing"), Scratch("to/missing")});

    EXPECT_THAT([&] { CopyFiles(copies); },
                testing::ThrowsMessage<SystemError>(testing::HasSubstr("missing")));
    EXPECT_FALSE(FileExists(Scratch("to/missing")));
    for (const auto& [from, to] : copies) {
        if (FileExists(from)) {
            EXPECT_EQ(Slurp(to), Slurp(from)) << to;
        }
    }
    EXPECT_EQ(EntryCount(Scratch("to")), 7);
    EXPECT_EQ(EntryCount(Scratch("to/deeper")), 6);
}

TEST(Files, AMoveToAnotherFileSystemKeepsTheSourceUntilItsCopyIsWhole)
{
    // Every Debian machine has one there; a bare chroot or container may not.
    const std::string otherFileSystem = "/dev/shm";
    if (!IsWritableOnAnotherFileSystem(otherFileSystem, Scratch()))
        GTEST_SKIP() << otherFileSystem << " is no writable folder on another file system";
    const TemporaryPath elsewhere = TemporaryPath::NewFolder(otherFileSystem);
    const std::string source = WriteScratch("only-copy", std::string(200'000, 'x'));
    const std::string target = elsewhere.Path() + "/moved";
    ChildProcess child([&] {
        std::optional<test::FullDisk> full(100'000);
        EXPECT_THROW(MoveFile(source, target), SystemError);
    });
    EXPECT_TRUE(child.Succeeds());
    EXPECT_EQ(EntryCount(elsewhere.Path()), 0);

    MoveFile(source, target);
    EXPECT_EQ(fs::file_size(target), 200'000u);
    EXPECT_FALSE(fs::exists(source));
}

TEST(Files, RemovingATreeDoesNotFollowLinks)
{
    const fs::path precious = WriteScratch("customer/plan", "x");
    fs::create_directory_symlink(Scratch("customer"), Scratch("link"));
    EXPECT_TRUE(RemoveTree(Scratch("link/")));
    EXPECT_TRUE(fs::exists(precious));
}

TEST(Files, AFolderCannotBeOnAMissingDriveOrInPlaceOfAFile)
{
    WriteScratch("plan.plt", "x");
    const std::string file = Scratch("plan.plt").string();
    const struct {
        std::string folder;
        std::optional<std::string> why;
    } cases[] = {
        {R"(C:\OUT\NEW)", std::nullopt},
        {Scratch("new/deeper").string(), std::nullopt},
        {R"(q:\OUT)", R"(q:\OUT is on drive Q:, which this station does not have.)"},
        {file, file + " is a file, not a folder."},
        {file + "/sheets", file + "/sheets cannot be made: one of the folders above it is a file."},
    };
    for (const auto& [folder, why] : cases)
        EXPECT_EQ(WhyNotAFolder(folder), why) << folder;
    EXPECT_FALSE(FolderExists(DriveFolder('q')));
}

TEST(Station, SeedsTheProgramFolderOnceAndKeepsTheOperatorsChanges)
{
    const auto inNewProcess = [](const std::function<void()>& body) {
        return ChildProcess(body).Succeeds();
    };
    const std::string seeded = StationFolder() + "/program/classes/PrefHost.ini";
    ASSERT_TRUE(inNewProcess(ProgramFolder));
    EXPECT_EQ(Slurp(seeded), Slurp(SourcePath("data/classes/PrefHost.ini")));

    ReplaceFile(seeded, "changed");
    ASSERT_TRUE(inNewProcess(ProgramFolder));
    EXPECT_EQ(Slurp(seeded), "changed");

    RemoveFile(seeded);
    ASSERT_TRUE(inNewProcess(ProgramFolder));
    EXPECT_FALSE(FileExists(seeded));
}

} // namespace
} // namespace platform
