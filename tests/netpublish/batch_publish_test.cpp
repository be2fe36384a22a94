// The batch publishing object and its dialog's rows, driven as the user drives the dialog, against
// the document service stand-in.
#include "netpublish/batch_publish.h"
#include "netpublish/classes.h"
#include "netpublish/errors.h"
#include "netpublish/kzw_batch_pub.h"
#include "netpublish/publish_windows.h"
#include "netpublish/publisher.h"
#include "netpublish/resources.h"
#include "netpublish/settings.h"
#include "netpublishl/netpublishl.h"
#include "platform/class_table.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/text.h"
#include "publish_service.h"
#include "recording_presenter.h"
#include "rzm/container/rzm_document.h"
#include "service_fixture.h"
#include "triangle_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace netpublish {
namespace {

constexpr const char* OwnDocument = "11111111-2222-3333-4444-000000000001";
constexpr const char* OtherDocument = "11111111-2222-3333-4444-000000000002";

std::string Document(const char* id, const char* sheet, int sequence)
{
    // A page as the service describes one, so that a republish can name it in the file.
    const auto guid = [&](int part) {
        return fmt::format("21111111-2222-3333-4444-{:06}{:06}", sequence, part);
    };
    return fmt::format(R"("{0}": {{"ID": "{0}", "Sheet": "{1}", "Description": "Plan {1}",
        "Discipline": "D1 name", "parent": "I1", "PrintSequence": {2}, "ActivePage": 0,
        "pages": [{{"Guid": "{3}", "InfoGuid": "{4}", "PensetName": "plan.pen",
        "PensetGuid": "{5}", "Author": "bob", "thumbnail": {{"Guid": "{6}", "Width": 100,
        "Height": 80}}, "preview": {{"Guid": "{7}", "Width": 400, "Height": 300}},
        "drawing": {{"Guid": "{8}", "MediaWidth": 3400, "MediaHeight": 9600, "HorzDPI": 400,
        "VertDPI": 400}}}}]}})",
                       id, sheet, sequence, guid(1), guid(2), guid(3), guid(4), guid(5), guid(6));
}

/// A layered document with its directory fields.
std::string LayeredDocument(const std::string& name, const std::string& sheet = {},
                            const std::string& guid = {})
{
    const std::string path = ::test::Scratch(name).string();
    CRZM document(path.c_str(), "", 1);
    EXPECT_TRUE(document.m_bOpen);
    EXPECT_EQ(document.AddNewPageToFile(), 1);
    document.SetDirSheet(sheet.c_str());
    document.SetDirDescription(("About " + name).c_str());
    if (!guid.empty())
        document.SetDBGUID(guid.c_str());
    EXPECT_TRUE(document.Close());
    return path;
}

/// A layered document with a drawing, as publishing writes one, that came from the document.
std::string DrawnDocument(const std::string& name, const std::string& guid)
{
    const std::string drawing = ::test::WriteTriangleSheet(name, name + ".juv");
    const auto info = NewRzmInfo();
    EXPECT_EQ(info->put_OrigDrawingFilename(Variant(name)), platform::S_OK);
    EXPECT_EQ(info->put_PenSetFullPath(Variant(::test::SourcePath("data/hpglauto.pen").string())),
              platform::S_OK);
    Variant target(::test::Scratch(name + ".rzm").string());
    Publisher publisher;
    EXPECT_EQ(publisher.WriteRzm(Variant(""), Variant(drawing),
                                 Variant(info.As<platform::IDispatch>()), &target),
              platform::S_OK);
    const std::string path = ::test::Scratch(name + ".rzm").string();
    CRZM document(path.c_str(), "", 1);
    document.SetDBGUID(guid.c_str());
    EXPECT_TRUE(document.Close());
    return path;
}

/// The windows of publishing for a test host: the login and the target are answered, boxes are
/// kept, and the batch dialog is the test's user.
class HostWindows final : public PublishWindows, public platform::MessageSink {
public:
    LoginEntry login;
    std::function<std::int32_t(BatchPublish&)> user;
    std::vector<std::string> boxes;
    int navigations = 0;

