#include "netpublish/com_boundary.h"
#include "netpublish/navigation_data.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "service_fixture.h"
#include "support/folders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace netpublish {
namespace {

/// Documents whose pen sets the service names in every way a stranger may: a plain name, a path
/// of either kind that climbs out, a folder alone, and none. P6's pen set is empty.
constexpr std::string_view Store = R"({
 "users": {"alice": "secret"},
 "containers": {"I1": {"ID": "I1", "parent": "", "Type": "ISSUE", "UserDefinedID": "Issue"}},
 "documents": {
  "P1": {"ID": "P1", "parent": "I1", "ActivePage": 0, "pages": [{"Page": 1, "PensetName": "bridge.pen"}]},
  "P2": {"ID": "P2", "parent": "I1", "ActivePage": 0, "pages": [{"Page": 1, "PensetName": "../../home/x/.profile"}]},
  "P3": {"ID": "P3", "parent": "I1", "ActivePage": 0, "pages": [{"Page": 1, "PensetName": "C:\\WINDOWS\\win.ini"}]},
  "P4": {"ID": "P4", "parent": "I1", "ActivePage": 0, "pages": [{"Page": 1, "PensetName": "pens/.."}]},
  "P5": {"ID": "P5", "parent": "I1", "ActivePage": 0, "pages": [{"Page": 1, "PensetName": ""}]},
  "P6": {"ID": "P6", "parent": "I1", "ActivePage": 0, "pages": [{"Page": 1, "PensetName": "empty.pen"}]}
 },
 "sfdocuments": {}
})";

class TempPenSetTest : public testing::Test {
protected:
    void SetUp() override
    {
        ::test::WriteScratch("service/store.json", Store);
        ::test::WriteScratch("service/pensets/P6-1.pen", "");
        Settings() = {};
        Settings().machineLogin = "127.0.0.1";
        login.entries.push_back(test::Alice(service));
        ASSERT_EQ(helper.InitConnection(&login), platform::S_OK);
    }

    platform::Ptr<qlnsclient::IQLNSDocument2> Document(const char* id)
    {
        platform::Variant found;
        EXPECT_EQ(helper.Session()->GetDocument(platform::Variant(id), &found), platform::S_OK);
        return RequireObject<qlnsclient::IQLNSDocument2>(found);
    }

    ::test::DocService service;
    test::ScriptedLogin login;
    QLNSHelper helper;
};

TEST_F(TempPenSetTest, APenSetNamedByTheServiceStaysANewFileOfTheStationsTemporaryFolder)
{
    const std::string folder = platform::TempFolder();
    // A file of that name is there already: it is kept, and the pen set gets a name of its own.
    platform::CreateFolders(folder);
    platform::ReplaceFile(platform::JoinPath(folder, "bridge.pen"), std::string_view("keep"));
    struct Case {
        const char* document;
        const char* name; ///< the file's name, or its ending when another file had it
    };
    for (const Case& c : {Case{"P1", "-bridge.pen"}, Case{"P2", ".profile"}, Case{"P3", "win.ini"},
                          Case{"P4", "temp.pen"}, Case{"P5", "temp.pen"}}) {
        SCOPED_TRACE(c.document);
        RzmDirectoryRecord record;
        record.penSetGuid = "old";
        ASSERT_EQ(
            ComMethod("CreateTempPenSet", [&] { CreateTempPenSet(record, *Document(c.document)); }),
            platform::S_OK);
        ASSERT_TRUE(record.penSetPath);
        EXPECT_EQ(platform::FolderOf(*record.penSetPath), folder);
        EXPECT_TRUE(record.penSetName->ends_with(c.name)) << *record.penSetName;
        EXPECT_EQ(platform::FileNameOf(*record.penSetPath), *record.penSetName);
        EXPECT_EQ(platform::ReadTextFile(*record.penSetPath),
                  std::string("penset 1 of ") + c.document);
        EXPECT_FALSE(record.penSetGuid);
        (void)platform::RemoveFile(*record.penSetPath);
    }
    EXPECT_EQ(platform::ReadTextFile(platform::JoinPath(folder, "bridge.pen")), "keep");

    RzmDirectoryRecord record;
    EXPECT_EQ(ComMethod("CreateTempPenSet", [&] { CreateTempPenSet(record, *Document("P6")); }),
              NETPUB_S_ZEROSIZEPEN);
    EXPECT_FALSE(std::filesystem::exists(platform::JoinPath(folder, "empty.pen")));
}

} // namespace
} // namespace netpublish
