#include "imaging/imagekit/imagekit.h"
#include "support/folders.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using records::FileFormat;
using testing::ElementsAre;

class ImageKit : public testing::Test {
protected:
    ~ImageKit() override { std::ranges::for_each(records_, Image_Destroy); }

    ImageHandle Own(ImageHandle record) { return records_.emplace_back(record); }
    ImageHandle New() { return Own(Image_Create(nullptr, 0)); }

    /// Also checks the links that lead back.
    static std::vector<ImageHandle> ChildrenOf(ImageHandle top)
    {
        std::vector<ImageHandle> children;
        for (auto child = Image_GetNextChild(top); child; child = Image_GetNextChild(child)) {
            EXPECT_EQ(Image_GetParent(child), top);
            EXPECT_EQ(Image_GetPreviousChild(child), children.empty() ? nullptr : children.back());
            children.push_back(child);
        }
        return children;
    }

private:
    std::vector<ImageHandle> records_;

protected:
    const ImageHandle image = New();
};

TEST_F(ImageKit, NoTwoRowsOfTheTableShareAField)
{
    Image_SetFileFormat(image, FileFormat::Dwf);
    Image_SetNumPages(image, 2);
    Image_DWG_SetNumLayouts(image, 2);
    Image_DWG_SetNumViews(image, 2);
    Image_SetProcessState(image, 0);

    std::vector<std::function<void()>> checks;
    const auto value = [&]<class T>(const char* name, auto get, auto set, T, auto... index) {
        const auto unique = static_cast<T>(1000 + checks.size());
        EXPECT_FALSE(set(nullptr, index..., unique)) << name;
        EXPECT_TRUE(set(image, index..., unique)) << name;
        if (name != std::string_view("Image_GetProcessState"))
            checks.push_back([=, this] { EXPECT_EQ(get(image, index...), unique) << name; });
    };
    const auto text = [&](const char* name, auto get, auto set, auto... index) {
        const std::u16string unique = {u'é', char16_t(0x4E00 + checks.size())};
        EXPECT_EQ(*get(nullptr, index...), 0) << name;
        EXPECT_TRUE(set(image, index..., unique.c_str())) << name;
        checks.push_back([=, this] { EXPECT_EQ(get(image, index...), unique) << name; });
    };
#define IMAGEKIT_VALUE(Get, Set, Type, ...) value(#Get, Get, Set, Type{});
#define IMAGEKIT_ENTRY_VALUE(Get, Set, Type, ...) value(#Get, Get, Set, Type{}, 1u);
#define IMAGEKIT_TEXT(Get, Set, ...) text(#Get, Get##W, Set##W);
#define IMAGEKIT_ENTRY_TEXT(Get, Set, ...) text(#Get, Get##W, Set##W, 1u);
#define IMAGEKIT_FILE IMAGEKIT_TEXT
#define IMAGEKIT_DEFAULT(...)
#define IMAGEKIT_GETTER(...)
#define IMAGEKIT_TEXT_GETTER(...)
#include "imaging/imagekit/properties.def"
    for (const auto& check : checks)
        check();
}

