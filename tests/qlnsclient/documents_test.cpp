#include "error_records.h"
#include "service_session.h"

#include "qlnsclient/document_objects.h"
#include "qlnsclient/images.h"
#include "qlnsclient/messages.h"
#include "qlnsclient/records.h"
#include "qlnsclient/request.h"
#include "qlnsclient/session.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

using namespace platform::results;
using platform::HRESULT;
using platform::IDispatch;
using platform::Ptr;
using platform::Variant;
using namespace qlnsclient;

using test::As;
using test::ExpectProperties;
using test::Get;

namespace {

int LiveObjects()
{
    return platform::liveObjectsOfModule.load();
}

/// Counts the DataAvailable events and stops the listing at the event numbered `stopAt`.
class Listener final : public platform::Object<IQLNSSessionEvents> {
public:
    explicit Listener(int stopAt = -1) : stopAt_(stopAt) {}
    HRESULT DataAvailable() override { return ++events == stopAt_ ? S_FALSE : S_OK; }
    HRESULT Progress(std::int32_t, std::int32_t) override { return S_OK; }
    int events = 0;

private:
    int stopAt_;
};

/// Keeps a listener advised on a session's events for as long as it lives.
class Advised {
public:
    Advised(const Ptr<IConnectionPoint>& point, platform::IUnknown* listener) : point_(point)
    {
        EXPECT_EQ(point_->Advise(listener, &cookie_), S_OK);
    }
    ~Advised() { EXPECT_EQ(point_->Unadvise(cookie_), S_OK); }
    Advised(const Advised&) = delete;
    Advised& operator=(const Advised&) = delete;

private:
    Ptr<IConnectionPoint> point_;
    std::uint32_t cookie_ = 0;
};

/// The expected cache identifier, from zlib's checksum over the same key.
std::string ExpectedCacheId(const std::string& id, const std::string& name, double modified)
{
    std::string key = id + name;
    key.append(reinterpret_cast<const char*>(&modified), 8);
    const auto crc =
        crc32(0, reinterpret_cast<const Bytef*>(key.data()), static_cast<uInt>(key.size()));
    return fmt::format("{:08x}", static_cast<std::uint32_t>(crc));
}

constexpr const char* Store = R"({
  "containers": {
    "C1": {"ID": "C1", "Type": "Project", "UserRights": 7, "Name": "Bridge", "UserDefinedID": "B-7",
           "Memo": "m", "CanPublish": 1, "CanPrint": 1, "SyncType": 2, "ViewSfd": 1,
           "Address1": "1 Quay", "City": "Leeds", "RefAcctNumber": "R9", "CreationDate": 40000.5,
           "ModifiedDate": 40001.25, "LeafModifiedDate": 40002.0, "ChildModifiedDate": 40003.0,
           "parent": "V1"}
  },
  "documents": {
    "D1": {"ID": "D1", "Name": "Deck plan", "IsValid": 1, "Vault": "V", "Account": "A",
           "Client": "Cl", "Project": "P", "Issue": "I", "Discipline": "Civil",
           "DisciplineID": "DI", "Description": "North deck", "Sheet": "S-01", "Seed": "sd",
           "CDSerialNumber": "cd", "PrintSequence": 5, "ActivePage": 1, "CreationDate": 41000.0,
           "ModifiedDate": 41001.5, "IsMini": 0, "Revision": "C", "parent": "C1",
           "user_blocks": {"notes": "block bytes"},
           "pages": [
             {"Name": 1, "Description": "first", "Page": 1, "Author": "Ann", "RedlineFlag": 1,
              "StampFlag": 1, "InfoGuid": "IG", "Guid": "PG1", "PensetName": "pens",
              "PensetGuid": "PSG",
              "thumbnail": {"Width": 64, "Height": 48, "Guid": "TG"},
              "preview": {"Width": 640, "Height": 480, "Guid": "VG"},
              "drawing": {"Width": 3000, "Height": 2000, "MediaWidth": 33, "MediaHeight": 22,
                          "HorzDPI": 200, "VertDPI": 201, "Rotation": 90.0, "Alignment": 3,
                          "CreationDate": 1.0, "ModifiedDate": 2.0, "Guid": "DG", "X": 5,
                          "Y": 6, "ExcludeBorder": 1, "ExcludeBorderSize": 9,
                          "PaperHorzDPI": 300, "PaperVertDPI": 301, "UnitType": 2,
                          "MediaUnitType": 3},
              "stamps": [
                {"Index": 4, "Name": "Approved", "Description": "ok", "Author": "Bo",
                 "DateCreated": 3.0, "Active": 1, "X": 10, "Y": 11, "Width": 12, "Height": 13,
                 "preview": {"X": 20, "Y": 21, "Width": 22, "Height": 23}},
                {"Index": 5, "Name": "Void"}]},
             {"Name": 2, "Page": 2}]},
    "D2": {"ID": "D2", "Name": "Piers", "PrintSequence": 2, "parent": "C1"},
    "D3": {"ID": "abc", "Name": "", "PrintSequence": 9, "parent": "C2"},
    "BAD": {"ID": "BAD", "page_count": -1, "parent": "C3"},
    "BADSTAMPS": {"ID": "BADSTAMPS", "parent": "C3", "pages": [{"Page": 1, "stamp_count": -2}]}
  },
  "sfdocuments": {
    "F1": {"ID": "abc", "FileName": "spec.docx", "Name": "", "Description": "Specification",
           "Revision": "2", "Author": "Cy", "PrintSequence": 4, "PageCount": 12,
           "CreationDate": 42000.5, "ModifiedDate": 0.0, "MediaHorzDPI": 96, "MediaVertDPI": 97,
           "Height": 1100, "Width": 850, "UnitType": 1, "parent": "C1"}
  }
})";

class DocumentsTest : public test::ServiceSessionTest {
protected:
    void SetUp() override
    {
        test::WriteScratch("service/store.json", Store);
        ServiceSessionTest::SetUp();
    }

