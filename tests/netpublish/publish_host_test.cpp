// A host program loads NetPublish by name and publishes as the CAD program's plug-in does,
// through TLS from the test authority and the shop's proxy with its password, to the stand-in.
#include "publish_service.h"
#include "triangle_sheet.h"

#include "graphics/output/forms/raster_headers.h"
#include "netpublish/info_objects.h"
#include "netpublish/publisher.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "prefhost/proxy/proxy_values.h"
#include "rzm/container/rzm_document.h"
#include "rzm/pictures/plot_prefs.h"

#include <gtest/gtest.h>

namespace {

using platform::Variant;

constexpr int Inch = 400;
constexpr const char* Republished = "R1";
constexpr const char* Success = "0x00000000";
constexpr const char* Cancel = "0x40020017";
constexpr const char* Failure = "0x80004005";

/// The lines of an output that are not empty.
std::vector<std::string> Lines(const std::string& output)
{
    std::vector<std::string> lines = platform::Split(output, '\n');
    std::erase(lines, std::string());
    return lines;
}

/// A published document of the issue, with one page whose pen set the service names with a
/// path that leads out of any folder.
std::string RepublishedDocument(const char* id = Republished, const char* stamps = "")
{
    return fmt::format(
        R"("{0}": {{"ID": "{0}", "Name": "Plan R", "Sheet": "R-201", "parent": "I1",
        "PrintSequence": 180000, "ActivePage": 0, "pages": [{{"Guid":
        "11111111-2222-3333-4444-555555555501", "InfoGuid": "11111111-2222-3333-4444-555555555502",
        "PensetName": "..\\..\\shared.pen", "PensetGuid": "11111111-2222-3333-4444-555555555503",
        "Author": "bob", "thumbnail": {{"Guid": "11111111-2222-3333-4444-555555555504",
        "Width": 100, "Height": 80}}, "preview": {{"Guid": "11111111-2222-3333-4444-555555555505",
        "Width": 400, "Height": 300}}, "drawing": {{"Guid": "11111111-2222-3333-4444-555555555506",
        "MediaWidth": 3400, "MediaHeight": 9600, "HorzDPI": 0, "VertDPI": 400}}{1}}}]}})",
        id, stamps);
}

/// A drawing of the CAD program: a triangle on a sheet of 36 by 24 inches.
std::string Sheet(const std::string& name)
{
    return test::WriteTriangleSheet(name, name);
}

/// A blank page as the plot writers write it in CALS: their header, then Group 4 rows, each white
/// row coded as one vertical step of 0, and the end of the block.
std::string CalsPage(const std::string& name, int width, int length, int resolution)
{
    const platform::Bytes header =
        graphics::EncodeCalsHeader({.width = width, .length = length, .resolution = resolution});
    std::string page(header.begin(), header.end());
    page.append(static_cast<std::size_t>(length / 8), '\xff');
    page.append("\x00\x10\x01", 3);
    return test::WriteScratch(name, page).string();
}

