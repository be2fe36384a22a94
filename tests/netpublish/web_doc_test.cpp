// Web documents against the document service stand-in: page images composed into one PDF whose
// pages and pixels poppler's tools confirm, finished PDF files with their description, and the
// questions and refusals on the way.
#include "netpublish/errors.h"
#include "netpublish/resources.h"
#include "netpublish/web_doc.h"
#include "netpublish/web_doc_windows.h"
#include "netpublishl/netpublishl.h"
#include "platform/files.h"
#include "platform/station.h"
#include "service_fixture.h"
#include "support/folders.h"
#include "support/shell.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <deque>
#include <functional>

namespace netpublish {
namespace {

using platform::Ptr;
using platform::S_OK;

constexpr std::string_view Store = R"({
 "containers": {
  "V1": {"ID": "V1", "parent": "", "Type": "Vault", "UserDefinedID": "Main", "Name": "Vault"},
  "I1": {"ID": "I1", "parent": "V1", "Type": "Issue", "UserDefinedID": "Issue 1", "Name": "I",
         "UserRights": 4608, "CanPublish": 1}
 },
 "documents": {},
 "sfdocuments": {}
})";

/// A raster: `black(x, y)` for each pixel.
struct Raster {
    std::uint32_t width;
    std::uint32_t height;
    std::function<bool(std::uint32_t, std::uint32_t)> black;
};

/// A frame, a diagonal and a band that tells the top from the bottom.
Raster Drawing(std::uint32_t width, std::uint32_t height)
{
    return {width, height, [=](std::uint32_t x, std::uint32_t y) {
                return x < 8 || y < 8 || x >= width - 8 || y >= height - 8 ||
                       x * height / width == y ||
                       (y > 40 && y < 60 && x > width / 4 && x < width / 2);
            }};
}

std::vector<std::uint8_t> PackedRow(const Raster& raster, std::uint32_t y)
{
    std::vector<std::uint8_t> row((raster.width + 7) / 8);
    for (std::uint32_t x = 0; x < raster.width; ++x) {
        if (raster.black(x, y))
            row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    return row;
}

/// A Group 4 TIFF page at 200 dpi, in strips of `rowsPerStrip`, with its fill order.
std::string WriteTiff(const std::string& name, const Raster& raster, std::uint32_t rowsPerStrip,
                      std::uint16_t fillOrder = FILLORDER_MSB2LSB)
{
    const std::string path = ::test::Scratch(name).string();
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, raster.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, raster.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tiff, TIFFTAG_FILLORDER, fillOrder);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 200.0f);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 200.0f);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    for (std::uint32_t y = 0; y < raster.height; ++y) {
        std::vector<std::uint8_t> row = PackedRow(raster, y);
        EXPECT_EQ(TIFFWriteScanline(tiff, row.data(), y, 0), 1);
    }
    TIFFClose(tiff);
    return path;
}

/// A CALS file: the 2048-byte header with its records, then the Group 4 rows.
std::string WriteCals(const std::string& name, const Raster& raster)
{
    const std::string tiffPath = WriteTiff(name + ".tif", raster, raster.height);
    TIFF* tiff = TIFFOpen(tiffPath.c_str(), "r");
    std::string coded(static_cast<std::size_t>(TIFFGetStrileByteCount(tiff, 0)), '\0');
    EXPECT_GT(TIFFReadRawStrip(tiff, 0, coded.data(), static_cast<tmsize_t>(coded.size())), 0);
    TIFFClose(tiff);
    const std::string records[] = {"srcdocid: NONE",
                                   "dstdocid: NONE",
                                   "txtfilid: NONE",
                                   "figid: NONE",
                                   "srcgph: NONE",
                                   "docls: NONE",
                                   "rtype: 1",
                                   "rorient: 000,270",
                                   fmt::format("rpelcnt: {:06},{:06}", raster.width, raster.height),
                                   "rdensty: 0200",
                                   "notes: NONE"};
    std::string header(2048, ' ');
    for (std::size_t i = 0; i < std::size(records); ++i)
        header.replace(i * 128, records[i].size(), records[i]);
    return ::test::WriteScratch(name, header + coded).string();
}

