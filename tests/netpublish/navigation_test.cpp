#include "netpublish/errors.h"
#include "netpublish/qlns_navigate.h"
#include "service_fixture.h"
#include "support/folders.h"
#include "support/shell.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace netpublish {
namespace {

using test::Alice;
using test::ScriptedLogin;

/// Five levels under one vault; issue I1 holds three drawings and a discipline and may be
/// published to (rights 0x1000 and 0x200), issue I2 holds nothing and gives no rights.
constexpr std::string_view Store = R"({
 "containers": {
  "V1": {"ID": "V1", "parent": "", "Type": "Vault", "UserDefinedID": "Main vault   ",
         "Name": "The vault"},
  "A1": {"ID": "A1", "parent": "V1", "Type": "Account", "UserDefinedID": "Acme  ", "Name": "Acme"},
  "C1": {"ID": "C1", "parent": "A1", "Type": "client", "UserDefinedID": "Client", "Name": "C"},
  "P1": {"ID": "P1", "parent": "C1", "Type": "Project ", "UserDefinedID": "Tower", "Name": "T"},
  "P2": {"ID": "P2", "parent": "C1", "Type": "Project", "UserDefinedID": "Empty one", "Name": "E"},
  "I1": {"ID": "I1", "parent": "P1", "Type": "Issue", "UserDefinedID": "Issue 1", "Name": "I",
         "UserRights": 4608, "CanPublish": 1},
  "I2": {"ID": "I2", "parent": "P1", "Type": "Issue", "UserDefinedID": "Issue 2", "Name": "J"},
  "K1": {"ID": "K1", "parent": "I1", "Type": "DISCIPLINE", "Name": "Civil"}
 },
 "documents": {
  "D1": {"ID": "D1", "parent": "I1", "Sheet": "A-101", "Description": "Plan", "Discipline": "Civil",
         "PrintSequence": 4000, "Revision": "B", "ActivePage": 0,
         "pages": [{"Page": 1, "thumbnail": {"Width": 37, "Height": 23},
                    "preview": {"Width": 37, "Height": 23},
                    "drawing": {"ModifiedDate": 46000.5}}]},
  "D2": {"ID": "D2", "parent": "I1", "Sheet": "A-102", "PrintSequence": 4999, "ActivePage": 0,
         "pages": [{"Page": 1, "thumbnail": {"Width": 0, "Height": 0},
                    "preview": {"Width": 0, "Height": 0}}]},
  "D3": {"ID": "D3", "parent": "I1", "Sheet": "A-103", "PrintSequence": 1000, "ActivePage": 0,
         "pages": [{"Page": 1}]}
 },
 "sfdocuments": {
  "S1": {"ID": "S1", "parent": "I1", "Name": "Spec 1", "Author": "Bert", "PageCount": 12,
         "PrintSequence": 7000, "ModifiedDate": 46001.0}
 }
})";

class NavigationTest : public testing::Test {
protected:
    void SetUp() override
    {
        ::test::WriteScratch("service/store.json", Store);
        ::test::Shell("mkdir -p service/images && convert -size 37x23 gradient: PNG8:"
                      "service/images/D1-1-GetThumbnail.png && cp "
                      "service/images/D1-1-GetThumbnail.png service/images/D1-1-GetPreview.png");
        Settings() = {};
        Settings().machineLogin = "127.0.0.1";
        windows.entries.push_back(Alice(service));
        ASSERT_EQ(helper.InitConnection(&windows), platform::S_OK);
        navigator.SetSession(helper.Session());
    }

    long Count(std::string_view op) const
    {
        const auto ops = service.Operations();
        return std::ranges::count(ops, std::string(op));
    }

    std::vector<std::string> Children(const NavNode* node) const
    {
        std::vector<std::string> ids;
        for (const NavNode* child = node->firstChild; child; child = child->nextSibling)
            ids.push_back(child->IdText());
        return ids;
    }

    ::test::DocService service;
    ScriptedLogin windows;
    QLNSHelper helper;
    QLNSNavigate navigator;
};

