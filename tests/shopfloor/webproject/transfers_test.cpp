#include "shopfloor/webproject/transfers.h"

#include "jobfolders/job_folder.h"
#include "platform/class_table.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "platform/zip_archive.h"
#include "support/folders.h"
#include "support/recording_sink.h"

#include <gmock/gmock.h>

namespace shopfloor::webproject {
namespace {

using test::Scratch;
using test::Slurp;
using testing::ElementsAre;

/// The station's class table serves both servers from the folder-backed web project.
class WebProject : public testing::Test {
protected:
    WebProject()
    {
        for (const platform::Guid& clsid : {CLSID_KesterlySession, CLSID_KesterlyTransfer})
            platform::RegistryKey(platform::RegistryRoot::ClassesRoot,
                                  "CLSID\\" + clsid.ToBracedString() + "\\InprocServer32")
                .WriteString("", test::BinaryPath("libWebProjectStore.so").string());
        platform::CreateFolders(store);
    }

    std::string Put(const std::string& name, std::string_view content)
    {
        const std::string path = platform::JoinPath(store, name);
        platform::CreateFolders(platform::FolderOf(path));
        platform::ReplaceFile(path, content);
        return path;
    }
    void HandOut(const std::string& name) { Put("fetch.txt", name); }
    std::vector<std::string> Fetch()
    {
        EXPECT_TRUE(servers.Ensure());
        return FetchFiles(*servers.Transfer());
    }

    test::RecordingSink sink;
    const std::string store = platform::JoinPath(platform::StationFolder(), "webproject");
    TransferServers servers;
};

TEST_F(WebProject, AFetchedFolderGivesItsOwnFilesAndAFileItself)
{
    const std::string a = Put("Bridge/drawings/a.plt", "IN;");
    const std::string b = Put("Bridge/drawings/b.pdf", "%PDF-1.4");
    Put("Bridge/drawings/old/c.plt", "IN;");
    HandOut("Bridge/drawings");
    EXPECT_THAT(Fetch(), ElementsAre(a, b));
    HandOut("Bridge/drawings/b.pdf");
    EXPECT_THAT(Fetch(), ElementsAre(b));
    HandOut("../outside");
    EXPECT_THROW((void)Fetch(), ServerError);
    EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(WebProject, ServersThatCannotBeMadeAreToldOnce)
{
    platform::RegistryKey(platform::RegistryRoot::ClassesRoot,
                          "CLSID\\" + CLSID_KesterlyTransfer.ToBracedString() + "\\InprocServer32")
        .WriteString("", Scratch("gone/libNone.so").string());
    EXPECT_FALSE(servers.Ensure());
    EXPECT_FALSE(servers.Session());
    EXPECT_THAT(sink.Numbers(), ElementsAre(63885));
}

TEST_F(WebProject, EachFetchedFileBecomesAWholeNumberedFolder)
{
    const std::string queue = Scratch("queue").string();
    platform::CreateFolders(queue);
    platform::CreateFolders(store + "/Bridge/in");
    platform::ALCreate(platform::JoinPath(store, "Bridge/in/job.ZIP"),
                       {test::WriteScratch("packed/plan.job", "job").string(),
                        test::WriteScratch("packed/a.plt", "IN;").string()});
    Put("Bridge/in/sheet.pdf", "%PDF-1.4");
    HandOut("Bridge/in");

    const auto folders = FetchIntoQueue(Fetch(), queue);
    ASSERT_THAT(folders, ElementsAre(queue + "/00000001", queue + "/00000002"));
    for (const std::string& folder : folders)
        EXPECT_FALSE(platform::FileExists(folder + "/lock.lck")) << folder;
    EXPECT_EQ(Slurp(folders[0] + "/a.plt"), "IN;");
    EXPECT_EQ(Slurp(folders[1] + "/sheet.pdf"), "%PDF-1.4");

    // A damaged archive leaves no folder that a queue could take.
    Put("Bridge/bad/broken.zip", "PK not really");
    HandOut("Bridge/bad");
    EXPECT_ANY_THROW((void)FetchIntoQueue(Fetch(), queue));
    EXPECT_EQ(platform::ListFolder(queue, "0*", platform::Listing::Folders).size(), 2u);
}

TEST_F(WebProject, APublishStoresTheFileInTheNewestProjectOrInTheChosenOne)
{
    platform::CreateFolders(store + "/Aqueduct");
    platform::CreateFolders(store + "/Bridge");
    const std::string drawing = test::WriteScratch("out/plan.plt", "IN;").string();
    ASSERT_TRUE(servers.Ensure());
    EXPECT_EQ(PublishThroughTransfer(*servers.Session(), *servers.Transfer(), drawing), "\\Bridge");
    EXPECT_EQ(Slurp(store + "/Bridge/plan.plt"), "IN;");

    PublishToProject(*servers.Session(), drawing, "Aqueduct");
    EXPECT_EQ(Slurp(store + "/Aqueduct/plan.plt"), "IN;");
    // No project chosen, or one that would leave the store: nothing is stored.
    for (const char* project : {"", "../Bridge", "Gone"})
        EXPECT_THROW(PublishToProject(*servers.Session(), drawing, project), ServerError)
            << project;
    EXPECT_FALSE(platform::FileExists(Scratch("plan.plt").string()));
}

TEST(KesterlyHistory, KeepsTenProjectsNewestFirst)
{
    KesterlyHistory history;
    for (int number = 1; number <= 11; ++number)
        EXPECT_EQ(AddKesterlyHistory(history, "\\P" + std::to_string(number)), 0);
    ASSERT_EQ(history.Projects.size(), 10u);
    EXPECT_EQ(history.Projects.front(), "P11");
    EXPECT_EQ(history.Projects.back(), "P2");
    // One already there keeps its place, and the order stays.
    const auto before = history.Projects;
    EXPECT_EQ(AddKesterlyHistory(history, "P5"), 6);
    EXPECT_EQ(AddKesterlyHistory(history, "\\P5"), 6);
    EXPECT_EQ(history.Projects, before);
}

} // namespace
} // namespace shopfloor::webproject