/// The dark pixels of a picture file as poppler or libtiff wrote it.
Raster ReadPicture(const std::string& path)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    EXPECT_TRUE(tiff) << path;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    auto pixels = std::make_shared<std::vector<std::uint32_t>>(std::size_t{width} * height);
    EXPECT_EQ(
        TIFFReadRGBAImageOriented(tiff, width, height, pixels->data(), ORIENTATION_TOPLEFT, 0), 1);
    TIFFClose(tiff);
    return {width, height, [=](std::uint32_t x, std::uint32_t y) {
                return TIFFGetR((*pixels)[std::size_t{y} * width + x]) < 128;
            }};
}

/// Rasters of one width one below the other.
Raster Stacked(const std::vector<Raster>& parts)
{
    std::uint32_t height = 0;
    for (const Raster& part : parts)
        height += part.height;
    return {parts.front().width, height, [=](std::uint32_t x, std::uint32_t y) {
                for (const Raster& part : parts) {
                    if (y < part.height)
                        return part.black(x, y);
                    y -= part.height;
                }
                return false;
            }};
}

/// The pixels that differ.
std::size_t Differences(const Raster& a, const Raster& b)
{
    if (a.width != b.width || a.height != b.height)
        return std::size_t{a.width} * a.height + 1;
    std::size_t differences = 0;
    for (std::uint32_t y = 0; y < a.height; ++y) {
        for (std::uint32_t x = 0; x < a.width; ++x)
            differences += a.black(x, y) != b.black(x, y);
    }
    return differences;
}

/// The windows of the test: the login, the navigation and the boxes answer from queues; what the
/// boxes said is kept.
class ScriptedWindows final : public PublishWindows, public WebDocWindows {
public:
    struct Choice {
        bool cancel = false;
        std::string sheet = "S-1";
        std::string republish = {};
    };

    test::ScriptedLogin login;
    std::deque<Choice> choices;
    std::deque<std::int32_t> answers;
    std::vector<std::string> boxes;
    int navigations = 0;
    bool cancelComposition = false;
    bool cancelUpload = false;
    std::vector<std::uint64_t> steps;

    LoginAnswer ShowLogin(LoginForm& form) override { return login.ShowLogin(form); }
    RegisterAnswer ShowRegisterNow() override { return login.ShowRegisterNow(); }
    void ShowConnectionHelp() override {}
    NavigationEnd RunNavigation(std::intptr_t, const NavigationResult&, PublishContext&) override
    {
        return NavigationEnd::NotCreated;
    }
    std::optional<std::string> AskDisciplineName(std::intptr_t,
                                                 const std::vector<std::string>&) override
    {
        return std::nullopt;
    }
    std::unique_ptr<platform::Progress> OpenUploadProgress(std::intptr_t) override
    {
        return std::make_unique<platform::CallbackProgress>(
            [this](const platform::ProgressState&) { return !cancelUpload; });
    }
    std::unique_ptr<platform::Progress> OpenStepProgress(std::intptr_t, const std::string&) override
    {
        return std::make_unique<platform::CallbackProgress>(
            [this](const platform::ProgressState& s) {
                steps.push_back(s.totalDone);
                return !cancelComposition;
            });
    }
    std::unique_ptr<PrintWizardWindow> MakePrintWizard(std::intptr_t) override { return nullptr; }
    std::int32_t ShowTimedBox(std::intptr_t, const std::string&, const platform::Message&,
                              std::span<const TimedButton> buttons, int) override
    {
        return std::ranges::find_if(buttons, &TimedButton::isDefault)->result;
    }

