// A layered document from a drawing file, as WriteRzm makes it for a host that does each step
// itself: where it goes, and how the page lies on the paper.
#include "netpublish/errors.h"
#include "netpublish/info_objects.h"
#include "netpublish/publisher.h"

#include "graphics/pens/pen_document.h"
#include "imaging/vectorcode/encoder.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "rzm/container/rzm_document.h"
#include "support/folders.h"

#include <gtest/gtest.h>

namespace netpublish {
namespace {

constexpr int Inch = 400;

/// A drawing of the given size in inches.
std::string Drawing(const std::string& name, int width, int height)
{
    imaging::Encoder code(Inch, name, 0);
    code.IncludeInExtents(0, 0);
    code.IncludeInExtents(width * Inch, height * Inch);
    code.Polygon(std::vector<imaging::JuvVertex>{
        {{Inch, Inch}, true}, {{3 * Inch, Inch}}, {{Inch, 3 * Inch}}});
    const platform::Bytes bytes = code.Finish();
    return test::WriteScratch(name, std::string(bytes.begin(), bytes.end())).string();
}

Ptr<IKzwRZMInfo> Paper(double width, double height, const char* sheet = "S-1")
{
    const auto info = NewRzmInfo();
    EXPECT_EQ(info->put_PaperWidth(Variant(width)), platform::S_OK);
    EXPECT_EQ(info->put_PaperHeight(Variant(height)), platform::S_OK);
    EXPECT_EQ(info->put_OrigDrawingFilename(Variant(sheet)), platform::S_OK);
    return info;
}

double Rotation(const std::string& file)
{
    CRZM document(file.c_str(), "", 0);
    EXPECT_TRUE(document.m_bOpen) << file;
    return document.GetDrawingRotation(0);
}

TEST(WriteRzm, GeneratesANameInTheTemporaryFolderOrWritesWhereItIsTold)
{
    Publisher publisher;
    const std::string drawing = Drawing("flat.juv", 36, 24);
    Variant generated;
    ASSERT_EQ(publisher.WriteRzm(Variant(""), Variant(drawing),
                                 Variant(Paper(36, 24, "A:1/2").As<platform::IDispatch>()),
                                 &generated),
              platform::S_OK);
    const std::string name = *generated.GetIf<std::string>();
    EXPECT_EQ(platform::FolderOf(name), platform::TempFolder());
    // The sheet's characters that a file name may not hold are replaced.
    EXPECT_TRUE(platform::FileNameOf(name).starts_with("Ax1x2 (")) << name;
    EXPECT_TRUE(platform::FileExists(name));

    Variant given(test::Scratch("given.rzm").string());
    ASSERT_EQ(publisher.WriteRzm(Variant(""), Variant(drawing),
                                 Variant(Paper(36, 24).As<platform::IDispatch>()), &given),
              platform::S_OK);
    EXPECT_EQ(given, Variant(test::Scratch("given.rzm").string()));
    EXPECT_TRUE(platform::FileExists(test::Scratch("given.rzm").string()));
}

TEST(WriteRzm, TurnsADrawingThatLiesAcrossThePaperButNotOnSquarePaper)
{
    Publisher publisher;
    const std::string tall = Drawing("tall.juv", 24, 36);
    const auto write = [&](double width, double height, const std::string& target) {
        Variant name(test::Scratch(target).string());
        EXPECT_EQ(publisher.WriteRzm(Variant(""), Variant(tall),
                                     Variant(Paper(width, height).As<platform::IDispatch>()),
                                     &name),
                  platform::S_OK);
        return test::Scratch(target).string();
    };
    EXPECT_EQ(Rotation(write(44, 34, "landscape.rzm")), 90.0);
    EXPECT_EQ(Rotation(write(34, 44, "portrait.rzm")), 0.0);
    EXPECT_EQ(Rotation(write(40, 40, "square.rzm")), 0.0);
}

TEST(WriteRzm, RefusesWrongArgumentsAndAFileOfPrefsThatIsNotOne)
{
    Publisher publisher;
    const auto info = Variant(Paper(36, 24).As<platform::IDispatch>());
    Variant name;
    EXPECT_EQ(publisher.WriteRzm(Variant(1), Variant("a.juv"), info, &name),
              platform::E_INVALIDARG);
    EXPECT_EQ(publisher.WriteRzm(Variant(""), Variant("a.juv"), Variant("info"), &name),
              platform::DISP_E_BADVARTYPE);
    const std::string prefs = test::WriteScratch("prefs.ppf", "not plot preferences").string();
    EXPECT_EQ(publisher.WriteRzm(Variant(prefs), Variant(Drawing("p.juv", 36, 24)), info, &name),
              NETPUB_E_PLOTPREFSFILE);
    // A drawing that the library cannot read leaves no document behind.
    Variant target;
    EXPECT_EQ(publisher.WriteRzm(Variant(""), Variant(test::Scratch("missing.juv").string()), info,
                                 &target),
              NETPUB_E_RZM_ERROR);
    EXPECT_TRUE(platform::ListFolder(platform::TempFolder(), "*.RZM").empty());
}

TEST(PagePenSet, IsShippedInTheProgramFolderAsAPenSet)
{
    const std::string path = platform::JoinPath(platform::ProgramFolder(), PagePenSetName);
    graphics::CPenDoc pens(graphics::NewPenSet(false, records::PenMapping{}));
    EXPECT_TRUE(pens.OnOpenDocument(path)) << path;
}

} // namespace
} // namespace netpublish