    LoginAnswer ShowLogin(LoginForm& form) override
    {
        form.Accept(login);
        return LoginAnswer::Ok;
    }
    RegisterAnswer ShowRegisterNow() override { return RegisterAnswer::NewUserLogin; }
    void ShowConnectionHelp() override {}
    NavigationEnd RunNavigation(std::intptr_t, const NavigationResult&,
                                PublishContext& output) override
    {
        ++navigations;
        output.containerChosen = true;
        output.containerGuid = Variant(std::string(::test::IssueId));
        output.sheet = "S";
        return NavigationEnd::Ok;
    }
    std::optional<std::string> AskDisciplineName(std::intptr_t,
                                                 const std::vector<std::string>&) override
    {
        return std::nullopt;
    }
    std::unique_ptr<platform::Progress> OpenUploadProgress(std::intptr_t) override
    {
        return nullptr;
    }
    std::unique_ptr<platform::Progress> OpenStepProgress(std::intptr_t, const std::string&) override
    {
        return nullptr;
    }
    std::unique_ptr<PrintWizardWindow> MakePrintWizard(std::intptr_t) override { return nullptr; }
    std::int32_t ShowTimedBox(std::intptr_t, const std::string&, const platform::Message& message,
                              std::span<const TimedButton> buttons, int) override
    {
        boxes.push_back(message.text);
        return std::ranges::find_if(buttons, &TimedButton::isDefault)->result;
    }
    std::optional<std::int32_t> RunBatchDialog(std::intptr_t, BatchPublish& dialog) override
    {
        return user ? user(dialog) : BatchCancel;
    }
    platform::Answer Show(const platform::Box& box) override
    {
        boxes.push_back(box.message.text);
        return platform::Answer::Ok;
    }
};

class BatchPublishTest : public testing::Test {
protected:
    BatchPublishTest()
    {
        service_.emplace(::test::FiveLevelStore(0x1200, Document(OwnDocument, "R-1", 1000) + ", " +
                                                            Document(OtherDocument, "R-2", 2000)));
        windows_.login = {.host = "127.0.0.1:" + std::to_string(service_->Port()),
                          .user = ::test::ServiceUser,
                          .password = ::test::ServicePassword,
                          .secureConnection = true};
        previousWindows_ = SetPublishWindows(&windows_);
        previousSink_ = platform::SetMessageSink(&windows_);
    }
    ~BatchPublishTest() override
    {
        platform::SetMessageSink(previousSink_);
        SetPublishWindows(previousWindows_);
    }

    /// The new documents of the issue.
    std::vector<std::string> NewDocuments() const
    {
        const std::string out = ::test::Shell(
            "python3 -c \"import json\ns=json.load(open('service/store.json'))\n"
            "print(' '.join(sorted(k for k,d in s['documents'].items() if 'Order' in d or "
            "d.get('InsertAfter') is not None)))\"");
        return platform::Split(std::string(platform::Trim(out)), ' ');
    }

    /// The document that a new document was put after.
    std::string InsertedAfter(const std::string& document) const
    {
        return std::string(platform::Trim(service_->Store(
            fmt::format("s['documents']['{}'].get('InsertAfter') or ''", document))));
    }
    /// How often a document was republished.
    int Republished(const std::string& document) const
    {
        return std::stoi(
            service_->Store(fmt::format("s['documents']['{}'].get('transfers', 0)", document)));
    }

    std::optional<::test::PublishService> service_;
    HostWindows windows_;
    test::RecordingPresenter presenter_;
    PublishWindows* previousWindows_ = nullptr;
    platform::MessageSink* previousSink_ = nullptr;
};

TEST(StripVersionTag, RemovesOnlySevenGroupTags)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\JOBS\\A (1.2.3.4.5.6.7).rzm", "C:\\JOBS\\A.rzm"},
        {"/jobs/A(1.2.3)(..3...4.)x.rzm", "/jobs/A(1.2.3)x.rzm"},
        {"A(1.2.3.4.5.6.7.8).rzm", "A(1.2.3.4.5.6.7.8).rzm"},
        {"A(1.2.3.4.5.6.x).rzm", "A(1.2.3.4.5.6.x).rzm"},
        {"A(1.2.3.4.5.6.7) (1.2.3.4.5.6.7).rzm", "A.rzm"},
    };
    for (const auto& [path, stripped] : cases)
        EXPECT_EQ(StripVersionTag(path), stripped) << path;
    EXPECT_EQ(BatchIconIndex("a.TIFF"), 2);
    EXPECT_EQ(BatchIconIndex("a.rzm"), 5);
    EXPECT_EQ(BatchIconIndex("a.dwg"), 0);
}