    NavigationEnd RunSpecificationNavigation(const NavigationResult& input,
                                             PublishContext& output) override
    {
        ++navigations;
        EXPECT_TRUE(input.filePath.starts_with("Spec ")) << input.filePath;
        const Choice choice = choices.empty() ? Choice{.cancel = true} : choices.front();
        if (!choices.empty())
            choices.pop_front();
        if (choice.cancel)
            return NavigationEnd::Cancel;
        output.containerChosen = true;
        output.containerGuid = Variant("I1");
        output.sheet = choice.sheet;
        output.description = "Plans \"north\"";
        output.revision = "C";
        output.printSequence = 7000;
        if (!choice.republish.empty()) {
            output.republish = true;
            output.documentGuid = Variant(choice.republish);
        }
        return NavigationEnd::Ok;
    }
    std::int32_t AskTimed(const std::string&, const std::string& text, int,
                          std::span<const TimedChoice> buttons) override
    {
        boxes.push_back(text);
        if (!answers.empty()) {
            const std::int32_t answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return std::ranges::find_if(buttons, &TimedChoice::isDefault)->result;
    }
    std::optional<bool> AskPublishChoice() override { return std::nullopt; }
};

class WebDocTest : public testing::Test {
protected:
    void SetUp() override
    {
        ::test::WriteScratch("service/store.json", Store);
        (void)SetPublishWindows(&windows);
        (void)SetWebDocWindows(&windows);
    }
    void TearDown() override
    {
        (void)SetPublishWindows(nullptr);
        (void)SetWebDocWindows(nullptr);
    }

    /// A web document that logs in to the plain stand-in.
    Ptr<KzwWebDoc> NewDoc()
    {
        windows.login.entries.push_back(test::Alice(service));
        auto doc = platform::MakeObject<KzwWebDoc>();
        Settings() = {};
        Settings().machineLogin = "127.0.0.1";
        return doc;
    }
    static HRESULT Page(IKzwWebDoc& doc, const std::string& file, std::int16_t page)
    {
        return doc.SendWebDoc(Variant(file), Variant(page));
    }
    /// The service's value for a small-format document: a Python expression over `d`.
    std::string Sfd(const std::string& id, const std::string& expression) const
    {
        return ::test::Shell(fmt::format(
            "python3 -c \"import json\nd=json.load(open('service/store.json'))['sfdocuments']"
            "['{}']\nprint({})\"",
            id, expression));
    }
    std::vector<std::string> SfdIds() const
    {
        std::vector<std::string> ids;
        const std::string out = ::test::Shell(
            "python3 -c \"import json\nfor d in sorted(json.load(open('service/store.json'))"
            "['sfdocuments'].values(), key=lambda d: d['FileName']): print(d['ID'])\"");
        for (std::size_t at = 0; at < out.size();) {
            const std::size_t end = out.find('\n', at);
            ids.push_back(out.substr(at, end - at));
            at = end + 1;
        }
        return ids;
    }
    static std::string Attribute(const std::string& id, const std::string& name)
    {
        return ::test::Shell(fmt::format(
            "xmllint --xpath 'string(/small-format-doc/@{})' service/sfd/{}.xml | tr -d '\\n'",
            name, id));
    }
    static std::vector<std::string> TempPdfs()
    {
        std::vector<std::string> names;
        if (platform::FolderExists(platform::TempFolder())) {
            for (const auto& entry :
                 platform::ListFolder(platform::TempFolder(), "*.pdf", platform::Listing::Files))
                names.push_back(entry.name);
        }
        return names;
    }