class PublishHost : public testing::Test {
protected:
    PublishHost()
        : service_(test::FiveLevelStore(
              0x1200, RepublishedDocument() + ", " +
                          RepublishedDocument("R2", R"(, "stamps": [{"Name": "Approved"},
                                                      {"Name": "Void"}])")))
    {
        prefhost::proxy::ProxyValues proxy{.type = prefhost::proxy::ProxyType::Named,
                                           .requiresAuthentication = true,
                                           .address = "127.0.0.1",
                                           .port = std::to_string(proxy_.port),
                                           .user = test::ProxyUser,
                                           .password = test::ProxyPassword};
        EXPECT_EQ(prefhost::proxy::WriteProxyValues(proxy), platform::S_OK);
    }

    /// The host's output, one line each.
    std::vector<std::string> Host(const std::string& arguments)
    {
        const std::string output = test::Shell(fmt::format(
            "QT_QPA_PLATFORM=offscreen NETPUB_HOST_PASSWORD='{}' '{}' --host 127.0.0.1:{} {}",
            test::ServicePassword, test::BinaryPath("NetPublishHost").string(), service_.Port(),
            arguments));
        return Lines(output);
    }

    /// The pen set that the batch dialog gives each prepared document.
    static std::string Pens()
    {
        return "--pens " + test::SourcePath("data/hpglauto.pen").string() + " ";
    }

    /// The results of one operation's calls, in order.
    static std::vector<std::string> Results(const std::vector<std::string>& lines,
                                            std::string_view operation)
    {
        std::vector<std::string> results;
        for (const std::string& line : lines) {
            if (line.starts_with(std::string(operation) + " "))
                results.push_back(line.substr(line.rfind(' ') + 1));
        }
        return results;
    }

    /// The message boxes that the host was shown, in order.
    static std::vector<std::string> Boxes(const std::vector<std::string>& lines)
    {
        std::vector<std::string> boxes;
        std::ranges::copy_if(lines, std::back_inserter(boxes), [](const std::string& line) {
            return line.starts_with("box ") || line.starts_with("timed ");
        });
        return boxes;
    }

    /// The new documents of the issue, in the order they came.
    std::vector<std::string> NewDocuments() const
    {
        return Lines(service_.Store("'\\n'.join(d['ID'] for d in sorted(s['documents'].values(), "
                                    "key=lambda d: d.get('Order', -1)) if 'Order' in d)"));
    }
    std::string Field(const std::string& document, const std::string& name) const
    {
        return std::string(platform::Trim(
            service_.Store(fmt::format("s['documents']['{}'].get('{}', '')", document, name))));
    }

    /// The passing files of publishing in the station's temporary folder: documents, plot
    /// preferences and pen sets. (The container library keeps a working folder there.)
    static std::vector<std::string> TempFiles()
    {
        std::vector<std::string> names;
        if (!platform::FolderExists(platform::TempFolder()))
            return names;
        for (const auto& entry :
             platform::ListFolder(platform::TempFolder(), "*", platform::Listing::Files)) {
            const std::string name = platform::ToLower(entry.name);
            if (name.ends_with(".rzm") || name.ends_with(".pen") || name.starts_with("plotpref"))
                names.push_back(entry.name);
        }
        return names;
    }

    test::Proxy proxy_;
    test::PublishService service_;
};

TEST_F(PublishHost, PublishesPagesInOrderThroughTheProxyAndKeepsNoPassword)
{
    const auto lines = Host("--choose issue=I1,sheet=A-101,sequence=230000,before=180000,"
                            "after=280000,base=180000,predecessor=R1 pages " +
                            Sheet("a.juv") + " " + Sheet("b.juv") + " " + Sheet("c.juv"));
    EXPECT_EQ(Results(lines, "SendFileNavigate"),
              (std::vector<std::string>{Success, Success, Success, Success}))
        << fmt::format("{}", fmt::join(lines, "\n"));
    // Only the final call tells the outcome, in a box that closes itself after 15 seconds.
    EXPECT_EQ(Boxes(lines), std::vector<std::string>{
                                "timed 129 15000 OK=1 Publishing is done: the document service "
                                "has everything that was sent."});

    const std::vector<std::string> documents = NewDocuments();
    ASSERT_EQ(documents.size(), 3u);
    EXPECT_EQ(Field(documents[0], "InsertAfter"), Republished);
    EXPECT_EQ(Field(documents[1], "InsertAfter"), documents[0]);
    EXPECT_EQ(Field(documents[2], "InsertAfter"), documents[1]);
    const char* descriptions[] = {"(unsupplied)", "p. 2", "p. 3"};
    for (std::size_t page = 0; page < documents.size(); ++page) {
        const std::string file = test::Scratch("service/documents/" + documents[page]).string();
        CRZM document(file.c_str(), "", 0);
        ASSERT_TRUE(document.m_bOpen) << file;
        EXPECT_STREQ(document.GetDirDescription(), descriptions[page]);
        EXPECT_EQ(document.GetDirPrintSequence(), 230000u + page);
        EXPECT_STREQ(document.GetDirSheet(), "A-101");
        EXPECT_STREQ(document.GetDirIssue(), "I1-label");
        EXPECT_STREQ(document.GetDirVault(), "V1-label");
        EXPECT_EQ(document.GetNumPages(), 1u);
        EXPECT_EQ(Field(documents[page], "search"), "{'FileName': 'A-101', 'FileGuid': '', "
                                                    "'Layout': 'Unknown', 'View': 'Unknown'}");
    }

    // Every request went through the proxy, which asked for its password.
    const std::string proxyLog = test::Slurp(test::Scratch("proxy.log"));
    EXPECT_NE(proxyLog.find("CONNECT"), std::string::npos);
    const auto found = test::TryShell(fmt::format("grep -rl -e '{}' -e '{}' \"$SHOPFLOOR_HOME\"",
                                                  test::ServicePassword, test::ProxyPassword));
    EXPECT_NE(found.exitCode, 0) << found.output;
    EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

TEST_F(PublishHost, ExportHundredPublishesOneDocument)
{
    const auto lines = Host("--choose issue=I1,sheet=B-7 pages2 " + Sheet("one.juv"));
    EXPECT_EQ(Results(lines, "SendFileNavigate2"), (std::vector<std::string>{Success, Success}))
        << fmt::format("{}", fmt::join(lines, "\n"));
    const auto documents = NewDocuments();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(Field(documents[0], "InsertAfter"), "");
}

TEST_F(PublishHost, ARepublishedFirstPageRefusesFurtherPagesOnBothRoads)
{
    for (const char* command : {"pages", "pages2"}) {
        const auto lines = Host(fmt::format("--choose issue=I1,republish=R1 {} {} {}", command,
                                            Sheet("r1.juv"), Sheet("r2.juv")));
        const std::string operation =
            command == std::string("pages") ? "SendFileNavigate" : "SendFileNavigate2";
        EXPECT_EQ(Results(lines, operation), (std::vector<std::string>{Success, Cancel, Success}))
            << fmt::format("{}", fmt::join(lines, "\n"));
        const auto boxes = Boxes(lines);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_TRUE(boxes[0].starts_with("timed 157 15000 OK=1 ")) << boxes[0];
        EXPECT_TRUE(boxes[1].starts_with("timed 129 15000 OK=1 ")) << boxes[1];
    }
    EXPECT_EQ(NewDocuments(), std::vector<std::string>{}) << "nothing new was published";
    EXPECT_EQ(Field(Republished, "transfers"), "2");
    // The republished state carries the document's identities.
    CRZM transfer(test::Scratch("service/transfer/R1.1").c_str(), "", 0);
    ASSERT_TRUE(transfer.m_bOpen);
    EXPECT_STREQ(transfer.GetDBGUID(), "R1");
    platform::Guid page;
    EXPECT_EQ(transfer.GetPageGUID(0, page), 1);
    EXPECT_EQ(page.ToString(), "11111111-2222-3333-4444-555555555501");
    // The service's pen set name reached no folder but the temporary one, and went with the rest.
    EXPECT_FALSE(platform::FileExists(test::Scratch("shared.pen").string()));
    EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

TEST_F(PublishHost, AFailedPageMakesTheFinalCallFailAndACancelPublishesNothing)
{
    // The second page's upload is refused; the third goes through.
    service_.Service().Fault(R"({"op": "PutRzm2", "kind": "error", "skip": 2, "count": 1})");
    auto lines = Host("--choose issue=I1,sheet=C-1 pages " + Sheet("f1.juv") + " " +
                      Sheet("f2.juv") + " " + Sheet("f3.juv"));
    const auto results = Results(lines, "SendFileNavigate");
    ASSERT_EQ(results.size(), 4u) << fmt::format("{}", fmt::join(lines, "\n"));
    EXPECT_EQ(results[0], Success);
    EXPECT_NE(results[1], Success);
    EXPECT_EQ(results[2], Success);
    EXPECT_EQ(results[3], Failure);
    EXPECT_TRUE(Boxes(lines).back().starts_with("timed 130 15000 OK=1 "));
    EXPECT_EQ(NewDocuments().size(), 2u);
    service_.Service().Fault("{}");

    lines = Host("--choose cancel pages " + Sheet("x.juv"));
    EXPECT_EQ(Results(lines, "SendFileNavigate"), (std::vector<std::string>{Cancel, Failure}));
    EXPECT_EQ(NewDocuments().size(), 2u);
    // Cancel in the upload's progress window stops the transfer; nothing is published.
    lines = Host("--cancel-upload yes --choose issue=I1,sheet=C-2 pages " + Sheet("y.juv"));
    EXPECT_EQ(Results(lines, "SendFileNavigate"), (std::vector<std::string>{Cancel, Failure}));
    EXPECT_EQ(NewDocuments().size(), 2u);
    EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

TEST_F(PublishHost, SendsABatchInOrderAndAsksBeforeReplacingStampedPages)
{
    // Three new documents after R1, and R2, whose page carries two stamps, declined.
    auto lines = Host("--choose issue=I1,sheet=D-1,predecessor=R1 --answer no " + Pens() +
                      "batch " + Sheet("m1.juv") + " R2=" + Sheet("m2.juv") + " " +
                      Sheet("m3.juv") + " " + Sheet("m4.juv"));
    EXPECT_EQ(Results(lines, "SendMultiRzm"), std::vector<std::string>{Cancel})
        << fmt::format("{}", fmt::join(lines, "\n"));
    const auto asked = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("box 161 2 stamp(s) exist on the document \"Plan R\"");
    });
    EXPECT_EQ(asked, 1);
    const auto documents = NewDocuments();
    ASSERT_EQ(documents.size(), 3u);
    EXPECT_EQ(Field(documents[0], "InsertAfter"), Republished);
    EXPECT_EQ(Field(documents[1], "InsertAfter"), documents[0]);
    EXPECT_EQ(Field(documents[2], "InsertAfter"), documents[1]);
    EXPECT_EQ(Field("R2", "transfers"), "");
    // Each search entry names its document; the transfer files carry the container's names.
    EXPECT_EQ(Field(documents[1], "search"),
              "{'FileName': 'D-1', 'FileGuid': '', 'Layout': 'Unknown', 'View': 'Unknown'}");
    CRZM sent(test::Scratch("service/documents/" + documents[0]).c_str(), "", 0);
    EXPECT_STREQ(sent.GetDirProject(), "P1-label");
    EXPECT_STREQ(sent.GetDirClient(), "C1-label");

    // Agreed to, the stamped document is republished with the others.
    // A new document after a leading republish still goes where the first element was placed.
    lines = Host("--choose issue=I1,sheet=D-2,predecessor=R1 --answer yes " + Pens() +
                 "batch R2=" + Sheet("m5.juv") + " " + Sheet("m6.juv"));
    EXPECT_EQ(Results(lines, "SendMultiRzm"), std::vector<std::string>{Success});
    EXPECT_EQ(Field("R2", "transfers"), "1");
    ASSERT_EQ(NewDocuments().size(), 4u);
    EXPECT_EQ(Field(NewDocuments()[3], "InsertAfter"), Republished);
}

TEST_F(PublishHost, ABatchStopsAtAnElementThatIsGoneOrIsNoDescription)
{
    // The prepared document of the second element has gone: it is not sent as a new empty one.
    auto lines = Host("--choose issue=I1,sheet=G-1 " + Pens() + "batch " + Sheet("g1.juv") + " - " +
                      Sheet("g3.juv"));
    EXPECT_EQ(Results(lines, "SendMultiRzm"), std::vector<std::string>{"0xC0020015"});
    EXPECT_EQ(NewDocuments().size(), 1u);
    EXPECT_FALSE(platform::FileExists(test::Scratch("gone.rzm").string()));

    lines = Host("--choose issue=I1,sheet=G-2 " + Pens() + "batch " + Sheet("g4.juv") + " !");
    EXPECT_EQ(Results(lines, "SendMultiRzm"), std::vector<std::string>{"0xC002000D"});
    EXPECT_EQ(NewDocuments().size(), 2u);

    // Cancel in the progress window after the first document keeps it and sends no other.
    lines = Host("--choose issue=I1,sheet=G-3 --cancel-step 1 " + Pens() + "batch " +
                 Sheet("g5.juv") + " " + Sheet("g6.juv"));
    EXPECT_EQ(Results(lines, "SendMultiRzm"), std::vector<std::string>{Cancel});
    EXPECT_EQ(NewDocuments().size(), 3u);
}

TEST_F(PublishHost, TheContainerItsDisciplinesAndACancelledTarget)
{
    auto lines = Host("container I1");
    EXPECT_EQ(Results(lines, "GetQLNSInfo"), std::vector<std::string>{Success});
    for (const char* expected :
         {"VaultName=V1-label", "AccountName=A1-label", "ClientName=C1-label",
          "ProjectName=P1-label", "IssueName=I1-label", "Disciplines=1"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;

    lines = Host("discipline I1 Civil");
    EXPECT_EQ(Results(lines, "AddDiscipline"), std::vector<std::string>{Success});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DisciplineName=Civil"), lines.end());
    EXPECT_EQ(service_.Store("len([c for c in s['containers'].values() "
                             "if c.get('Type') == 'DISCIPLINE' and c['parent'] == 'I1'])"),
              "2\n");
    // Where the user may not create disciplines, nothing is asked or made.
    lines = Host("discipline P1 Mech");
    EXPECT_EQ(Results(lines, "AddDiscipline"), std::vector<std::string>{Cancel});
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "box 167 You may not create disciplines in the chosen container."),
              lines.end());
    EXPECT_EQ(Results(Host("container ''"), "GetQLNSInfo"), std::vector<std::string>{"0x80070057"});

    // A final call without any page reports a failure; an empty file name opens no navigation.
    EXPECT_EQ(Results(Host("pages"), "SendFileNavigate"), std::vector<std::string>{Failure});
    lines = Host("info ''");
    EXPECT_EQ(Results(lines, "GetRZMInfo"), std::vector<std::string>{"0x80070057"});
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("navigation"); }),
              0);

    lines = Host("--choose cancel target");
    EXPECT_EQ(Results(lines, "SetTarget"), std::vector<std::string>{"0xC0020002"});
    lines = Host("--choose issue=I1,sheet=E-1,predecessor=R1 target");
    EXPECT_EQ(Results(lines, "SetTarget"), std::vector<std::string>{Success});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "RZMGuidBefore=R1"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ContainerGuid=I1"), lines.end());
}