TEST_F(BatchPublishTest, TheObjectReportsItsItemsAndRefusesWhatIsNoLayeredDocument)
{
    // Made as a host makes it: by its class identifier, from the library that serves it.
    Ptr<IkzwBatchPub> batch;
    ASSERT_EQ(platform::CreateInstance(CLSID_kzwBatchPub, batch), platform::S_OK);
    std::int32_t value = 7;
    std::string text = "kept";
    EXPECT_EQ(batch->GetItemSheetName(0, &text), NETPUB_E_BAD_PARAM);
    ASSERT_EQ(batch->AddFile(LayeredDocument("early.rzm"), &value), platform::S_OK);
    EXPECT_EQ(value, -1);
    ASSERT_EQ(batch->DoModal(&value), platform::S_OK);
    EXPECT_EQ(value, -1);

    HRESULT created = platform::E_FAIL;
    ASSERT_EQ(batch->Create(0, &created), platform::S_OK);
    EXPECT_EQ(created, platform::S_OK);
    const std::string first = LayeredDocument("a.rzm", "A-1");
    ASSERT_EQ(batch->AddFile(first, &value), platform::S_OK);
    EXPECT_EQ(value, 0);
    // A drawing file, and a file that is not there, are no items; nor is any file made.
    const std::string drawing =
        ::test::WriteScratch("plan.plt", "IN;SP1;PU0,0;PD100,100;").string();
    ASSERT_EQ(batch->AddFile(drawing, &value), platform::S_OK);
    EXPECT_EQ(value, -1);
    const std::string missing = ::test::Scratch("gone.rzm").string();
    ASSERT_EQ(batch->AddFile(missing, &value), platform::S_OK);
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(platform::FileExists(missing));
    EXPECT_EQ(::test::Slurp(drawing), "IN;SP1;PU0,0;PD100,100;");

    ASSERT_EQ(batch->get_ItemCount(&value), platform::S_OK);
    EXPECT_EQ(value, 1);
    for (const std::int32_t index : {-1, 1})
        EXPECT_EQ(batch->GetItemSheetName(index, &text), NETPUB_E_BAD_PARAM);
    EXPECT_EQ(text, "kept");
    ASSERT_EQ(batch->GetItemSheetName(0, &text), platform::S_OK);
    EXPECT_EQ(text, "A-1");
    ASSERT_EQ(batch->GetIndexFromFilename(platform::ToUpper(first), &value), platform::S_OK);
    EXPECT_EQ(value, 0);
    ASSERT_EQ(batch->GetItemDiscGuid(0, &text), platform::S_OK);
    EXPECT_EQ(text, "");
}

TEST_F(BatchPublishTest, ARefusedDocumentKeepsTheDialogOpenAndTheNextOkSendsOnlyTheRest)
{
    const auto batch = platform::MakeObject<KzwBatchPub>();
    HRESULT created = platform::E_FAIL;
    ASSERT_EQ(batch->Create(0, &created), platform::S_OK);
    const std::string files[] = {LayeredDocument("one.rzm", "N-1"),
                                 LayeredDocument("two-REFUSED.rzm", "N-2"),
                                 LayeredDocument("three.rzm", "N-3")};
    std::int32_t index = 0;
    for (const std::string& file : files)
        ASSERT_EQ(batch->AddFile(file, &index), platform::S_OK);

    service_->Service().Fault(R"({"refuse": {"document": "REFUSED"}})");
    std::vector<bool> closes;
    windows_.user = [&](BatchPublish& dialog) {
        EXPECT_EQ(dialog.RowCount(), 3u);
        EXPECT_EQ(dialog.CellText(0, BatchColumn::Discipline), "D1 name");
        EXPECT_TRUE(dialog.OkEnabled());
        closes.push_back(dialog.Ok().close);
        return closes.back() ? BatchOk : BatchCancel;
    };
    std::int32_t result = 0;
    ASSERT_EQ(batch->DoModal(&result), platform::S_OK);
    EXPECT_EQ(result, BatchCancel);
    EXPECT_EQ(closes, std::vector<bool>{false});
    EXPECT_FALSE(presenter_.shown.empty());
    // What the service took is reported after the cancel; the rest keeps its empty identifier.
    std::string first;
    std::string other = "kept";
    ASSERT_EQ(batch->GetItemRzmGuid(0, &first), platform::S_OK);
    EXPECT_FALSE(first.empty());
    ASSERT_EQ(batch->GetItemRzmGuid(1, &other), platform::S_OK);
    EXPECT_EQ(other, "");
    EXPECT_EQ(NewDocuments(), std::vector<std::string>{first});
    std::string container;
    ASSERT_EQ(batch->GetContainerGuid(&container), platform::S_OK);
    EXPECT_EQ(container, ::test::IssueId);

    // A second window shows each file once and sends only what the first did not.
    service_->Service().Fault("{}");
    windows_.user = [&](BatchPublish& dialog) {
        EXPECT_EQ(dialog.RowCount(), 3u);
        return dialog.Ok().close ? BatchOk : BatchCancel;
    };
    ASSERT_EQ(batch->DoModal(&result), platform::S_OK);
    EXPECT_EQ(result, BatchOk);
    EXPECT_EQ(NewDocuments().size(), 3u);
    ASSERT_EQ(batch->GetItemRzmGuid(0, &other), platform::S_OK);
    EXPECT_EQ(other, first);
}

