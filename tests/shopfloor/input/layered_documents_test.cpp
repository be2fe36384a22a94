#include "bench.h"

#include "rzm/container/rzm_document.h"
#include "rzm/library/make_document.h"
#include "rzm/library/mini_documents.h"
#include "rzm/library/overlays.h"

namespace shopfloor {
namespace {

class LayeredDocuments : public InputTest {
protected:
    /// A container of a small scan, turned a quarter and placed, with one stamp.
    std::string MakeDocument(const std::string& name)
    {
        test::Shell("convert -size 1200x800 pattern:checkerboard -monochrome -compress group4 "
                    "scan.tif");
        test::Shell("convert -size 300x200 xc:white -fill black -draw 'rectangle 10,10 290,190' "
                    "-monochrome -compress group4 stamp.tif");
        const std::string file = test::Scratch(name).string();
        EXPECT_TRUE(rzm::MakeRZM(file, test::Scratch("scan.tif").string(), "", "", 90, false));
        EXPECT_TRUE(rzm::AddOverlayToRZM(
            file, "", {.file = test::Scratch("stamp.tif").string(), .name = "Approved"}));
        CRZM document(file.c_str(), "", 1);
        tagRZMDrawing* page = document.DrawingData(0);
        EXPECT_TRUE(page);
        page->PaperWidth = 4800;
        page->PaperHeight = 3600;
        page->XOffset = 120;
        page->Scale = 0.5;
        page->Rotation = 179.6;
        page->PenSetName = "thin.pen";
        page->Changed = true;
        EXPECT_EQ(document.Close(), 1);
        return file;
    }
};

TEST_F(LayeredDocuments, ADocumentTakesItsPageSettingsOnceAndPrintsAsThatPageWithItsStamps)
{
    const std::string file = MakeDocument("sheet.rzm");
    Image& document = Add("sheet.rzm", test::Slurp(file));
    ASSERT_EQ(document.FileFormat, FileFormat::Rzm);
    EXPECT_TRUE(document.AlignmentSet);
    EXPECT_EQ(document.PaperWidth, 4800);
    EXPECT_EQ(document.PaperHeight, 3600);
    EXPECT_EQ(document.XOffset, 120);
    EXPECT_EQ(document.Scale, 0.5);
    EXPECT_EQ(document.Rotation(), 180) << "turns are rounded to the degree";
    EXPECT_EQ(document.PenSetFileName, "thin.pen");

    // What the job changes afterwards is the document's, not the page record's.
    document.PaperWidth = 17'000;
    Image* shown = &document;
    const ConversionResult result = input.ConvertImage(shown);
    EXPECT_EQ(result.code, Converted);
    EXPECT_TRUE(result.ready);
    ASSERT_NE(shown, &document);
    EXPECT_EQ(shown, document.ContainerPage());
    EXPECT_EQ(shown->Container(), &document);
    EXPECT_TRUE(records::IsTiff(shown->FileFormat));
    EXPECT_EQ(shown->Width, 1200);
    EXPECT_EQ(shown->PaperWidth, 17'000);
    EXPECT_EQ(shown->Scale, 0.5);
    ASSERT_EQ(shown->Members().size(), 1u);
    EXPECT_EQ(shown->Members()[0]->MemberName, "Approved");
    EXPECT_EQ(shown->Members()[0]->PaperWidth, 17'000);
    EXPECT_THAT(boxes.Numbers(), IsEmpty());
}

TEST_F(LayeredDocuments, DocumentsWithoutADrawingAreNotDetected)
{
    const std::string full = MakeDocument("full.rzm");
    ASSERT_TRUE(rzm::MakeMiniRZM(full, "", test::Scratch("mini.rzm").string()));
    std::string damaged = test::Slurp(full);
    damaged.resize(damaged.size() / 2);

    for (const auto& [name, content] :
         {std::pair{"mini.rzm", test::Slurp(test::Scratch("mini.rzm"))},
          std::pair{"damaged.rzm", damaged}}) {
        SCOPED_TRACE(name);
        Image& document = Add(name, content);
        EXPECT_EQ(document.FileFormat, FileFormat::None);
        Image* shown = &document;
        EXPECT_EQ(input.ConvertImage(shown).code, NothingConverted);
        EXPECT_EQ(shown, &document);
        EXPECT_FALSE(document.ContainerPage());
    }
}

TEST_F(LayeredDocuments, SettingsTakenOnceAreNotTakenAgain)
{
    Image& document = Add("sheet.rzm", test::Slurp(MakeDocument("sheet.rzm")));
    ASSERT_EQ(document.Scale, 0.5);
    document.Scale = 2;
    document.PaperWidth = 9000;
    document.Close();
    input.DetectImageFile(document);
    input.OCXValidatePImage(document);
    EXPECT_EQ(document.FileFormat, FileFormat::Rzm);
    EXPECT_EQ(document.Scale, 2);
    EXPECT_EQ(document.PaperWidth, 9000);
}

} // namespace
} // namespace shopfloor