    Ptr<IQLNSDocument2> Document(const char* id)
    {
        Variant document;
        EXPECT_EQ(session->GetDocument(Variant(id), &document), S_OK);
        return As<IQLNSDocument2>(document);
    }

    /// Where listeners of the session's events are advised.
    Ptr<IConnectionPoint> SessionEvents()
    {
        Ptr<IConnectionPoint> point;
        EXPECT_EQ(session.As<IConnectionPointContainer>()->FindConnectionPoint(
                      IQLNSSessionEvents::Iid, point.Put()),
                  S_OK);
        return point;
    }
};

TEST_F(DocumentsTest, ADocumentTreeReadsBackFieldByField)
{
    const auto document = Document("D1");
    ASSERT_TRUE(document);
    using D = IQLNSDocument2;
    ExpectProperties(document,
                     {
                         {&D::get_ID, Variant("D1")},
                         {&D::get_Name, Variant("Deck plan")},
                         {&D::get_IsValid, Variant(1)},
                         {&D::get_Vault, Variant("V")},
                         {&D::get_Discipline, Variant("Civil")},
                         {&D::get_DisciplineID, Variant("DI")},
                         {&D::get_Description, Variant("North deck")},
                         {&D::get_Sheet, Variant("S-01")},
                         {&D::get_Seed, Variant("sd")},
                         {&D::get_CDSerialNumber, Variant("cd")},
                         {&D::get_PrintSequence, Variant(5)},
                         {&D::get_ActivePage, Variant(1)},
                         {&D::get_CreationDate, Variant(Variant::Date{41000.0})},
                         {&D::get_ModifiedDate, Variant(Variant::Date{41001.5})},
                         {&D::get_Revision, Variant("C")},
                         {&D::get_ParentGuid, Variant("C1")},
                         {&D::get_TrackChanges, Variant(true)},
                         {&D::get_Type, Variant(7)},
                         {&D::get_CacheID, Variant(ExpectedCacheId("D1", "Deck plan", 41001.5))},
                     });
    // The parent is an identifier: the container that it names comes from the service.
    EXPECT_EQ(Get(As<IQLNSContainer2>(Get(document, &D::get_Parent)), &IQLNSContainer2::get_Name),
              Variant("Bridge"));

    Variant pages;
    ASSERT_EQ(document->get_Page(Variant::Missing(), &pages), S_OK);
    ASSERT_EQ(pages.GetIf<Variant::Array>()->size(), 2u);
    Variant second;
    ASSERT_EQ(document->get_Page(Variant(1), &second), S_OK);
    EXPECT_EQ(Get(As<IQLNSPage>(second), &IQLNSPage::get_Page), Variant(2));
    EXPECT_EQ(document->get_Page(Variant(2), &second), DISP_E_BADINDEX);

    const auto page = As<IQLNSPage>(pages.GetIf<Variant::Array>()->at(0));
    EXPECT_EQ(Get(page, &IQLNSPage::get_Name), Variant("1"));
    EXPECT_EQ(Get(page, &IQLNSPage::get_Author), Variant("Ann"));
    EXPECT_EQ(Get(page, &IQLNSPage::get_RedlineFlag), Variant(true));
    EXPECT_EQ(Get(page, &IQLNSPage::get_DigitallyCreated), Variant(false));
    EXPECT_EQ(Get(page, &IQLNSPage::get_PensetGuid), Variant("PSG"));
    EXPECT_EQ(Get(page, &IQLNSPage::get_Type), Variant(8));
    EXPECT_EQ(As<IQLNSDocument2>(Get(page, &IQLNSPage::get_Parent)), document);

    const auto thumbnail = As<IQLNSThumbnail>(Get(page, &IQLNSPage::get_Thumbnail));
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(Get(thumbnail, &IQLNSThumbnail::get_Width), Variant(64));
    EXPECT_EQ(Get(thumbnail, &IQLNSThumbnail::get_Guid), Variant("TG"));
    const auto preview = As<IQLNSPreview>(Get(page, &IQLNSPage::get_Preview));
    ASSERT_TRUE(preview);
    EXPECT_EQ(Get(preview, &IQLNSPreview::get_Height), Variant(480));

    const auto drawing = As<IQLNSDrawing2>(Get(page, &IQLNSPage::get_Drawing));
    ASSERT_TRUE(drawing);
    using W = IQLNSDrawing2;
    ExpectProperties(drawing, {
                                  {&W::get_Width, Variant(3000)},
                                  {&W::get_MediaHeight, Variant(22)},
                                  {&W::get_VertDPI, Variant(201)},
                                  {&W::get_Rotation, Variant(90.0)},
                                  {&W::get_Alignment, Variant(3)},
                                  {&W::get_ModifiedDate, Variant(Variant::Date{2.0})},
                                  {&W::get_Guid, Variant("DG")},
                                  {&W::get_ExcludeBorderSize, Variant(9)},
                                  {&W::get_PaperHorzDPI, Variant(300)},
                                  {&W::get_MediaHorzDPI, Variant(300)},
                                  {&W::get_MediaVertDPI, Variant(301)},
                                  {&W::get_MediaUnitType, Variant(3)},
                              });
    ASSERT_EQ(drawing->put_MediaHorzDPI(Variant(150)), S_OK);
    EXPECT_EQ(Get(drawing, &W::get_PaperHorzDPI), Variant(150));

    Variant stamp;
    ASSERT_EQ(page->get_Stamp(Variant(1), &stamp), S_OK);
    EXPECT_EQ(Get(As<IQLNSStamp>(stamp), &IQLNSStamp::get_Name), Variant("Void"));
    ASSERT_EQ(page->get_Stamp(Variant(0), &stamp), S_OK);
    const auto first = As<IQLNSStamp>(stamp);
    EXPECT_EQ(Get(first, &IQLNSStamp::get_Index), Variant(4));
    EXPECT_EQ(Get(first, &IQLNSStamp::get_Author), Variant("Bo"));
    EXPECT_EQ(Get(first, &IQLNSStamp::get_DateCreated), Variant(3.0));
    EXPECT_EQ(Get(first, &IQLNSStamp::get_Height), Variant(13));
    const auto stampPreview = As<IQLNSStampPreview>(Get(first, &IQLNSStamp::get_Preview));
    ASSERT_TRUE(stampPreview);
    EXPECT_EQ(Get(stampPreview, &IQLNSStampPreview::get_Index), Variant(4));
    EXPECT_EQ(Get(stampPreview, &IQLNSStampPreview::get_Width), Variant(22));
    EXPECT_EQ(As<IQLNSStamp>(Get(stampPreview, &IQLNSStampPreview::get_Parent)), first);
    EXPECT_EQ(page->get_Stamp(Variant(2), &stamp), DISP_E_BADINDEX);

    // A page without parts has none, and an empty stamp array.
    const auto bare = As<IQLNSPage>(pages.GetIf<Variant::Array>()->at(1));
    EXPECT_FALSE(As<IDispatch>(Get(bare, &IQLNSPage::get_Thumbnail)));
    EXPECT_FALSE(As<IDispatch>(Get(bare, &IQLNSPage::get_Drawing)));
    Variant none;
    ASSERT_EQ(bare->get_Stamp(Variant::Missing(), &none), S_OK);
    EXPECT_EQ(none, Variant(Variant::Array{}));
    EXPECT_EQ(service.Query("[(x['op'], x['fields'][1:]) for x in r[1:]]"),
              "[('GetDocument', ['D1']), ('GetContainer', ['C1'])]\n");
}