TEST_F(NavigationTest, WalksTheFiveLevelsDownToTheDrawingsOfAnIssue)
{
    ASSERT_EQ(navigator.NavigateTo(Variant()), platform::S_OK);
    NavNode* root = nullptr;
    ASSERT_EQ(navigator.GetCurrentNode(root), platform::S_OK);
    EXPECT_EQ(root->typeText, Variant("ROOT"));
    EXPECT_EQ(root->typeCode, ContainerType::Unknown);
    ASSERT_EQ(Children(root), std::vector<std::string>{"V1"});
    const NavNode* vault = root->firstChild;
    EXPECT_EQ(vault->displayName, Variant("Main vault"));
    EXPECT_EQ(vault->description, Variant("The vault"));
    EXPECT_EQ(vault->typeCode, ContainerType::Vault);
    EXPECT_EQ(vault->revision, Variant("A-1"));

    ASSERT_EQ(navigator.NavigateTo(Variant("V1")), platform::S_OK);
    ASSERT_EQ(navigator.NavigateTo(Variant("A1")), platform::S_OK);
    EXPECT_EQ(navigator.Find("A1")->firstChild->typeCode, ContainerType::Client);
    // Only a vault loses its trailing blanks.
    EXPECT_EQ(navigator.Find("A1")->displayName, Variant("Acme  "));
    ASSERT_EQ(navigator.NavigateTo(Variant("C1")), platform::S_OK);
    EXPECT_EQ(Children(navigator.Find("C1")), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(navigator.Find("P1")->typeCode, ContainerType::Project);
    ASSERT_EQ(navigator.NavigateTo(Variant("P1")), platform::S_OK);
    EXPECT_EQ(navigator.CurrentType(), ContainerType::Project);

    ASSERT_EQ(navigator.NavigateTo(Variant("I1")), platform::S_OK);
    EXPECT_EQ(navigator.CurrentType(), ContainerType::Issue);
    const NavNode* issue = navigator.Find("I1");
    // In print order.
    ASSERT_EQ(Children(issue), (std::vector<std::string>{"D3", "D1", "D2"}));
    const NavNode* plan = navigator.Find("D1");
    EXPECT_EQ(plan->displayName, Variant("A-101"));
    EXPECT_EQ(plan->typeText, Variant("DRAWING"));
    EXPECT_EQ(plan->discipline, Variant("Civil"));
    EXPECT_EQ(plan->printSequence, 4000u);
    EXPECT_EQ(plan->modifiedDate, Variant(Variant::Date{46000.5}));
    EXPECT_TRUE(plan->documentLevel);
    EXPECT_FALSE(plan->hasThumbnail);
    EXPECT_EQ(navigator.LastDocumentNode()->IdText(), "D2");
    // The highest sequence, 4999, is below 5000.
    EXPECT_EQ(navigator.PrintSequenceBase(), DefaultSequenceBase);
}

TEST_F(NavigationTest, ListsAContainerOnceAndAnIssueAtEveryVisit)
{
    for (const char* id : {"", "V1", "A1", "C1", "P1"})
        ASSERT_EQ(navigator.NavigateTo(Variant(id)), platform::S_OK) << id;
    const long listings = Count("GetContainerList");
    ASSERT_EQ(navigator.NavigateTo(Variant("C1")), platform::S_OK);
    EXPECT_EQ(Count("GetContainerList"), listings);
    EXPECT_EQ(navigator.CurrentId(), "C1");

    ASSERT_EQ(navigator.NavigateTo(Variant("I1")), platform::S_OK);
    const NavNode* first = navigator.Find("D1");
    // Another document arrives, with a sequence that sets the base.
    ::test::Shell("python3 -c \"import json; s=json.load(open('service/store.json')); "
                  "s['documents']['D4']={'ID':'D4','parent':'I1','PrintSequence':5000}; "
                  "json.dump(s, open('service/store.json','w'))\"");
    ASSERT_EQ(navigator.NavigateTo(Variant("I1")), platform::S_OK);
    EXPECT_EQ(Count("GetDocumentList"), 2);
    EXPECT_EQ(navigator.Find("D1"), first);
    EXPECT_EQ(Children(navigator.Find("I1")), (std::vector<std::string>{"D3", "D1", "D2", "D4"}));
    EXPECT_EQ(navigator.PrintSequenceBase(), 5000u);
}

TEST_F(NavigationTest, AnEmptyContainerIsMarkedListedAndAnUnknownOneIsNotFound)
{
    EXPECT_EQ(navigator.NavigateTo(Variant("V1")), NETPUB_E_GUIDNOTFOUND);
    for (const char* id : {"", "V1", "A1", "C1"})
        ASSERT_EQ(navigator.NavigateTo(Variant(id)), platform::S_OK) << id;
    EXPECT_EQ(navigator.NavigateTo(Variant("P2")), NoChildContainers);
    EXPECT_TRUE(navigator.Find("P2")->childrenLoaded);
    EXPECT_EQ(navigator.NavigateTo(Variant("P2")), platform::S_OK);
    // An issue without documents is no failure, and is asked again at the next visit.
    ASSERT_EQ(navigator.NavigateTo(Variant("P1")), platform::S_OK);
    EXPECT_EQ(navigator.NavigateTo(Variant("I2")), platform::S_OK);
    EXPECT_EQ(navigator.Find("I2")->firstChild, nullptr);
    EXPECT_FALSE(navigator.Find("I2")->childrenLoaded);
    EXPECT_EQ(navigator.NavigateTo(Variant("NOPE")), NETPUB_E_GUIDNOTFOUND);
}

TEST_F(NavigationTest, ACancelledListingKeepsWhatCameAndCountsAsListed)
{
    ASSERT_EQ(navigator.NavigateTo(Variant()), platform::S_OK);
    ASSERT_EQ(navigator.NavigateTo(Variant("V1")), platform::S_OK);
    ASSERT_EQ(navigator.NavigateTo(Variant("A1")), platform::S_OK);
    std::vector<std::string> statuses;
    navigator.SetProgressOwner([&] {
        return std::make_unique<platform::CallbackProgress>(
            [&](const platform::ProgressState& state) {
                statuses.emplace_back(state.item);
                return state.totalDone < 1; // the user cancels after the first child
            });
    });
    ASSERT_EQ(navigator.NavigateTo(Variant("C1")), platform::S_OK);
    EXPECT_EQ(Children(navigator.Find("C1")), std::vector<std::string>{"P1"});
    EXPECT_TRUE(navigator.Find("C1")->childrenLoaded);
    EXPECT_EQ(statuses,
              (std::vector<std::string>{"Querying Wuq Tessary for Containers",
                                        "Downloading Project Containers from Wuq Tessary"}));
}

TEST_F(NavigationTest, ThumbnailsAreTheServicesPicturesAndAMissingOneStopsNothing)
{
    test::RecordingPresenter presenter;
    navigator.SetShowThumbnails(true);
    for (const char* id : {"", "V1", "A1", "C1", "P1", "I1"})
        ASSERT_EQ(navigator.NavigateTo(Variant(id)), platform::S_OK) << id;
    const NavNode* plan = navigator.Find("D1");
    EXPECT_TRUE(plan->hasThumbnail);
    ASSERT_TRUE(plan->thumbnail);
    platform::Bytes bitmap;
    ASSERT_EQ(plan->thumbnail->GetBitmap(&bitmap), platform::S_OK);
    EXPECT_EQ(bitmap.size() > 54, true);
    // D2's thumbnail has no size, and D3 has none at all: both are listed without a picture.
    EXPECT_TRUE(navigator.Find("D2")->hasThumbnail);
    EXPECT_FALSE(navigator.Find("D2")->thumbnail);
    EXPECT_FALSE(navigator.Find("D3")->thumbnail);
    EXPECT_EQ(Count("GetThumbnail"), 1);

    Variant preview;
    EXPECT_EQ(navigator.GetGuidPreview(Variant("D1"), preview), platform::S_OK);
    EXPECT_TRUE(preview.GetIf<platform::Ptr<platform::IDispatch>>());
    Variant untouched("kept");
    EXPECT_EQ(navigator.GetGuidPreview(Variant("UNKNOWN"), untouched), platform::S_OK);
    EXPECT_EQ(untouched, Variant("kept"));
    EXPECT_EQ(navigator.GetGuidPreview(Variant("D2"), preview), NETPUB_E_ZEROSIZETHUMB);
}

TEST_F(NavigationTest, ListsTheSpecificationsOfAnIssue)
{
    for (const char* id : {"", "V1", "A1", "C1", "P1"})
        ASSERT_EQ(navigator.NavigateTo(Variant(id)), platform::S_OK) << id;
    ASSERT_EQ(navigator.NavigateTo(Variant("I1"), true), platform::S_OK);
    const NavNode* spec = navigator.Find("S1");
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->displayName, Variant("Spec 1"));
    EXPECT_EQ(spec->author, Variant("Bert"));
    EXPECT_EQ(spec->pageCount, 12);
    EXPECT_EQ(spec->modifiedDate, Variant(Variant::Date{46001.0}));
    EXPECT_EQ(navigator.PrintSequenceBase(), 7000u);
    EXPECT_EQ(Count("GetDocumentList"), 0);
}