TEST_F(PublishHost, ARepublishHandsOverThePaperInInchesAndThePenSetAsAFileOfOurOwn)
{
    const auto lines = Host("--choose issue=I1,republish=R1 info " + Sheet("i.juv"));
    EXPECT_EQ(Results(lines, "GetRZMInfo"), std::vector<std::string>{Success});
    const auto value = [&](const std::string& name) {
        for (const std::string& line : lines) {
            if (line.starts_with(name + "="))
                return line.substr(name.size() + 1);
        }
        return std::string("(none)");
    };
    EXPECT_EQ(value("IsRepublish"), "1");
    EXPECT_EQ(value("RzmGuid"), Republished);
    // 3400 pixels at a resolution the service left at 0 are 8.5 inches at 400 per inch.
    rzm::CRZMPlotPrefs prefs;
    ASSERT_TRUE(prefs.ReadPlotPrefsFromFile(value("RzmPlotPrefsFilename")));
    EXPECT_EQ(prefs.Values().tag16, 8.5);
    EXPECT_EQ(prefs.Values().tag17, 24.0);
    // The service named the pen set "..\\..\\shared.pen": only its last part is used.
    const std::string pen = value("PenSetFullPath");
    EXPECT_EQ(platform::FolderOf(pen), platform::TempFolder());
    EXPECT_EQ(platform::FileNameOf(pen), "shared.pen");
    EXPECT_EQ(test::Slurp(pen), "penset 0 of R1");
    EXPECT_EQ(value("PenSetDelete"), "1");
}