TEST_F(DocumentsTest, TheCacheIdentifierCoversTheIdNameAndDate)
{
    EXPECT_EQ(fmt::format("{:08x}", CacheIdOf("abc", "", 0.0)), "4a219138");
    EXPECT_EQ(Get(Document("D3"), &IQLNSDocument2::get_CacheID), Variant("4a219138"));
    // Texts longer than any fixed key buffer count whole.
    const std::string longId(300, 'x');
    EXPECT_EQ(fmt::format("{:08x}", CacheIdOf(longId, "tail", 1.5)),
              ExpectedCacheId(longId, "tail", 1.5));
    EXPECT_NE(CacheIdOf(longId, "tail", 1.5), CacheIdOf(longId, "tale", 1.5));

    const auto document = platform::MakeObject<qlnsclient::Document>();
    ASSERT_EQ(document->put_CacheID(Variant("1a")), S_OK);
    Variant text;
    ASSERT_EQ(document->get_CacheID(&text), S_OK);
    EXPECT_EQ(text, Variant("0000001a"));
    EXPECT_EQ(document->put_CacheID(Variant("zz")), DISP_E_TYPEMISMATCH);
}

TEST_F(DocumentsTest, ContainersReadBackAndListsFireEveryTenRecords)
{
    Variant got;
    ASSERT_EQ(session->GetContainer(Variant("C1"), &got), S_OK);
    const auto container = As<IQLNSContainer2>(got);
    ASSERT_TRUE(container);
    using C = IQLNSContainer2;
    ExpectProperties(container, {
                                    {&C::get_ID, Variant("C1")},
                                    {&C::get_Type, Variant("Project")},
                                    {&C::get_UserRights, Variant(7)},
                                    {&C::get_Name, Variant("Bridge")},
                                    {&C::get_UserDefinedID, Variant("B-7")},
                                    {&C::get_SyncType, Variant(2)},
                                    {&C::get_ViewSfd, Variant(1)},
                                    {&C::get_Address1, Variant("1 Quay")},
                                    {&C::get_City, Variant("Leeds")},
                                    {&C::get_RefAcctNumber, Variant("R9")},
                                    {&C::get_CreationDate, Variant(40000.5)},
                                    {&C::get_ChildModifiedDate, Variant(40003.0)},
                                    {&C::get_ParentGuid, Variant("V1")},
                                    {&C::get_TrackChanges, Variant(true)},
                                    {&C::get_DiskQuota, Variant(0.0)},
                                });

    // 25 containers under one parent, one event before the records 1, 11 and 21.
    std::string many = R"({"documents": {}, "containers": {)";
    for (int i = 0; i < 25; ++i)
        many += fmt::format(R"({}"K{}": {{"ID": "K{}", "parent": "P"}})", i ? "," : "", i, i);
    test::WriteScratch("service/store.json", many + "}}");
    const auto events = SessionEvents();
    ASSERT_TRUE(events);
    Variant list;
    {
        auto listener = platform::MakeObject<Listener>();
        const Advised advised(events, listener.Get());
        ASSERT_EQ(session->GetContainerList(Variant("P"), &list), S_OK);
        ASSERT_EQ(list.GetIf<Variant::Array>()->size(), 25u);
        EXPECT_EQ(Get(As<IQLNSContainer2>(list.GetIf<Variant::Array>()->at(24)), &C::get_ID),
                  Variant("K24"));
        EXPECT_EQ(listener->events, 3);
        // The discipline listing fires nothing; an empty listing neither.
        ASSERT_EQ(session->GetDisciplineList(Variant("P"), &list), S_OK);
        ASSERT_EQ(session->GetContainerList(Variant::Missing(), &list), S_OK);
        EXPECT_EQ(list, Variant(Variant::Array{}));
        EXPECT_EQ(listener->events, 3);
        EXPECT_EQ(service.Query("[x['fields'][1:] for x in r][-2:]"), "[['P'], ['Empty']]\n");
    }

    // A listener that says stop at the second event ends the listing, which returns nothing.
    auto stopper = platform::MakeObject<Listener>(2);
    const int before = LiveObjects();
    const Advised advised(events, stopper.Get());
    list = Variant();
    EXPECT_EQ(session->GetContainerList(Variant("P"), &list), DISP_E_EXCEPTION);
    EXPECT_TRUE(list.IsEmpty());
    Variant errors;
    ASSERT_EQ(session->get_Errors(&errors), S_OK);
    EXPECT_EQ(LiveObjects(), before);
}