TEST_F(NavigationTest, ListsAndCreatesTheDisciplinesOfAnIssue)
{
    Variant list;
    navigator.GetDisciplines(Variant("I1"), list);
    ASSERT_TRUE(list.GetIf<Variant::Array>());
    EXPECT_EQ(list.GetIf<Variant::Array>()->size(), 1u);

    Variant created;
    ASSERT_EQ(navigator.AddDiscipline(Variant("I1"), Variant("HVAC"), created), platform::S_OK);
    EXPECT_FALSE(created.IsEmpty());
    navigator.GetDisciplines(Variant("I1"), list);
    ASSERT_TRUE(list.GetIf<Variant::Array>());
    EXPECT_EQ(list.GetIf<Variant::Array>()->size(), 2u);

    // Without the right to create disciplines there, the refusal is reported.
    test::RecordingPresenter presenter;
    EXPECT_EQ(navigator.AddDiscipline(Variant("I2"), Variant("HVAC"), created), platform::E_FAIL);
    EXPECT_EQ(presenter.shown.size(), 1u);
    presenter.shown.clear();

    // An unknown container: reported, and the list is left empty.
    navigator.GetDisciplines(Variant("NOPE"), list);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(navigator.GetContainerType(Variant("NOPE")), ContainerType::Unknown);
}

} // namespace
} // namespace netpublish
