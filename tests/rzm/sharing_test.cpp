// Two processes and one document, and the library's temporary folders.
#include "platform/files.h"
#include "platform/process.h"
#include "platform/station.h"
#include "rzm/container/rzm_document.h"
#include "rzm/startup/library_state.h"
#include "rzm/store/block_file.h"
#include "support/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace {

// Starts the holder and waits until it says it holds.
platform::Process Hold(std::vector<std::string> arguments)
{
    platform::Process holder({test::BinaryPath("RzmHolder").string(), std::move(arguments)});
    for (int n = 0; n < 500 && holder.Output().find("ready") == std::string::npos; ++n)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(holder.Output().find("ready"), std::string::npos) << holder.ErrorOutput();
    return holder;
}

TEST(Sharing, ADocumentOpenForWritingKeepsOthersOutUntilItCloses)
{
    const std::string path = test::Scratch("shared.rzm").string();
    platform::Process holder = Hold({"open", path, "1500"});

    const rzm::OpenAttempts once{1, std::chrono::milliseconds(0)};
    EXPECT_FALSE(rzm::BlockFile::Open(path, rzm::BlockFile::Access::Read, once));
    EXPECT_FALSE(rzm::BlockFile::Open(path, rzm::BlockFile::Access::Write, once));

    // The usual open tries again for five seconds, and gets in once the holder has closed.
    CRZM document(path.c_str(), nullptr, 1);
    EXPECT_TRUE(document.m_bOpen);
    EXPECT_FALSE(document.m_bNewFile);
    EXPECT_EQ(holder.Wait(), 0);
}

TEST(Sharing, TwoObjectsOfOneProcessShareAsTwoProcessesWould)
{
    const std::string path = test::Scratch("one.rzm").string();
    CRZM writer(path.c_str(), nullptr, 1);
    writer.DontDeleteOnClose();
    ASSERT_EQ(writer.Close(), 1);

    CRZM reader(path.c_str(), nullptr, 0);
    ASSERT_TRUE(reader.m_bOpen);
    EXPECT_TRUE(CRZM(path.c_str(), nullptr, 0).m_bOpen) << "readers share";
    const rzm::OpenAttempts once{1, std::chrono::milliseconds(0)};
    EXPECT_FALSE(rzm::BlockFile::Open(path, rzm::BlockFile::Access::Write, once));
}

TEST(Sharing, StartUpRemovesOnlyThisUsersLeftoverFolders)
{
    const std::string temp = platform::TempFolder();
    const auto folder = [&](const std::string& name) {
        platform::CreateFolders(temp + "/" + name);
        return temp + "/" + name;
    };
    const std::string leftover = folder("RZM0001ABCD");
    platform::ReplaceFile(leftover + "/a.tmp", "a");
    platform::ReplaceFile(leftover + "/b.tmp", "b");
    const std::string withExtension = folder("RZM0001ABCD.keep");
    const std::string otherName = folder("RZMDATA");
    const std::string nested = folder("RZM0002ABCD");
    folder("RZM0002ABCD/inner");
    const std::string outside = test::Scratch("outside").string();
    platform::CreateFolders(outside);
    platform::ReplaceFile(outside + "/precious.dwg", "keep me");
    ASSERT_EQ(::symlink(outside.c_str(), (temp + "/RZM0003ABCD").c_str()), 0);
    platform::ReplaceFile(temp + "/RZM0004ABCD", "a file, not a folder");

    rzm::StartLibrary();
    EXPECT_FALSE(platform::FolderExists(leftover));
    EXPECT_TRUE(platform::FolderExists(withExtension));
    EXPECT_TRUE(platform::FolderExists(otherName));
    EXPECT_TRUE(platform::FolderExists(nested + "/inner")) << "a folder inside keeps it";
    EXPECT_TRUE(platform::FileExists(outside + "/precious.dwg")) << "links are not followed";
    EXPECT_TRUE(platform::FileExists(temp + "/RZM0004ABCD"));

    const std::string own = rzm::LibraryTempFolder();
    ASSERT_FALSE(own.empty());
    struct stat status {};
    ASSERT_EQ(::stat(own.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_TRUE(
        rzm::IsLibraryFolderName(own.substr(temp.size() + 1, own.size() - temp.size() - 2)));
    rzm::StopLibrary();
    EXPECT_FALSE(platform::FolderExists(own));
}

TEST(Sharing, ALibraryFolderThatWasTakenAwayIsMadeAgain)
{
    const std::string first = rzm::LibraryTempFolder();
    ASSERT_TRUE(platform::FolderExists(first));
    platform::RemoveTree(first);
    const std::string again = rzm::LibraryTempFolder();
    EXPECT_TRUE(platform::FolderExists(again));
    EXPECT_TRUE(
        rzm::IsLibraryFolderName(std::filesystem::path(again).parent_path().filename().string()));
}

TEST(Sharing, ALiveProcesssFolderSurvivesAnothersStart)
{
    platform::Process holder = Hold({"library", "2000"});
    const std::string output = holder.Output();
    const std::string theirs = output.substr(0, output.find('\n'));
    ASSERT_FALSE(theirs.empty());
    const std::string leftover = platform::TempFolder() + "/RZM0005ABCD";
    platform::CreateFolders(leftover);

    rzm::StartLibrary();
    EXPECT_TRUE(platform::FolderExists(theirs));
    EXPECT_TRUE(platform::FolderExists(leftover)) << "another process uses the library";
    EXPECT_NE(rzm::LibraryTempFolder(), theirs);
    EXPECT_EQ(holder.Wait(), 0);
    EXPECT_FALSE(platform::FolderExists(theirs)) << "its own end removes it";
}

} // namespace