TEST_F(DocumentsTest, DocumentListsAndSearchesComeSortedByPrintSequence)
{
    Variant list;
    ASSERT_EQ(session->GetDocumentList(Variant("C1"), &list), S_OK);
    std::vector<Variant> ids;
    for (const Variant& element : *list.GetIf<Variant::Array>())
        ids.push_back(Get(As<IQLNSDocument2>(element), &IQLNSDocument2::get_ID));
    EXPECT_EQ(ids, (std::vector<Variant>{Variant("D2"), Variant("D1")}));

    std::string store = R"({"containers": {}, "documents": {)";
    const int sequences[] = {3, 1, 2};
    for (int i = 0; i < 3; ++i)
        store += fmt::format(R"({}"S{}": {{"ID": "S{}", "PrintSequence": {}, "parent": "H{}"}})",
                             i ? "," : "", i, i, sequences[i], i);
    test::WriteScratch("service/store.json", store + "}}");
    ASSERT_EQ(session->SearchRzm(Variant::Missing(), Variant::Missing(), Variant::Missing(),
                                 Variant::Missing(), Variant("plan"), &list),
              S_OK);
    std::vector<std::pair<Variant, Variant>> found;
    for (const Variant& element : *list.GetIf<Variant::Array>()) {
        const auto document = As<IQLNSDocument2>(element);
        found.emplace_back(Get(document, &IQLNSDocument2::get_PrintSequence),
                           Get(document, &IQLNSDocument2::get_ParentGuid));
    }
    EXPECT_EQ(found, (std::vector<std::pair<Variant, Variant>>{{Variant(1), Variant("H1")},
                                                               {Variant(2), Variant("H2")},
                                                               {Variant(3), Variant("H0")}}));
    EXPECT_EQ(service.Query("r[-1]['fields'][1:]"), "['', '', '', '', 'plan']\n");
    // No search value at all is refused before anything is sent.
    const std::size_t sent = service.Operations().size();
    EXPECT_EQ(session->SearchRzm(Variant::Missing(), Variant::Missing(), Variant::Missing(),
                                 Variant::Missing(), Variant::Missing(), &list),
              DISP_E_EXCEPTION);
    EXPECT_EQ(service.Operations().size(), sent);
}

TEST_F(DocumentsTest, AFailedReplyReturnsNothingAndLeaksNothing)
{
    const int before = LiveObjects();
    Variant got;
    // A negative page or stamp count is refused as invalid data.
    for (const char* id : {"BAD", "BADSTAMPS"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(session->GetDocument(Variant(id), &got), DISP_E_EXCEPTION);
        EXPECT_EQ(test::ThreadRecords().at(0).code, static_cast<HRESULT>(msg::InvalidData));
        EXPECT_TRUE(got.IsEmpty());
    }
    // A reply cut half-way through the list.
    service.Fault(R"({"op": "GetDocumentList", "kind": "cut"})");
    EXPECT_EQ(session->GetDocumentList(Variant("C1"), &got), DISP_E_EXCEPTION);
    EXPECT_TRUE(got.IsEmpty());
    service.Fault(R"({"op": "GetContainer", "kind": "error"})");
    EXPECT_EQ(session->GetContainer(Variant("C1"), &got), DISP_E_EXCEPTION);
    EXPECT_EQ(LiveObjects(), before);
}

TEST_F(DocumentsTest, AHeldPageKeepsItsDocumentAndTheTreeEndsWithTheLastHold)
{
    const int before = LiveObjects();
    Ptr<IQLNSStampPreview> kept;
    {
        const auto document = Document("D1");
        Variant page;
        ASSERT_EQ(document->get_Page(Variant(0), &page), S_OK);
        Variant stamp;
        ASSERT_EQ(As<IQLNSPage>(page)->get_Stamp(Variant(0), &stamp), S_OK);
        kept = As<IQLNSStampPreview>(Get(As<IQLNSStamp>(stamp), &IQLNSStamp::get_Preview));
    }
    // Through the stamp and its page the whole document is still there.
    const auto stamp = As<IQLNSStamp>(Get(kept, &IQLNSStampPreview::get_Parent));
    const auto page = As<IQLNSPage>(Get(stamp, &IQLNSStamp::get_Parent));
    const auto document = As<IQLNSDocument2>(Get(page, &IQLNSPage::get_Parent));
    ASSERT_TRUE(document);
    EXPECT_EQ(Get(document, &IQLNSDocument2::get_Name), Variant("Deck plan"));
    Variant block;
    ASSERT_EQ(document->get_UserBlock(Variant("notes"), &block), S_OK);
    EXPECT_EQ(block,
              Variant(platform::Bytes{'b', 'l', 'o', 'c', 'k', ' ', 'b', 'y', 't', 'e', 's'}));
    ASSERT_EQ(document->get_UserBlockGuid(Variant("notes"), &block), S_OK);
    EXPECT_EQ(block, Variant("guid-notes"));
    ASSERT_EQ(page->get_Penset(&block), S_OK);
    const std::string penset = "penset 1 of D1";
    EXPECT_EQ(block, Variant(platform::Bytes(penset.begin(), penset.end())));
    EXPECT_GT(LiveObjects(), before);
    kept.Reset();
    const_cast<Ptr<IQLNSStamp>&>(stamp).Reset();
    const_cast<Ptr<IQLNSPage>&>(page).Reset();
    const_cast<Ptr<IQLNSDocument2>&>(document).Reset();
    EXPECT_EQ(LiveObjects(), before);
}

TEST_F(DocumentsTest, ADocumentKeepsTheRecordsOfAParentThatCouldNotBeRead)
{
    // The container that D3 names is not on the service.
    const auto document = Document("D3");
    Variant parent;
    EXPECT_EQ(document->get_Parent(&parent), DISP_E_EXCEPTION);
    test::ThreadRecords();
    ASSERT_EQ(
        document.As<platform::ISupportErrorInfo>()->InterfaceSupportsErrorInfo(IQLNSDocument::Iid),
        S_OK);
    const auto records = test::ThreadRecords();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].code, static_cast<HRESULT>(0x80040010u));
}