TEST_F(BatchPublishTest, OkAfterTheServiceRelentsSendsTheRestWithoutTheFirstAgain)
{
    BatchPublish dialog;
    const std::string files[] = {LayeredDocument("one.rzm", "N-1"),
                                 LayeredDocument("two-REFUSED.rzm", "N-2"),
                                 LayeredDocument("three.rzm", "N-3")};
    for (const std::string& file : files)
        ASSERT_GE(dialog.BatchAddFile(file), 0);
    ASSERT_TRUE(dialog.Open());
    service_->Service().Fault(R"({"refuse": {"document": "REFUSED"}})");
    EXPECT_FALSE(dialog.Ok().close);
    const std::string first = dialog.Row(0).RzmGuid;
    ASSERT_FALSE(first.empty());
    service_->Service().Fault("{}");
    EXPECT_TRUE(dialog.Ok().close);
    EXPECT_EQ(dialog.Row(0).RzmGuid, first);
    auto documents = NewDocuments();
    EXPECT_EQ(documents.size(), 3u);
    for (std::size_t row = 0; row < 3; ++row)
        EXPECT_NE(std::ranges::find(documents, dialog.Row(row).RzmGuid), documents.end());
    // The rest goes where it would have gone at the first OK: each after the row before it.
    for (std::size_t row = 1; row < 3; ++row)
        EXPECT_EQ(InsertedAfter(dialog.Row(row).RzmGuid), dialog.Row(row - 1).RzmGuid) << row;
    // The files were written with what their rows showed.
    CRZM written(files[2].c_str(), "", 0);
    EXPECT_STREQ(written.GetDirSheet(), "N-3");
    EXPECT_STREQ(written.GetDirDiscipline(), "D1 name");
}