TEST_F(PublishHost, ARefusedLoginPublishesNothingAndARefusedDocumentIsReported)
{
    service_.Service().Fault(R"({"refuse": {"login": "alice"}})");
    auto lines = Host("--choose issue=I1,sheet=H-1 pages " + Sheet("h1.juv"));
    EXPECT_EQ(Results(lines, "SendFileNavigate"), (std::vector<std::string>{Cancel, Failure}))
        << fmt::format("{}", fmt::join(lines, "\n"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("navigation"); }),
              0);

    // The service takes the login but not the document: the page fails with its code.
    service_.Service().Fault(R"({"refuse": {"document": "H-2"}})");
    lines = Host("--choose issue=I1,sheet=H-2 pages " + Sheet("h2.juv"));
    const auto results = Results(lines, "SendFileNavigate");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].starts_with("0x8")) << results[0];
    EXPECT_EQ(results[1], Failure);
    EXPECT_EQ(NewDocuments(), std::vector<std::string>{});
    EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

/// The value that the host printed for a name.
std::string Printed(const std::vector<std::string>& lines, const std::string& name)
{
    for (const std::string& line : lines) {
        if (line.starts_with(name + "="))
            return line.substr(name.size() + 1);
    }
    return "(none)";
}

TEST_F(PublishHost, PageSettingsChosenByHandReachTheDescriptionTheViewedAndTheSentDocument)
{
    // The layered document that the CAD program shows in the page settings: ARCH D in inches.
    const std::string drawing = Sheet("p.juv");
    Variant viewed(test::Scratch("viewed.rzm").string());
    {
        netpublish::Publisher publisher;
        const auto info = netpublish::NewRzmInfo();
        (void)info->put_PaperWidth(Variant(36.0));
        (void)info->put_PaperHeight(Variant(24.0));
        (void)info->put_OrigDrawingFilename(Variant("P-1"));
        ASSERT_EQ(publisher.WriteRzm(Variant(""), Variant(drawing),
                                     Variant(info.As<platform::IDispatch>()), &viewed),
                  platform::S_OK);
    }
    // ANSI A, a border of 0.1 inch, aligned to the bottom right.
    const auto lines = Host(
        fmt::format("--choose issue=I1,sheet=P-1 --page paper=23,border=2,alignment=11 view {} {}",
                    test::Scratch("viewed.rzm").string(), drawing));
    const std::string output = fmt::format("{}", fmt::join(lines, "\n"));
    for (const char* operation : {"GetRZMInfo", "ViewRzm", "WriteRzm", "SendRzm"})
        EXPECT_EQ(Results(lines, operation), std::vector<std::string>{Success}) << output;
    EXPECT_EQ(Printed(lines, "PaperWidth"), "11");
    EXPECT_EQ(Printed(lines, "PaperHeight"), "8.5");
    EXPECT_EQ(Printed(lines, "PaperUnits"), "0");
    EXPECT_EQ(Printed(lines, "BorderRemoval"), "1");
    EXPECT_EQ(Printed(lines, "BorderSize"), "40");
    EXPECT_EQ(Printed(lines, "Alignment"), "40");

    // The viewed document keeps the new paper of its drawing.
    {
        CRZM document(test::Scratch("viewed.rzm").c_str(), "", 0);
        ASSERT_TRUE(document.m_bOpen);
        const tagRZMDrawing* record = document.DrawingData(0);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->PaperWidth * Inch / record->PaperHorzDPI, 11u * Inch);
        EXPECT_EQ(record->PaperHeight * Inch / record->PaperVertDPI, 8u * Inch + Inch / 2);
    }
    // The published document carries the border and its units; the sent file is gone.
    const auto documents = NewDocuments();
    ASSERT_EQ(documents.size(), 1u) << output;
    EXPECT_EQ(documents[0], Printed(lines, "Sent"));
    const std::string stored = test::Scratch("service/documents/" + documents[0]).string();
    CRZM document(stored.c_str(), "", 0);
    ASSERT_TRUE(document.m_bOpen);
    EXPECT_EQ(document.GetDrawingBorderRemoval(0), 1);
    EXPECT_EQ(document.GetDrawingBorderSize(0), 40);
    EXPECT_EQ(document.GetDrawingPaperUnits(0), 0);
    EXPECT_FALSE(platform::FileExists(Printed(lines, "RzmFilename")));
    EXPECT_EQ(TempFiles(), std::vector<std::string>{});

    // Cancel in the page settings ends the call as cancelled.
    const auto cancelled = Host(fmt::format("--choose issue=I1,sheet=P-2 --page cancel view {} {}",
                                            test::Scratch("viewed.rzm").string(), drawing));
    EXPECT_EQ(Results(cancelled, "ViewRzm"), std::vector<std::string>{Cancel});
}

