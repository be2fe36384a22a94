#include "records/image.h"

#include <gtest/gtest.h>

namespace records {
namespace {

std::unique_ptr<Image> Named(std::string name)
{
    auto drawing = std::make_unique<Image>();
    drawing->FileName = std::move(name);
    return drawing;
}

Image Tree()
{
    Image drawing;
    for (const char* name : {"a", "b", "c"})
        drawing.AddMember(Named(name));
    drawing.SetContainerPage(Named("page"));
    return drawing;
}

std::string Walk(const Image& drawing)
{
    std::string names;
    for (const Image* next = drawing.NextImage(); next; next = next->NextImage())
        names += next->FileName;
    return names;
}

TEST(Image, RemovingAMemberLeavesTheOthersInOrder)
{
    Image drawing = Tree();
    const auto removed = drawing.RemoveMember(*drawing.Members()[1]);
    EXPECT_EQ(Walk(drawing), "ac");
    EXPECT_EQ(removed->Parent(), nullptr);
    EXPECT_EQ(removed->NextImage(), nullptr);
    EXPECT_EQ(drawing.RemoveMember(*removed), nullptr);
}

TEST(Image, ACopyOrMoveLinksItsMembersAndPageToItself)
{
    const Image original = Tree();
    Image copy = original;
    copy.Members()[0]->FileName = "x";
    EXPECT_EQ(Walk(original), "abc");

    const Image moved = std::move(copy);
    EXPECT_EQ(Walk(moved), "xbc");
    EXPECT_EQ(moved.Members()[2]->Parent(), &moved);
    EXPECT_EQ(moved.PageLink()->PageLink(), &moved);
    EXPECT_EQ(Walk(moved.CopyAlone()), "");
}

TEST(Image, AssignmentKeepsTheTargetInItsPlaceEvenFromItsOwnMember)
{
    Image drawing = Tree();
    Image& middle = *drawing.Members()[1];
    middle = std::move(middle.AddMember(Named("z")));
    EXPECT_EQ(Walk(drawing), "azc");
    EXPECT_EQ(middle.Parent(), &drawing);
}

TEST(Image, OpenStateLivesUntilTheLastCopyIsClosed)
{
    Image drawing;
    auto decoder = std::make_shared<std::string>("decoder");
    const std::weak_ptr watch = decoder;
    drawing.DecoderState.Set(std::move(decoder));
    EXPECT_EQ(drawing.DecoderState.Get<int>(), nullptr);

    Image copy = drawing;
    drawing.Close();
    EXPECT_FALSE(drawing.DecoderState);
    EXPECT_EQ(*copy.DecoderState.Get<std::string>(), "decoder");
    copy.Close();
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace records