// What the rows say reaches the service with each document, is listed back for the next batch,
// and a republish brings its own; one result box tells of the whole batch.
TEST_F(BatchPublishTest, TheSheetsTypedReachTheServiceAndNameTheDocumentsToRepublish)
{
    std::string documents[2];
    {
        BatchPublish dialog;
        ASSERT_EQ(dialog.BatchAddFile(LayeredDocument("a.rzm", "A")), 0);
        ASSERT_EQ(dialog.BatchAddFile(LayeredDocument("b.rzm", "B")), 1);
        ASSERT_TRUE(dialog.Open());
        EXPECT_EQ(dialog.EndLabelEdit(0, 1, 0, "floor_plan"), BatchPublish::EditEnd::Stored);
        EXPECT_EQ(dialog.EndLabelEdit(1, 1, 0, "elevation_scan"), BatchPublish::EditEnd::Stored);
        EXPECT_EQ(dialog.EndLabelEdit(1, 2, 0, "East side"), BatchPublish::EditEnd::Stored);
        ASSERT_TRUE(dialog.Ok().close);
        documents[0] = dialog.Row(0).RzmGuid;
        documents[1] = dialog.Row(1).RzmGuid;
    }
    const auto field = [&](const std::string& document, const char* name) {
        return std::string(platform::Trim(
            service_->Store(fmt::format("s['documents']['{}'].get('{}', '')", document, name))));
    };
    EXPECT_EQ(field(documents[0], "Sheet"), "floor_plan");
    EXPECT_EQ(field(documents[0], "Description"), "About a.rzm");
    EXPECT_EQ(field(documents[1], "Sheet"), "elevation_scan");
    EXPECT_EQ(field(documents[1], "Description"), "East side");
    EXPECT_EQ(field(documents[1], "Discipline"), "D1 name");
    ASSERT_EQ(windows_.boxes.size(), 1u);
    EXPECT_EQ(windows_.boxes[0], Text(netpubtext::PublishSucceeded).text);
    EXPECT_EQ(windows_.boxes[0].find("The document "), std::string::npos) << windows_.boxes[0];

    BatchPublish again;
    ASSERT_EQ(again.BatchAddFile(DrawnDocument("c", "")), 0);
    ASSERT_TRUE(again.Open());
    const std::vector<std::string>& choices = again.Choices();
    EXPECT_NE(std::ranges::find(choices, "floor_plan - Republish"), choices.end());
    const auto republish = std::ranges::find(choices, "elevation_scan - Republish");
    ASSERT_NE(republish, choices.end());
    const auto choice = static_cast<int>(republish - choices.begin());
    EXPECT_EQ(again.EndLabelEdit(0, 4, choice, *republish), BatchPublish::EditEnd::Stored);
    EXPECT_EQ(again.CellText(0, BatchColumn::Sheet), "elevation_scan");
    EXPECT_EQ(again.EndLabelEdit(0, 2, 0, "East side, again"), BatchPublish::EditEnd::Stored);
    ASSERT_TRUE(again.Ok().close);
    EXPECT_EQ(Republished(documents[1]), 1);
    EXPECT_EQ(field(documents[1], "Description"), "East side, again");
}

TEST_F(BatchPublishTest, ARepublishThatWentThroughIsNeitherSentAgainNorEditedAfterAFailedOk)
{
    BatchPublish dialog;
    ASSERT_EQ(dialog.BatchAddFile(DrawnDocument("own", OwnDocument)), 0);
    ASSERT_EQ(dialog.BatchAddFile(LayeredDocument("two-REFUSED.rzm", "N-2")), 1);
    ASSERT_TRUE(dialog.Open());
    ASSERT_EQ(dialog.CellText(0, BatchColumn::Choice), "R-1 - Republish");
    service_->Service().Fault(R"({"refuse": {"document": "REFUSED"}})");
    EXPECT_FALSE(dialog.Ok().close);
    EXPECT_EQ(Republished(OwnDocument), 1);
    EXPECT_TRUE(dialog.Row(0).Sent);
    EXPECT_FALSE(dialog.Row(1).Sent);

    // The row shows what the service has: an edit, a copy or a value from the list changes
    // nothing in it.
    dialog.EndLabelEdit(0, 1, 0, "Changed");
    (void)dialog.ContextMenu(1, 2);
    dialog.MenuCommand(CopyToAllCommand, {});
    (void)dialog.ContextMenu(HeaderRow, 4);
    dialog.MenuCommand(FirstValueCommand, {});
    EXPECT_EQ(dialog.CellText(0, BatchColumn::Sheet), "R-1");
    EXPECT_EQ(dialog.CellText(0, BatchColumn::Description), "Plan R-1");
    EXPECT_EQ(dialog.CellText(0, BatchColumn::Choice), "R-1 - Republish");

    service_->Service().Fault("{}");
    EXPECT_TRUE(dialog.Ok().close);
    EXPECT_EQ(Republished(OwnDocument), 1);
    EXPECT_EQ(NewDocuments(), std::vector<std::string>{dialog.Row(1).RzmGuid});
    EXPECT_EQ(dialog.Row(0).RzmGuid, OwnDocument);
}