TEST(DocumentTest, AParentHeldByAddRefParentIsGivenBackByAPutOrTheDocumentsEnd)
{
    const int before = LiveObjects();
    auto container = platform::MakeObject<qlnsclient::Container>();
    const auto references = [&] {
        container->AddRef();
        return container->Release();
    };
    auto document = platform::MakeObject<qlnsclient::Document>();
    ASSERT_EQ(document->put_Parent(Variant(container.As<IDispatch>())), S_OK);
    ASSERT_EQ(document->AddRefParent(), S_OK);
    ASSERT_EQ(document->AddRefParent(), S_OK);
    EXPECT_EQ(references(), 4u); // ours, the document's Parent and two more
    // A put gives back what AddRefParent took and keeps the parent.
    ASSERT_EQ(document->put_Parent(Variant("elsewhere")), S_OK);
    EXPECT_EQ(references(), 2u);
    EXPECT_EQ(As<IQLNSContainer>(Get(document, &IQLNSDocument2::get_Parent)),
              container.As<IQLNSContainer>());
    ASSERT_EQ(document->AddRefParent(), S_OK);
    document.Reset();
    EXPECT_EQ(references(), 1u);
    container.Reset();
    EXPECT_EQ(LiveObjects(), before);
}

TEST(DocumentTest, AFailedConversionComesBackBareFromPreviewsAndWithRecordsFromStamps)
{
    // A document whose identifier is no text: the images of its page cannot name it.
    const auto document = platform::MakeObject<qlnsclient::Document>();
    ASSERT_EQ(document->put_ID(Variant(Variant::Array{})), S_OK);
    const auto page = platform::MakeObject<qlnsclient::Page>();
    ASSERT_EQ(document->put_Page(Variant::Missing(),
                                 Variant(Variant::Array{Variant(page.As<IDispatch>())})),
              S_OK);
    const auto thumbnail = platform::MakeObject<qlnsclient::Thumbnail>();
    const auto preview = platform::MakeObject<qlnsclient::Preview>();
    const auto stamp = platform::MakeObject<qlnsclient::Stamp>();
    const auto stampPreview = platform::MakeObject<qlnsclient::StampPreview>();
    ASSERT_EQ(page->put_Thumbnail(Variant(thumbnail.As<IDispatch>())), S_OK);
    ASSERT_EQ(page->put_Preview(Variant(preview.As<IDispatch>())), S_OK);
    ASSERT_EQ(page->put_Stamp(Variant::Missing(),
                              Variant(Variant::Array{Variant(stamp.As<IDispatch>())})),
              S_OK);
    ASSERT_EQ(stamp->put_Preview(Variant(stampPreview.As<IDispatch>())), S_OK);
    test::ThreadRecords();

    Variant image;
    EXPECT_EQ(thumbnail->get_Image(Variant::Missing(), &image), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(preview->get_Image(Variant::Missing(), &image), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(stampPreview->get_Image(Variant::Missing(), &image), DISP_E_TYPEMISMATCH);
    EXPECT_TRUE(test::ThreadRecords().empty());
    EXPECT_EQ(stamp->get_Image(Variant::Missing(), &image), DISP_E_EXCEPTION);
    const auto records = test::ThreadRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].code, DISP_E_TYPEMISMATCH);
}

TEST_F(DocumentsTest, StampsArePutWholeOrOneElementWithinTheBounds)
{
    const auto page = platform::MakeObject<qlnsclient::Page>();
    const auto one = platform::MakeObject<qlnsclient::Stamp>();
    const auto two = platform::MakeObject<qlnsclient::Stamp>();
    EXPECT_EQ(page->put_Stamp(Variant(0), Variant(Ptr<IDispatch>(one.As<IDispatch>()))),
              DISP_E_BADINDEX);
    EXPECT_EQ(page->put_Stamp(Variant::Missing(), Variant(3)), E_INVALIDARG);
    ASSERT_EQ(
        page->put_Stamp(Variant::Missing(), Variant(Variant::Array{Variant(one.As<IDispatch>()),
                                                                   Variant(one.As<IDispatch>())})),
        S_OK);
    ASSERT_EQ(page->put_Stamp(Variant(1), Variant(two.As<IDispatch>())), S_OK);
    Variant got;
    ASSERT_EQ(page->get_Stamp(Variant(1), &got), S_OK);
    EXPECT_EQ(As<IQLNSStamp>(got), Ptr<IQLNSStamp>(two.Get()));
    EXPECT_EQ(page->put_Stamp(Variant(2), Variant(two.As<IDispatch>())), DISP_E_BADINDEX);
}

} // namespace

namespace {

TEST_F(DocumentsTest, SubmitChangesSendsEachChangeOnceAndAgainAfterAFailure)
{
    Variant got;
    ASSERT_EQ(session->GetContainer(Variant("C1"), &got), S_OK);
    const auto container = As<IQLNSContainer2>(got);
    Variant time;
    // Nothing changed: nothing is sent.
    ASSERT_EQ(container->SubmitChanges(&time), S_OK);
    EXPECT_TRUE(time.IsEmpty());
    ASSERT_EQ(container->put_Name(Variant("Span")), S_OK);
    ASSERT_EQ(container->put_Name(Variant("Arch")), S_OK);
    ASSERT_EQ(container->put_City(Variant("York")), S_OK);
    ASSERT_EQ(container->put_Visible(Variant(1)), S_OK);
    ASSERT_EQ(container->put_DiskQuota(Variant(2.5)), S_OK);
    EXPECT_EQ(Get(container, &IQLNSContainer2::get_DiskQuota), Variant(2.5));

    // A failed submission keeps every change for the next one.
    service.Fault(R"({"op": "UpdateContainer", "kind": "error"})");
    EXPECT_EQ(container->SubmitChanges(&time), DISP_E_EXCEPTION);
    service.Fault("{}");
    ASSERT_EQ(container->SubmitChanges(&time), S_OK);
    EXPECT_EQ(time, Variant(Variant::Date{40002.25}));
    EXPECT_EQ(Get(container, &IQLNSContainer2::get_ModifiedDate), Variant(40002.25));
    const std::string changes =
        "['C1', '000000002888e340', 16, 'Bridge', 'Arch', 17, 0, 1, 18, '0000000000000000', "
        "'0000000000000440', 27, 'Leeds', 'York', -1]";
    // The service took the failed request whole but read none of it; the retry brings it all.
    EXPECT_EQ(service.Query("[x['fields'][1:] for x in r if x['op'] == 'UpdateContainer']"),
              "[[], " + changes + "]\n");
    // Confirmed: a second submission sends nothing.
    const std::size_t sent = service.Operations().size();
    ASSERT_EQ(container->SubmitChanges(&time), S_OK);
    EXPECT_EQ(service.Operations().size(), sent);
    // The service kept what was sent.
    ASSERT_EQ(session->GetContainer(Variant("C1"), &got), S_OK);
    EXPECT_EQ(Get(As<IQLNSContainer2>(got), &IQLNSContainer2::get_Name), Variant("Arch"));

    // A document goes through the session's UpdateRzm the same way.
    const auto document = Document("D2");
    ASSERT_EQ(document->put_Revision(Variant("B")), S_OK);
    ASSERT_EQ(document->put_ActivePage(Variant(3)), S_OK);
    ASSERT_EQ(session->UpdateRzm(Variant(document.As<IDispatch>()), &time), S_OK);
    EXPECT_EQ(service.Query("r[-1]['fields'][2:]"),
              "['0000000000000000', 1, 0, 3, 37, '', 'B', -1]\n");
    EXPECT_EQ(time, Variant(Variant::Date{1.0}));

    // Without tracking, puts change values and send nothing.
    const auto loose = platform::MakeObject<qlnsclient::Container>();
    ASSERT_EQ(loose->put_Name(Variant("x")), S_OK);
    ASSERT_EQ(loose->SubmitChanges(&time), S_OK);
}

} // namespace