TEST_F(PublishHost, ACalsPageTakesItsPaperFromItsHeader)
{
    // 8800 by 6800 pixels at 200 dpi: a sheet of 44 by 34 inches, stored as the writers' header
    // says, lying across the paper; the navigation gives no paper at all.
    const std::string page = CalsPage("e.cal", 8800, 6800, 200);
    Variant viewed(test::Scratch("cals.rzm").string());
    {
        netpublish::Publisher publisher;
        const auto info = netpublish::NewRzmInfo();
        (void)info->put_OrigDrawingFilename(Variant("E-1"));
        ASSERT_EQ(publisher.WriteRzm(Variant(""), Variant(page),
                                     Variant(info.As<platform::IDispatch>()), &viewed),
                  platform::S_OK);
    }
    const std::string before = test::Slurp(test::Scratch("cals.rzm"));
    const auto lines = Host(fmt::format("--choose issue=I1,sheet=E-1 --page cancel view {} {}",
                                        test::Scratch("cals.rzm").string(), page));
    const std::string output = fmt::format("{}", fmt::join(lines, "\n"));
    EXPECT_EQ(Results(lines, "ViewRzm"), std::vector<std::string>{Cancel}) << output;
    EXPECT_EQ(Results(lines, "WriteRzm"), std::vector<std::string>{Success}) << output;
    EXPECT_EQ(Printed(lines, "PaperWidth"), "44");
    EXPECT_EQ(Printed(lines, "PaperHeight"), "34");
    // A cancelled page settings dialog leaves the user's document as it was.
    EXPECT_EQ(test::Slurp(test::Scratch("cals.rzm")), before);

    // The page lies on the paper as it is stored: it is not turned.
    const auto documents = NewDocuments();
    ASSERT_EQ(documents.size(), 1u) << output;
    const std::string stored = test::Scratch("service/documents/" + documents[0]).string();
    CRZM document(stored.c_str(), "", 0);
    ASSERT_TRUE(document.m_bOpen);
    EXPECT_GT(document.GetDrawingWidth(0), document.GetDrawingHeight(0));
    EXPECT_EQ(document.GetDrawingRotation(0), 0.0);
}

} // namespace