TEST_F(BatchPublishTest, ARepublishBelongsToOneRowAndOnlyOtherRepublishingRowsCount)
{
    BatchPublish dialog;
    ASSERT_EQ(dialog.BatchAddFile(DrawnDocument("own", OwnDocument)), 0);
    ASSERT_EQ(dialog.BatchAddFile(LayeredDocument("b.rzm", "B")), 1);
    ASSERT_TRUE(dialog.Open());
    // A file of the container starts as a republish of its own document.
    EXPECT_EQ(dialog.CellText(0, BatchColumn::Choice), "R-1 - Republish");
    EXPECT_EQ(dialog.CellText(0, BatchColumn::Sheet), "R-1");
    // Choosing its own document again is no duplicate; a second row for it is.
    EXPECT_EQ(dialog.EndLabelEdit(0, 4, 1, "R-1 - Republish"), BatchPublish::EditEnd::Stored);
    EXPECT_TRUE(windows_.boxes.empty());
    dialog.EndLabelEdit(1, 4, 1, "R-1 - Republish");
    EXPECT_EQ(windows_.boxes,
              std::vector<std::string>{"You cannot republish to the same document"});
    EXPECT_EQ(dialog.CellText(1, BatchColumn::Choice), dialog.Choices().front());
    // Once the first row goes back to a new document, the second may take it.
    dialog.EndLabelEdit(0, 4, 0, dialog.Choices().front());
    dialog.EndLabelEdit(1, 4, 1, "R-1 - Republish");
    EXPECT_EQ(windows_.boxes.size(), 1u);
    EXPECT_EQ(dialog.Row(1).RzmGuid, OwnDocument);

    // A republish chosen for several rows goes to the first of them only.
    (void)dialog.ContextMenu(0, 4);
    dialog.MenuCommand(FirstValueCommand + 2, {0, 1});
    EXPECT_EQ(dialog.CellText(0, BatchColumn::Choice), "R-2 - Republish");
    EXPECT_EQ(dialog.CellText(1, BatchColumn::Choice), "R-1 - Republish");

    // A cancelled edit stores nothing; a sheet name has at most 25 characters.
    dialog.EndLabelEdit(1, 1, 0, std::string(25, 'S'));
    dialog.EndLabelEdit(-1, 2, 0, "replayed");
    EXPECT_EQ(dialog.CellText(1, BatchColumn::Sheet), std::string(25, 'S'));
    EXPECT_NE(dialog.CellText(1, BatchColumn::Description), "replayed");
    EXPECT_EQ(dialog.EndLabelEdit(1, 1, 0, std::string(26, 'S')), BatchPublish::EditEnd::Refused);
    EXPECT_EQ(dialog.EndLabelEdit(1, 1, 0, ".S"), BatchPublish::EditEnd::Refused);
    EXPECT_EQ(dialog.CellText(1, BatchColumn::Sheet), std::string(25, 'S'));

    // Choosing the target again starts each row afresh: a new document, or its own.
    ASSERT_TRUE(dialog.ChooseTarget());
    EXPECT_EQ(dialog.CellText(0, BatchColumn::Choice), "R-1 - Republish");
    EXPECT_EQ(dialog.CellText(1, BatchColumn::Choice), dialog.Choices().front());
    EXPECT_EQ(dialog.Row(1).RzmGuid, "");

    // A choice that could not read the container's documents is asked for again at OK.
    service_->Service().Fault(R"({"op": "GetDocumentList", "kind": "error"})");
    EXPECT_FALSE(dialog.ChooseTarget());
    service_->Service().Fault("{}");
    const int navigations = windows_.navigations;
    EXPECT_TRUE(dialog.Ok().close);
    EXPECT_EQ(Republished(OwnDocument), 1);
    EXPECT_EQ(windows_.navigations, navigations + 1);
}

TEST_F(BatchPublishTest, AnAddedFileThatIsNoLongerALayeredDocumentStopsThePublish)
{
    BatchPublish dialog;
    const std::string kept = LayeredDocument("kept.rzm", "K");
    const std::string later = LayeredDocument("later.rzm", "L");
    ASSERT_EQ(dialog.BatchAddFile(kept), 0);
    ASSERT_TRUE(dialog.Open());
    EXPECT_EQ(dialog.AddBatchRow(::test::WriteScratch("x.plt", "IN;").string()), -1);
    ASSERT_EQ(dialog.AddBatchRow(later), 1);
    EXPECT_EQ(dialog.CellText(1, BatchColumn::Sheet), "later");
    const std::string before = ::test::Slurp(kept);
    ::test::WriteScratch("later.rzm", "not a layered document");
    windows_.boxes.clear();
    EXPECT_FALSE(dialog.Ok().close);
    ASSERT_EQ(windows_.boxes.size(), 1u);
    EXPECT_NE(windows_.boxes[0].find(later), std::string::npos);
    EXPECT_EQ(::test::Slurp(kept), before);
    EXPECT_EQ(NewDocuments(), std::vector<std::string>{""});
}

} // namespace
} // namespace netpublish