namespace {

TEST_F(DocumentsTest, AnOpenedRequestCarriesItsHeadAndTheCallersFields)
{
    // Taken up by a known session identifier, so that the head's bytes are known.
    Variant opened;
    ASSERT_EQ(connection->OpenBySessionID(Variant("127.0.0.1"), Variant("/qlns/service.dll"),
                                          Variant("S1"), Variant(service.port), Variant(0),
                                          &opened),
              S_OK);
    const auto known = As<IQLNSSession4>(opened);
    Variant made;
    ASSERT_EQ(known->OpenRequest(Variant("X"), &made), S_OK);
    const auto request = As<IQLNSRequest>(made);
    ASSERT_TRUE(request);
    EXPECT_EQ(service.Operations().back(), "OpenBySessionID"); // nothing went out yet
    ASSERT_EQ(request->writeq("\x07\x00\x00\x00", 4), S_OK);
    ASSERT_EQ(request->Send(), S_OK);
    // The head: 00 0E000000 00 "GenericRequest" 00 02000000 00 "S1" 00 01000000 00 "X"; then
    // the caller's field.
    EXPECT_EQ(service.Query("(r[-1]['op'], r[-1]['fields'], r[-1]['length'])"),
              "('GenericRequest', ['S1', 'X', '0007000000'], 40)\n");
    char echoed[4] = {};
    ASSERT_EQ(request->read(echoed, 4), S_OK); // the blob's count
    EXPECT_EQ(echoed[0], 5);

    // Without a session info there is no exchange to work on.
    const auto loose = platform::MakeObject<qlnsclient::Request>();
    EXPECT_EQ(loose->writeq("a", 1), E_UNEXPECTED);
    EXPECT_EQ(loose->Send(), E_UNEXPECTED);
}

} // namespace

namespace {

std::string WriteBitmap(const Variant& bytes, const std::string& name)
{
    const auto* bitmap = bytes.GetIf<platform::Bytes>();
    EXPECT_TRUE(bitmap);
    if (!bitmap)
        return {};
    return test::WriteScratch(name, std::string(bitmap->begin(), bitmap->end())).string();
}

TEST_F(DocumentsTest, ThumbnailsOfEveryDepthComeBackAsTheBitmapsOfTheirSources)
{
    const auto document = Document("D1");
    Variant page;
    ASSERT_EQ(document->get_Page(Variant(0), &page), S_OK);
    const auto thumbnail = As<IQLNSThumbnail>(Get(As<IQLNSPage>(page), &IQLNSPage::get_Thumbnail));
    ASSERT_TRUE(thumbnail);
    const std::string target = test::Scratch("service/images/D1-1-GetThumbnail.png").string();
    test::Shell("mkdir -p service/images");
    std::vector<std::uint32_t> greys;
    for (std::uint32_t i = 0; i < 256; ++i)
        greys.push_back(i * 0x010101);
    // Sixteen colours side by side, each as red | green << 8 | blue << 16.
    std::string sixteen;
    std::vector<std::uint32_t> colours;
    for (std::uint32_t i = 0; i < 16; ++i) {
        sixteen += fmt::format(" xc:'rgb({},{},{})'", i * 16, 255 - i * 16, i * 7);
        colours.push_back(i * 16 | (255 - i * 16) << 8 | i * 7 << 16);
    }
    struct Kind {
        std::string source;
        std::vector<std::uint32_t> palette;
        std::uint32_t coloursUsed;
    };
    const Kind kinds[] = {
        {"-size 37x23 gradient: -define png:color-type=0 -depth 8 PNG:", greys, 0},
        {sixteen + " +append PNG8:", colours, 16},
        {"-size 37x23 gradient:red-blue PNG24:", {}, 0}, // true colour
    };
    for (const auto& [kind, expected, coloursUsed] : kinds) {
        SCOPED_TRACE(kind);
        test::Shell(fmt::format("convert {}{}", kind, target));
        Variant bitmap;
        ASSERT_EQ(thumbnail->get_Image(Variant(1), &bitmap), S_OK);
        const std::string made = WriteBitmap(bitmap, "thumbnail.bmp");
        EXPECT_EQ(test::Shell(fmt::format("compare -metric AE {} {} null: 2>&1", target, made)),
                  "0");
        const auto& file = *bitmap.GetIf<platform::Bytes>();
        ASSERT_GE(file.size(), 54u);
        EXPECT_EQ(platform::ByteReader(file, 46).U32(), coloursUsed); // biClrUsed
        Variant picture;
        ASSERT_EQ(thumbnail->get_Image(Variant(2), &picture), S_OK);
        const auto drawn = As<IQlnsPicture>(picture);
        ASSERT_TRUE(drawn);
        std::vector<std::uint32_t> palette;
        ASSERT_EQ(drawn->GetPalette(&palette), S_OK);
        // The writer may order a palette as it likes; the pixels above are checked through it.
        if (coloursUsed == 16)
            std::ranges::sort(palette);
        EXPECT_EQ(palette, expected);
        platform::Bytes held;
        ASSERT_EQ(drawn->GetBitmap(&held), S_OK);
        EXPECT_EQ(Variant(held), bitmap);
    }
    // Every get goes to the service; a form outside 0 to 2 goes nowhere.
    const auto ops = service.Operations();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "GetThumbnail"), 6);
    Variant none;
    EXPECT_EQ(thumbnail->get_Image(Variant(3), &none), DISP_E_BADINDEX);
    EXPECT_EQ(thumbnail->put_Image(Variant::Missing(), Variant(1)), CO_E_NOT_SUPPORTED);
    // Bytes that are no picture fail as such.
    test::WriteScratch("service/images/D1-1-GetThumbnail.png", "not a picture");
    EXPECT_EQ(thumbnail->get_Image(Variant(1), &none), DISP_E_EXCEPTION);
}