namespace {

/// A layered document as the plot step leaves it, with its sheet name.
std::string Layered(const std::string& name)
{
    const std::string path = test::Scratch(name).string();
    CRZM document(path.c_str(), "", 1);
    EXPECT_EQ(document.AddNewPageToFile(), 1);
    document.SetDirSheet(platform::StemOf(name).c_str());
    EXPECT_TRUE(document.Close());
    return path;
}

TEST_F(PublishHost, TheBatchDialogStaysOpenAfterARefusalAndReportsWhatTheServiceTook)
{
    service_.Service().Fault(R"({"refuse": {"document": "REFUSED"}})");
    const auto lines = Host("--choose issue=I1,sheet=B --press ok --press cancel batchdialog " +
                            Layered("b1.rzm") + " " + Layered("b2-REFUSED.rzm"));
    const auto has = [&](const std::string& line) {
        return std::ranges::find(lines, line) != lines.end();
    };
    EXPECT_TRUE(has("batch dialog rows=2")) << fmt::format("{}", fmt::join(lines, "\n"));
    EXPECT_TRUE(has("batch press ok"));
    EXPECT_TRUE(has("batch press cancel"));
    EXPECT_TRUE(has("DoModal 2"));
    const auto documents = NewDocuments();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_TRUE(has("item 0 sheet=b1 rzm=" + documents[0]));
    EXPECT_TRUE(has("item 1 sheet=b2-REFUSED rzm="));
}

// A host offers the destinations it enables, in its order, and learns the kind that the operator
// chose on the wizard's pages.
TEST_F(PublishHost, ThePrintWizardOffersTheEnabledDestinationsAndAnswersTheKindChosen)
{
    const auto contains = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::ranges::find(lines, line) != lines.end();
    };
    auto lines = Host("--title 'Send the drawing' --press pick=2 --press next wizard 3 0");
    EXPECT_EQ(Results(lines, "EnableTarget"), (std::vector<std::string>{Success, Success}));
    EXPECT_TRUE(contains(lines, R"(wizard printDestination "Send the drawing" pick=2)"));
    // The printers of the list come first, then the service's vault; Next there ends the wizard.
    EXPECT_TRUE(contains(lines, "wizard picked Tessary Vault"));
    EXPECT_EQ(Results(lines, "RunPrintWizard"), std::vector<std::string>{Success});
    EXPECT_TRUE(contains(lines, "Choice=3"));

    lines = Host("--press pick=0 --press next --press back --press pick=1 --press next "
                 "--press finish wizard 3");
    EXPECT_TRUE(contains(lines, R"(wizard printOrder "Order" back)"));
    EXPECT_TRUE(contains(lines, "wizard picked KLV600"));
    EXPECT_TRUE(contains(lines, "Choice=1"));

    lines = Host("--press pick=0 --press next wizard 1");
    EXPECT_TRUE(contains(lines, R"(wizard printFile "Print to file" cancel)"));
    EXPECT_TRUE(contains(lines, "Choice=0"));
}

} // namespace