    ::test::DocService service;
    ScriptedWindows windows;
};

TEST_F(WebDocTest, ComposesThePagesIntoOnePdfAndSendsTheNextDocumentAfresh)
{
    const auto doc = NewDoc();
    windows.choices = {{}};
    const Raster first = Drawing(1700, 1100);
    const Raster second = Drawing(800, 1000);
    const std::string pages[] = {WriteTiff("p1.tif", first, first.height),
                                 WriteTiff("p2.tif", second, 64, FILLORDER_LSB2MSB),
                                 WriteCals("p3.cal", first)};
    // A failing call first: the result box speaks of this upload, not of the call before.
    EXPECT_EQ(doc->SendWebDoc(Variant(pages[0]), Variant(std::int32_t{1})), NETPUB_E_BAD_PARAM);
    for (std::int16_t page = 1; page <= 3; ++page)
        ASSERT_EQ(Page(*doc, pages[page - 1], page), S_OK) << page;
    ASSERT_EQ(Page(*doc, pages[0], 0), S_OK);
    EXPECT_EQ(windows.boxes, (std::vector<std::string>{Text(netpubtext::PublishSucceeded).text}));
    EXPECT_EQ(windows.steps.back(), 3u);
    EXPECT_EQ(TempPdfs(), std::vector<std::string>{}) << "the composed PDF went after the upload";

    ASSERT_EQ(SfdIds().size(), 1u);
    const std::string id = SfdIds()[0];
    const std::string pdf = ::test::Scratch("service/sfd/" + id).string();
    EXPECT_EQ(::test::TryShell("qpdf --check " + pdf).exitCode, 0);
    EXPECT_NE(::test::Shell("pdfinfo " + pdf).find("Pages:           3"), std::string::npos);
    // Each fax-coded page keeps its coding: poppler lists CCITT pictures, and decodes them to the
    // pixels that went in; the second page shows its strips one below the other.
    const std::string list = ::test::Shell("pdfimages -list " + pdf);
    EXPECT_EQ(
        ::test::Shell("pdfimages -list " + pdf + " | tail -n +3 | awk '{print $9}' | sort -u"),
        "ccitt\n")
        << list;
    ::test::Shell("mkdir -p images && pdfimages -tiff " + pdf + " images/page");
    EXPECT_EQ(Differences(ReadPicture(::test::Scratch("images/page-000.tif").string()), first), 0u);
    EXPECT_EQ(Differences(ReadPicture(::test::Scratch("images/page-017.tif").string()), first), 0u);
    ::test::Shell("pdftoppm -r 200 -mono -f 2 -l 2 " + pdf +
                  " images/shown && convert "
                  "images/shown-2.pbm images/shown.tif");
    // Shown, the strips lie in order; resampling moves a few edge pixels.
    EXPECT_LT(Differences(ReadPicture(::test::Scratch("images/shown.tif").string()), second),
              std::size_t{second.width} * second.height / 100);
    std::vector<Raster> strips;
    for (int image = 1; image <= 16; ++image)
        strips.push_back(
            ReadPicture(::test::Scratch(fmt::format("images/page-{:03}.tif", image)).string()));
    EXPECT_EQ(Differences(Stacked(strips), second), 0u);
    EXPECT_EQ(::test::Shell("pdfinfo -f 2 -l 2 " + pdf + " | grep 'Page    2 size'"),
              "Page    2 size:  288 x 360 pts\n");

    // The description: one line, two blanks after the element name, as the service reads it.
    const std::string xml = ::test::Slurp(::test::Scratch("service/sfd/" + id + ".xml"));
    EXPECT_TRUE(xml.starts_with("<small-format-doc  filename=\"Spec")) << xml;
    EXPECT_EQ(::test::TryShell("xmllint --noout service/sfd/" + id + ".xml").exitCode, 0);
    EXPECT_EQ(Attribute(id, "totalpages"), "3");
    EXPECT_EQ(Attribute(id, "description"), "Plans \"north\"");
    EXPECT_EQ(Attribute(id, "container-guid"), "I1");
    EXPECT_EQ(xml.find(" guid="), std::string::npos) << "no guid for a new document";

    // The next document starts from page 1 with nothing of the first. Its one page file holds
    // two pages, and the description counts both; a long sheet name is cut between characters.
    const std::string sheet = std::string(258, 'S') + "\u00e9";
    windows.choices.push_back({.sheet = sheet});
    const std::string both = ::test::Scratch("both.tif").string();
    ::test::Shell("tiffcp " + pages[0] + " " + WriteTiff("single.tif", second, 100) + " " + both);
    ASSERT_EQ(Page(*doc, both, 1), S_OK);
    ASSERT_EQ(Page(*doc, both, 0), S_OK);
    Variant total;
    ASSERT_EQ(doc->MetaStrGet("TotalPages", &total), S_OK);
    EXPECT_EQ(total, Variant(std::int32_t{2}));
    const auto ids = SfdIds();
    ASSERT_EQ(ids.size(), 2u);
    const std::string next = ids[0] == id ? ids[1] : ids[0];
    EXPECT_NE(::test::Shell("pdfinfo service/sfd/" + next).find("Pages:           2"),
              std::string::npos);
    EXPECT_EQ(Attribute(next, "totalpages"), "2");
    EXPECT_EQ(Attribute(next, "sheetname"), sheet.substr(0, 258));
}

TEST_F(WebDocTest, PageNumbersOutOfTurnAreRefusedAndACancelSendsNothing)
{
    const auto doc = NewDoc();
    const std::string page = WriteTiff("p.tif", Drawing(300, 200), 200);
    // A closing call with no page 1 since the last one has no document to close.
    EXPECT_EQ(Page(*doc, page, 0), NETPUB_E_BAD_PARAM);
    EXPECT_EQ(Page(*doc, "", 1), NETPUB_E_INVALID_DOCUMENT);

    windows.choices = {{}, {.cancel = true}};
    EXPECT_EQ(Page(*doc, page, 1), S_OK);
    EXPECT_EQ(Page(*doc, page, 2), S_OK);
    EXPECT_EQ(Page(*doc, page, 2), S_OK) << "a repeated number is within one";
    EXPECT_EQ(Page(*doc, page, 4), NETPUB_E_BAD_PARAM);
    Variant total;
    ASSERT_EQ(doc->MetaGet(Variant("totalpages"), &total), S_OK);
    EXPECT_EQ(total, Variant(std::int32_t{3}));
    EXPECT_EQ(Page(*doc, page, -1), NETPUB_S_CANCELWIZARD);
    EXPECT_EQ(Page(*doc, page, 0), NETPUB_E_BAD_PARAM) << "the abandoned document is closed";

    // A cancelled navigation makes the rest of the document a no-op.
    EXPECT_EQ(Page(*doc, page, 1), NETPUB_E_ABORTWIZARD);
    EXPECT_EQ(Page(*doc, page, 2), S_OK);
    EXPECT_EQ(Page(*doc, page, 0), S_OK);
    EXPECT_EQ(Page(*doc, page, 0), NETPUB_E_BAD_PARAM);
    EXPECT_EQ(SfdIds(), std::vector<std::string>{});
    EXPECT_EQ(windows.boxes, std::vector<std::string>{});
    EXPECT_EQ(TempPdfs(), std::vector<std::string>{});
}

TEST_F(WebDocTest, ACancelledCompositionSendsNothingAndLeavesNoFile)
{
    const auto doc = NewDoc();
    windows.choices = {{}};
    windows.cancelComposition = true;
    const std::string page = WriteTiff("p.tif", Drawing(300, 200), 200);
    ASSERT_EQ(Page(*doc, page, 1), S_OK);
    EXPECT_EQ(Page(*doc, page, 0), NETPUB_S_CANCELWIZARD);
    EXPECT_EQ(SfdIds(), std::vector<std::string>{});
    EXPECT_EQ(TempPdfs(), std::vector<std::string>{});

    // So does a cancel in the upload.
    windows.cancelComposition = false;
    windows.cancelUpload = true;
    windows.choices = {{}};
    ASSERT_EQ(Page(*doc, page, 1), S_OK);
    EXPECT_EQ(Page(*doc, page, 0), NETPUB_S_CANCELWIZARD);
    EXPECT_EQ(SfdIds(), std::vector<std::string>{});
    EXPECT_EQ(TempPdfs(), std::vector<std::string>{});
    EXPECT_EQ(windows.boxes, std::vector<std::string>{});

    // A page image that is none fails the composition.
    windows.cancelUpload = false;
    windows.choices = {{}};
    const std::string broken = ::test::WriteScratch("broken.tif", "II*\0garbage").string();
    ASSERT_EQ(Page(*doc, broken, 1), S_OK);
    EXPECT_EQ(Page(*doc, broken, 0), platform::E_FAIL);
    EXPECT_EQ(SfdIds(), std::vector<std::string>{});
    EXPECT_EQ(TempPdfs(), std::vector<std::string>{});
}

class PdfRoadTest : public WebDocTest {
protected:
    /// A PDF of two pages from the composer, under the name given.
    std::string MakePdf(const std::string& name)
    {
        const auto doc = NewDoc();
        windows.choices.push_back({});
        const std::string page = WriteTiff("a.tif", Drawing(800, 400), 400);
        EXPECT_EQ(Page(*doc, page, 1), S_OK);
        EXPECT_EQ(Page(*doc, page, 2), S_OK);
        EXPECT_EQ(Page(*doc, page, 0), S_OK);
        const std::string id = SfdIds().at(0);
        const std::string path = ::test::Scratch(name).string();
        ::test::Shell(fmt::format("cp service/sfd/{} '{}'", id, path));
        ::test::WriteScratch("service/store.json", Store);
        windows.boxes.clear();
        windows.navigations = 0;
        return path;
    }
};

TEST_F(PdfRoadTest, SendsAFileOnceNavigatedAndReplacesOnlyWhenTheUserAgrees)
{
    const std::string plans = MakePdf("Plans & Specs.pdf");
    const std::string other = MakePdf("other.pdf");
    const auto doc = NewDoc();
    windows.navigations = 0;
    windows.choices = {{.republish = "OLD"}};
    ASSERT_EQ(doc->SendPdfDoc(Variant(plans)), S_OK);
    ASSERT_EQ(SfdIds().size(), 1u);
    const std::string id = SfdIds()[0];
    EXPECT_EQ(::test::TryShell("xmllint --noout service/sfd/" + id + ".xml").exitCode, 0);
    EXPECT_EQ(Attribute(id, "filename"), "Plans & Specs.pdf");
    EXPECT_EQ(Attribute(id, "totalpages"), "2");
    EXPECT_EQ(Attribute(id, "PixelWidth"), "800");
    EXPECT_EQ(Attribute(id, "MediaHorzDPI"), "200");
    EXPECT_EQ(Attribute(id, "guid"), "OLD") << "the first upload republishes";

    // Later files keep the navigation, and are new documents.
    ASSERT_EQ(doc->SendPdfDoc(Variant(other)), S_OK);
    EXPECT_EQ(windows.navigations, 1);
    const auto ids = SfdIds();
    ASSERT_EQ(ids.size(), 2u);
    const std::string otherId = ids[0] == id ? ids[1] : ids[0];
    EXPECT_EQ(::test::Slurp(::test::Scratch("service/sfd/" + otherId + ".xml")).find(" guid="),
              std::string::npos);

    // The same name again: No and Cancel send nothing, Yes replaces it.
    windows.boxes.clear();
    windows.answers = {7, 2, 6};
    EXPECT_EQ(doc->SendPdfDoc(Variant(plans)), NETPUB_S_CANCELWIZARD);
    EXPECT_EQ(doc->SendPdfDoc(Variant(plans)), NETPUB_S_CANCELWIZARD);
    EXPECT_EQ(Sfd(id, "d['uploads']"), "1\n");
    EXPECT_EQ(doc->SendPdfDoc(Variant(plans)), S_OK);
    EXPECT_EQ(Sfd(id, "d['uploads']"), "2\n");
    const std::string replace = Text(netpubtext::ReplaceSpecification).text;
    EXPECT_EQ(windows.boxes, (std::vector<std::string>{replace, replace, replace,
                                                       Text(netpubtext::PublishSucceeded).text}));

    // A document of pages after them has the sizes that the caller put, not those of a PDF.
    ASSERT_EQ(doc->MetaStrPut("PixelHeight", Variant(std::int32_t{55})), S_OK);
    windows.choices = {{}};
    const std::string page = WriteTiff("b.tif", Drawing(300, 200), 200);
    ASSERT_EQ(Page(*doc, page, 1), S_OK);
    ASSERT_EQ(Page(*doc, page, 0), S_OK);
    const auto all = SfdIds();
    ASSERT_EQ(all.size(), 3u);
    const auto pageDocument = std::ranges::find_if(
        all, [&](const std::string& each) { return each != id && each != otherId; });
    EXPECT_EQ(Attribute(*pageDocument, "PixelWidth"), "0");
    EXPECT_EQ(Attribute(*pageDocument, "MediaHorzDPI"), "0");
    EXPECT_EQ(Attribute(*pageDocument, "PixelHeight"), "55");
}

TEST_F(PdfRoadTest, PathsAsOtherProgramsWriteThemReachTheFiles)
{
    // A page image and a PDF named with a drive letter, backslashes and another letter case.
    const std::string folder = platform::DriveFolder('C') + "/juv/in";
    platform::CreateFolders(folder);
    ::test::Shell(fmt::format("cp '{}' '{}/page.tif'",
                              WriteTiff("page.tif", Drawing(800, 400), 400), folder));
    const auto doc = NewDoc();
    windows.choices = {{}, {}};
    ASSERT_EQ(Page(*doc, "C:\\JUV\\IN\\PAGE.TIF", 1), S_OK);
    ASSERT_EQ(Page(*doc, "C:\\JUV\\IN\\PAGE.TIF", 0), S_OK);
    ASSERT_EQ(SfdIds().size(), 1u);
    ::test::Shell(fmt::format("cp service/sfd/{} '{}/plans.pdf'", SfdIds()[0], folder));

    ASSERT_EQ(doc->SendPdfDoc(Variant("C:\\JUV\\IN\\PLANS.PDF")), S_OK);
    const auto ids = SfdIds();
    ASSERT_EQ(ids.size(), 2u);
    const std::string id = Attribute(ids[0], "filename") == "PLANS.PDF" ? ids[0] : ids[1];
    EXPECT_EQ(Attribute(id, "filename"), "PLANS.PDF") << "the name after the last backslash";
    EXPECT_EQ(Attribute(id, "totalpages"), "1");
    EXPECT_EQ(Attribute(id, "PixelWidth"), "800");
}

TEST_F(PdfRoadTest, AnUnreadableFileOrAFailedListingSendsNothing)
{
    const std::string plans = MakePdf("plans.pdf");
    const auto doc = NewDoc();
    test::RecordingPresenter errors;
    const std::string broken = ::test::WriteScratch("broken.pdf", "%PDF-1.4 nothing").string();
    EXPECT_EQ(doc->SendPdfDoc(Variant(broken)), NETPUB_E_INVALID_DOCUMENT);
    EXPECT_EQ(doc->SendPdfDoc(Variant(std::string(300, 'a') + ".pdf")), NETPUB_E_INVALID_DOCUMENT);
    EXPECT_EQ(doc->SendPdfDoc(Variant(std::int32_t{5})), NETPUB_E_INVALID_DOCUMENT);
    EXPECT_EQ(windows.navigations, 0);

    windows.choices = {{.cancel = true}, {}};
    EXPECT_EQ(doc->SendPdfDoc(Variant(plans)), NETPUB_S_CANCELWIZARD) << "a cancelled navigation";
    service.Fault(R"({"refuse": {"listing": "I1"}})");
    EXPECT_TRUE(platform::Failed(doc->SendPdfDoc(Variant(plans))));
    EXPECT_EQ(SfdIds(), std::vector<std::string>{});
    EXPECT_EQ(windows.boxes, std::vector<std::string>{});
}

TEST(WebDocMeta, NamesAreCaseBlindAndSomeAreWriteOnly)
{
    const auto doc = platform::MakeObject<KzwWebDoc>();
    Variant value(std::int32_t{9});
    EXPECT_EQ(doc->MetaStrPut("horzdpi", Variant(std::int32_t{300})), S_OK);
    EXPECT_EQ(doc->MetaStrGet("HORZDPI", &value), platform::S_FALSE);
    EXPECT_EQ(value, Variant());
    EXPECT_EQ(doc->MetaStrGet("unknown", &value), platform::S_FALSE);
    EXPECT_EQ(doc->MetaPut(Variant("Author"), Variant("Bert")), S_OK);
    EXPECT_EQ(doc->MetaGet(Variant("AUTHOR"), &value), S_OK);
    EXPECT_EQ(value, Variant("Bert"));
    EXPECT_EQ(doc->MetaStrPut("CreationAppMajor", Variant("not a number")), S_OK);
    EXPECT_EQ(doc->MetaStrPut("CreationAppVerMajor", Variant("7")), S_OK);
    EXPECT_EQ(doc->MetaStrGet("creationappmajor", &value), S_OK);
    EXPECT_EQ(value, Variant(std::int32_t{7}));
    EXPECT_EQ(doc->MetaStrGet("CreationApp", &value), S_OK);
    EXPECT_EQ(value, Variant(std::int32_t{1}));
}

} // namespace
} // namespace netpublish