TEST_F(ImageKit, NamingTheSourceResetsToTheDefaultsAndProbesTheFile)
{
    const std::string path = test::WriteScratch("a.plt", "%PDF-1.4\n");
    const int width = Image_GetDefaultPaperWidth();
    EXPECT_EQ(Image_SetDefaultPaperWidth(5000), 5000);
    EXPECT_EQ(Image_GetPaperWidth(image), 14'400);
    Image_SetPenSetA(image, "THIN");

    EXPECT_TRUE(Image_SetFileNameA(image, path.c_str()));
    EXPECT_EQ(Image_GetPaperWidth(image), 5000);
    Image_SetDefaultPaperWidth(width);
    EXPECT_STREQ(Image_GetPenSetA(image), "");

    EXPECT_TRUE(Image_SetFileNameW(image, Image_GetFileNameW(image)));
    EXPECT_FALSE(Image_SetFileNameA(image, std::string(260, 'x').c_str()));
    EXPECT_EQ(Image_GetFileNameA(image), path);
    EXPECT_EQ(Image_GetFileSize(image), 9u);
    EXPECT_EQ(Image_GetFileFormat(image), FileFormat::Pdf);
    EXPECT_NE(Image_GetLastModifiedFileTime(image), 0u);

    const std::string later = test::Scratch("later");
    EXPECT_FALSE(Image_SetFileNameA(image, later.c_str()));
    EXPECT_EQ(Image_GetFileNameA(image), later);
    EXPECT_EQ(Image_GetFileFormat(image), FileFormat::None);
    EXPECT_TRUE(Image_SetProcessedFileNameA(image, later.c_str()));
    EXPECT_EQ(Image_GetProcessedFileSize(image), 0u);
    test::WriteScratch("later", "abc");
    EXPECT_EQ(Image_GetProcessedFileSize(image), 3u);
}

TEST_F(ImageKit, ChildrenAreLinkedUnlinkedAndCopied)
{
    const ImageHandle a = New(), b = New(), c = New(), d = New(), stranger = New();
    Image_AddChild(image, b);
    Image_AddChild(image, d);
    Image_InsertChildBefore(image, a, nullptr);
    Image_InsertChildBefore(image, c, d);
    EXPECT_THAT(ChildrenOf(image), ElementsAre(a, b, c, d));
    Image_SetParent(stranger, image);
    EXPECT_FALSE(Image_RemoveChild(stranger));
    EXPECT_TRUE(Image_RemoveChild(a) && Image_RemoveChild(c));
    EXPECT_FALSE(Image_RemoveChild(a));

    for (const ImageHandle record : {image, d}) {
        Image_SetProcessedFileNameA(record, "done");
        Image_SetProcessState(record, 3);
    }
    const ImageHandle copy = Own(Image_Create(image, 1));
    const auto copies = ChildrenOf(copy);
    ASSERT_EQ(copies.size(), 2u);
    Own(copies[0]);
    EXPECT_STREQ(Image_GetProcessedFileNameA(Own(copies[1])), "done");
    EXPECT_STREQ(Image_GetProcessedFileNameA(copy), "");
    EXPECT_EQ(Image_GetProcessState(copy), 0);
    EXPECT_THAT(ChildrenOf(image), ElementsAre(b, d));

    const ImageHandle single = Own(Image_Create(b, 1));
    EXPECT_FALSE(Image_GetParent(single) || Image_GetNextChild(single));
}

TEST_F(ImageKit, AChangeLowersTheStateByWhatItSpoils)
{
    using H = ImageHandle;
    const auto cad = FileFormat::DwgR14, plot = FileFormat::Hpgl2, label = FileFormat::Label;
    const struct {
        FileFormat topFormat, childFormat;
        int (*edit)(H top, H child);
        int top, child;
    } cases[] = {
        {plot, plot, [](H top, H) { return Image_SetClipTop(top, 0); }, 3, 3},
        {plot, plot, [](H top, H) { return Image_SetClipTop(top, 1); }, 2, 2},
        {plot, plot, [](H, H child) { return Image_SetClipTop(child, 1); }, 0, 0},
        {plot, plot, [](H top, H) { return Image_SetIsEnabled(top, 0); }, 0, 0},
        {plot, plot, [](H, H child) { return Image_SetPaperUnits(child, 1); }, 3, 3},
        {plot, plot, [](H top, H) { return Image_SetPaperWidth(top, 1); }, 2, 2},
        {plot, plot, [](H, H child) { return Image_SetPaperWidth(child, 1); }, 0, 3},
        {cad, plot, [](H top, H) { return Image_SetPaperWidth(top, 1); }, 0, 3},
        {cad, plot, [](H top, H) { return Image_SetDrawingUnits(top, 0); }, 0, 0},
        {FileFormat::Dwg2004, plot, [](H top, H) { return Image_SetDrawingUnits(top, 1); }, 3, 3},
        {plot, plot, [](H top, H) { return Image_SetPenSetA(top, "thin"); }, 3, 3},
        {plot, plot, [](H top, H) { return Image_SetPenSetA(top, nullptr); }, 2, 2},
        {plot, plot, [](H top, H) { return Image_RZM_SetSheetNameA(top, "a1"); }, 2, 3},
        {plot, label, [](H top, H) { return Image_RZM_SetSheetNameA(top, "a1"); }, 0, 0},
        {plot, plot, [](H top, H) { return Image_Calcomp_SetEOMByte(top, 0x100); }, 3, 3},
        {plot, plot, [](H top, H) { return Image_SetPageNumber(top, 0); }, 0, 3},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        const H top = New(), child = New();
        Image_AddChild(top, child);
        Image_SetFileFormat(top, test.topFormat);
        Image_SetFileFormat(child, test.childFormat);
        Image_DWG_SetScale(top, 1);
        Image_SetPenSetA(top, "THIN");
        Image_RZM_SetSheetNameA(top, "A1");
        Image_SetProcessState(top, 3);
        Image_SetProcessState(child, 3);
        EXPECT_EQ(test.edit(top, child), 1);
        EXPECT_EQ(Image_GetProcessState(top), test.top);
        EXPECT_EQ(Image_GetProcessState(child), test.child);
    }
}

TEST_F(ImageKit, BadValuesAreRefused)
{
    EXPECT_TRUE(Image_SetPaperRotation(image, 270));
    EXPECT_FALSE(Image_SetPaperRotation(image, 45) || Image_SetPaperRotation(image, -90));
    EXPECT_EQ(Image_GetPaperRotation(image), 270u);

    EXPECT_TRUE(Image_RZM_SetSheetNameW(image, std::u16string(25, u'é').c_str()));
    EXPECT_FALSE(Image_RZM_SetSheetNameA(image, std::string(26, 'x').c_str()));
    EXPECT_FALSE(Image_RZM_SetSheetNameW(image, u"\xD800"));
    EXPECT_TRUE(std::string_view(Image_RZM_GetSheetNameA(image)).starts_with("éé"));
    EXPECT_FALSE(Image_DWG_SetLayoutA(image, nullptr));

    EXPECT_FALSE(Image_SetPageDrawingWidth(image, 0, 1));
    EXPECT_FALSE(Image_SetNumPages(image, 0xFFFFFFFF) || Image_DWG_SetNumViews(image, 0xFFFFFFFF));
    EXPECT_TRUE(Image_SetPageNumber(image, 7));
    EXPECT_TRUE(Image_SetNumPages(image, 3));
    EXPECT_FALSE(Image_SetPageNumber(image, 3) || Image_DWF_SetPageRotation(image, 0, 90));
}

TEST_F(ImageKit, SelectingAPageOrALayoutTakesItsSettings)
{
    Image_SetNumPages(image, 3);
    Image_SetPageDrawingWidth(image, 2, 500);
    Image_SetPageNumber(image, 2);
    EXPECT_EQ(Image_GetDrawingWidth(image), 500);

    Image_DWG_SetNumLayouts(image, 2);
    Image_DWG_SetLayoutNameA(image, 1, "Sheet");
    Image_DWG_SetLayoutPaperHeight(image, 1, 77);
    Image_DWG_SetLayoutUnits(image, 1, 2);
    Image_DWG_SetLayoutScaleDenominator(image, 1, 50);
    const char* const name = Image_DWG_GetLayoutNameA(image, 1);
    Image_DWG_SetNumLayouts(image, 100);
    EXPECT_EQ(Image_DWG_GetLayoutNameA(image, 1), name);

    EXPECT_EQ(Image_DWG_GetLayoutNumA(image, "Model"), imagekit::NoLayout);
    EXPECT_FALSE(Image_DWG_ReadFromLayoutListByNameA(image, "Model"));
    ASSERT_TRUE(Image_DWG_ReadFromLayoutListByNameW(image, u"SHEET"));
    EXPECT_STREQ(Image_DWG_GetLayoutA(image), "Sheet");
    EXPECT_EQ(Image_GetPaperWidth(image), 14'400);
    EXPECT_EQ(Image_GetPaperHeight(image), 77);
    EXPECT_EQ(Image_GetDrawingUnits(image), 2);
    EXPECT_EQ(Image_DWG_GetScaleDenominator(image), 50);
}

TEST_F(ImageKit, TextsFollowTheirRules)
{
    Image_SetPenSetA(image, "THIN");
    Image_SetPenSetA(image, "thin");
    EXPECT_STREQ(Image_GetPenSetA(image), "thin");
    Image_DWG_SetTitleA(image, "PLAN");
    Image_DWG_SetTitleA(image, "plan");
    EXPECT_STREQ(Image_DWG_GetTitleA(image), "PLAN");

    EXPECT_TRUE(Image_DWG_AddToXRefListA(image, "A.dwg"));
    EXPECT_TRUE(Image_DWG_AddToXRefListW(image, u"B.dwg  "));
    EXPECT_FALSE(Image_DWG_AddToXRefListA(image, "   "));
    EXPECT_STREQ(Image_DWG_GetXRefListA(image), "B.dwg\r\nA.dwg\r\n");
}

} // namespace