TEST_F(DocumentsTest, AStampFetchesItsImageOnceAndKeepsEachForm)
{
    // Sixteen colours side by side.
    std::string colours;
    for (int i = 0; i < 16; ++i)
        colours += fmt::format(" xc:'rgb({},{},{})'", i * 16, 255 - i * 16, i * 7);
    test::Shell("mkdir -p service/images && convert" + colours +
                " +append PNG8:service/images/D1-1-GetStamp-4.png && cp "
                "service/images/D1-1-GetStamp-4.png service/images/D1-1-GetStampPreview-4.png");
    const auto document = Document("D1");
    Variant page, stamp;
    ASSERT_EQ(document->get_Page(Variant(0), &page), S_OK);
    ASSERT_EQ(As<IQLNSPage>(page)->get_Stamp(Variant(0), &stamp), S_OK);
    const auto first = As<IQLNSStamp>(stamp);
    Variant png, bitmap, picture, again;
    const auto before = qlnsclient::GuardedBlockCounts();
    EXPECT_EQ(first->get_Image(Variant(3), &png), DISP_E_BADINDEX);
    ASSERT_EQ(first->get_Image(Variant::Missing(), &png), S_OK);
    ASSERT_EQ(first->get_Image(Variant(1), &bitmap), S_OK);
    ASSERT_EQ(first->get_Image(Variant(2), &picture), S_OK);
    ASSERT_EQ(first->get_Image(Variant(2), &again), S_OK);
    EXPECT_EQ(As<IDispatch>(picture), As<IDispatch>(again));
    Variant bitmapAgain; // the picture holds the bitmap file now
    ASSERT_EQ(first->get_Image(Variant(1), &bitmapAgain), S_OK);
    EXPECT_EQ(bitmapAgain, bitmap);
    // The stamp holds one bitmap file, in the block that it was decoded into, and its palette.
    const auto blocks = qlnsclient::GuardedBlockCounts().Since(before);
    EXPECT_EQ(blocks.allocations, 2u);
    EXPECT_EQ(blocks.InUse(), 2u);
    std::vector<std::uint32_t> palette;
    ASSERT_EQ(As<IQlnsPicture>(picture)->GetPalette(&palette), S_OK);
    EXPECT_EQ(palette.size(), 16u);
    const auto* file = png.GetIf<platform::Bytes>();
    ASSERT_TRUE(file);
    EXPECT_EQ(test::Shell(fmt::format("compare -metric AE service/images/D1-1-GetStamp-4.png {} "
                                      "null: 2>&1",
                                      WriteBitmap(bitmap, "stamp.bmp"))),
              "0");
    const auto preview = As<IQLNSStampPreview>(Get(first, &IQLNSStamp::get_Preview));
    ASSERT_EQ(preview->get_Image(Variant(1), &again), S_OK);
    EXPECT_EQ(again, bitmap);
    EXPECT_EQ(service.Query("[(x['op'], x['fields'][1:]) for x in r if 'Stamp' in x['op']]"),
              "[('GetStamp', ['D1', 1, 4]), ('GetStampPreview', ['D1', 1, 4])]\n");
    // A stamp keeps no changes of its own.
    ASSERT_EQ(first->put_Name(Variant("Other")), S_OK);
    const std::size_t sent = service.Operations().size();
    EXPECT_EQ(first->SubmitChanges(), S_OK);
    EXPECT_EQ(service.Operations().size(), sent);
}

TEST_F(DocumentsTest, TheSessionGivesAPagesImagesInTheFormsAskedFor)
{
    test::Shell("mkdir -p service/images && convert -size 5x4 gradient: PNG24:service/images/"
                "D1--1-GetThumbnail.png && cp service/images/D1--1-GetThumbnail.png "
                "service/images/D1-2-GetPreview.png");
    Variant png, bitmap, picture;
    // A document identifier alone stands for page -1.
    ASSERT_EQ(session->GetThumbnail(Variant("D1"), &png, nullptr, nullptr), S_OK);
    EXPECT_EQ(png.Type(), platform::VariantType::ByteArray);
    EXPECT_EQ(service.Query("r[-1]['fields'][1:]"), "['D1', -1]\n");
    // The preview needs a page object.
    const std::size_t sent = service.Operations().size();
    EXPECT_EQ(session->GetPreview(Variant("D1"), &png, &bitmap, &picture), DISP_E_EXCEPTION);
    EXPECT_EQ(service.Operations().size(), sent);
    const auto document = Document("D1");
    Variant page;
    ASSERT_EQ(document->get_Page(Variant(1), &page), S_OK);
    ASSERT_EQ(session->GetPreview(page, nullptr, &bitmap, &picture), S_OK);
    EXPECT_EQ(test::Shell(fmt::format("compare -metric AE service/images/D1-2-GetPreview.png {} "
                                      "null: 2>&1",
                                      WriteBitmap(bitmap, "preview.bmp"))),
              "0");
    EXPECT_TRUE(As<IQlnsPicture>(picture));
}

} // namespace

