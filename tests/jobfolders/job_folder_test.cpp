#include "jobfolders/job_folder.h"

#include "platform/error.h"
#include "platform/files.h"
#include "support/folders.h"

#include <gtest/gtest.h>

namespace jobfolders {
namespace {

using test::Scratch;

TEST(JobFolder, TakesTheFirstFreeNumberBehindTheCounter)
{
    const struct {
        const char *counter, *taken, *expected;
    } cases[] = {
        {"", "other", "00000001"},
        {"00000099\r\n", "other", "00000100"},
        {"00000099", "00000100", "00000101"},
        {"0000x099 and more\r\n", "00000001", "00000002"},
        {"99999999\r\n", "other", "00000001"},
    };
    for (const auto& c : cases) {
        platform::RemoveTree(Scratch("q"));
        const auto counter = test::WriteScratch("q/latest.num", c.counter);
        platform::CreateFolders(Scratch("q") / c.taken);
        EXPECT_EQ(CreateNumberedJobFolder(Scratch("q")), Scratch("q") / c.expected);
        EXPECT_EQ(test::Slurp(counter), std::string(c.expected) + "\r\n");
    }
}

TEST(JobFolder, AMissingQueueIsNotMade)
{
    try {
        static_cast<void>(CreateNumberedJobFolder(Scratch("absent")));
        FAIL();
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.Code(), CounterNotOpened);
    }
}

TEST(JobFolder, IsLockedUntilCommittedAndElseRemoved)
{
    platform::CreateFolders(Scratch("q"));
    {
        NewJobFolder kept(Scratch("q"));
        const NewJobFolder dropped(Scratch("q"));
        test::WriteScratch("q/00000002/part.plt", "IN;");
        EXPECT_TRUE(IsLocked(kept.Path()));
        kept.Commit();
    }
    EXPECT_TRUE(std::filesystem::is_empty(Scratch("q/00000001")));
    EXPECT_FALSE(exists(Scratch("q/00000002")));
}

TEST(JobFolder, StartsAboveTheLowestNumberAskedFor)
{
    platform::CreateFolders(Scratch("q"));
    EXPECT_EQ(CreateNumberedJobFolder(Scratch("q"), 2), Scratch("q") / "00000002");
    EXPECT_EQ(CreateNumberedJobFolder(Scratch("q"), 2), Scratch("q") / "00000003");
    EXPECT_EQ(test::Slurp(Scratch("q/LATEST.NUM")), "00000003\r\n");
}

TEST(JobFolder, OnlyJobFoldersThatNobodyFillsAreDiscarded)
{
    platform::CreateFolders(Scratch("q"));
    NewJobFolder filling(Scratch("q"));
    std::optional<JobFolderLock> held(CreateNumberedJobFolder(Scratch("q")));
    test::WriteScratch("q/00000002/a.plt", "IN;");
    test::WriteScratch("q/00000003/lock.lck", "");
    test::WriteScratch("q/00000003/sub/b.plt", "IN;");
    const auto open = test::WriteScratch("q/00000004/a.plt", "IN;");

    EXPECT_EQ(DiscardStaleJobFolders(Scratch("q")), 1);
    EXPECT_FALSE(exists(Scratch("q/00000003")));
    EXPECT_TRUE(IsLocked(filling.Path()));
    EXPECT_TRUE(IsLocked(Scratch("q/00000002")));
    EXPECT_TRUE(exists(open));

    held.reset(); // its maker went away without releasing it
    EXPECT_EQ(DiscardStaleJobFolders(Scratch("q")), 1);
    EXPECT_FALSE(exists(Scratch("q/00000002")));
    EXPECT_TRUE(IsLocked(filling.Path()));
    EXPECT_TRUE(exists(open));
}

} // namespace
} // namespace jobfolders