namespace {

TEST_F(DocumentsTest, SmallFormatDocumentsReadBackAndKeepTheirChangesUntilConfirmed)
{
    Variant got;
    ASSERT_EQ(session->GetSfDocument(Variant("F1"), &got), S_OK);
    const auto document = As<IQLNSSfDocument>(got);
    ASSERT_TRUE(document);
    using F = IQLNSSfDocument;
    ExpectProperties(document, {
                                   {&F::get_ID, Variant("abc")},
                                   {&F::get_FileName, Variant("spec.docx")},
                                   {&F::get_Name, Variant("")},
                                   {&F::get_Description, Variant("Specification")},
                                   {&F::get_Revision, Variant("2")},
                                   {&F::get_Author, Variant("Cy")},
                                   {&F::get_PrintSequence, Variant(4)},
                                   {&F::get_PageCount, Variant(12)},
                                   {&F::get_CreationDate, Variant(Variant::Date{42000.5})},
                                   {&F::get_MediaHorzDPI, Variant(96)},
                                   {&F::get_MediaVertDPI, Variant(97)},
                                   {&F::get_Height, Variant(1100)},
                                   {&F::get_Width, Variant(850)},
                                   {&F::get_UnitType, Variant(1)},
                                   {&F::get_ParentGuid, Variant("C1")},
                                   {&F::get_TrackChanges, Variant(true)},
                                   {&F::get_Type, Variant(7)},
                                   {&F::get_CacheID, Variant("4a219138")},
                               });

    ASSERT_EQ(document->put_Name(Variant("Spec")), S_OK);
    ASSERT_EQ(document->put_Revision(Variant("3")), S_OK);
    Variant time;
    service.Fault(R"({"op": "UpdateSfd", "kind": "error"})");
    EXPECT_EQ(document->SubmitChanges(&time), DISP_E_EXCEPTION);
    Variant errors;
    ASSERT_EQ(document->get_Errors(&errors), S_OK);
    EXPECT_TRUE(As<IDispatch>(errors));
    service.Fault("{}");
    ASSERT_EQ(document->SubmitChanges(&time), S_OK);
    EXPECT_EQ(service.Query("[x['fields'][2:] for x in r if x['op'] == 'UpdateSfd']"),
              "[[], ['0000000000000000', 19, '', 'Spec', 36, '2', '3', -1]]\n");
    EXPECT_EQ(time, Variant(Variant::Date{1.0}));

    // 25 of them under one container: three events, the records in reply order.
    std::string many = R"({"sfdocuments": {)";
    for (int i = 0; i < 25; ++i)
        many += fmt::format(R"({}"F{}": {{"ID": "F{}", "PrintSequence": {}, "parent": "P"}})",
                            i ? "," : "", i, i, 30 - i);
    test::WriteScratch("service/store.json", many + "}}");
    const auto events = SessionEvents();
    ASSERT_TRUE(events);
    auto listener = platform::MakeObject<Listener>();
    const Advised advised(events, listener.Get());
    Variant list;
    ASSERT_EQ(session->GetSfDocumentList(Variant::Missing(), &list), S_OK);
    EXPECT_EQ(list, Variant(Variant::Array{}));
    EXPECT_EQ(listener->events, 0);
    ASSERT_EQ(session->GetSfDocumentList(Variant("P"), &list), S_OK);
    ASSERT_EQ(list.GetIf<Variant::Array>()->size(), 25u);
    EXPECT_EQ(Get(As<IQLNSSfDocument>(list.GetIf<Variant::Array>()->at(0)), &F::get_ID),
              Variant("F0"));
    EXPECT_EQ(listener->events, 3);
}

} // namespace

namespace {

using qlnsclient::IQlnsPicture;

/// A bitmap file of one pixel of `bits` bits that names `used` colours, with that colour table.
platform::Bytes OnePixelBitmap(std::uint16_t bits, std::uint32_t used,
                               const std::vector<std::uint32_t>& table)
{
    platform::ByteWriter out;
    const auto pixelsAt = static_cast<std::uint32_t>(54 + 4 * table.size());
    out.Put("BM").U32(pixelsAt + 4).U32(0).U32(pixelsAt);
    out.U32(40).I32(1).I32(1).U16(1).U16(bits).U32(0).U32(4).I32(2835).I32(2835).U32(used).U32(0);
    for (const std::uint32_t bgr : table)
        out.U32(bgr);
    return out.U32(0x00336699).Release();
}

// The palette of a picture is the colour table of its bitmap, whatever the bitmap's depth: the
// colours that a true-colour bitmap names for a display of few colours come along too.
TEST(PictureTest, APictureTakesTheColourTableOfItsBitmap)
{
    struct Case {
        std::uint16_t bits;
        std::uint32_t used;
        std::vector<std::uint32_t> table; // blue, green, red as stored
        std::vector<std::uint32_t> palette;
    };
    const Case cases[] = {
        {1, 0, {0x000000, 0x0000FF}, {0x000000, 0xFF0000}},
        {8, 2, {0x112233, 0x445566}, {0x332211, 0x665544}},
        {24, 2, {0x112233, 0x445566}, {0x332211, 0x665544}},
        {24, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const platform::Bytes file = OnePixelBitmap(c.bits, c.used, c.table);
        const auto picture = qlnsclient::BitmapBytesToPicture(file).As<IQlnsPicture>();
        ASSERT_TRUE(picture);
        std::vector<std::uint32_t> palette;
        ASSERT_EQ(picture->GetPalette(&palette), platform::S_OK);
        EXPECT_EQ(palette, c.palette);
        platform::Bytes held;
        ASSERT_EQ(picture->GetBitmap(&held), platform::S_OK);
        EXPECT_EQ(held, file);
    }
}

} // namespace
