#include "rzm/pictures/image_tree.h"
#include "rzm/pictures/module_defaults.h"

#include <gtest/gtest.h>

namespace rzm {
namespace {

using records::Image;

TEST(ImageTree, ACopyOwnsNothingOfItsSourceAndNamesItsOwnParents)
{
    Image source;
    source.FileName = "sheet.tif";
    source.SetBuffer({1, 2, 3});
    source.DecoderState.Emplace<int>(7);
    Image& stamp = source.AddMember(std::make_unique<Image>());
    stamp.MemberName = "Stamp 0";
    stamp.DecoderState.Emplace<int>(8);
    stamp.AddMember(std::make_unique<Image>()).MemberName = "inner";

    auto copy = AllocImage();
    CopyImageTree(*copy, source);
    ASSERT_EQ(copy->Members().size(), 1U);
    const Image& copiedStamp = *copy->Members().front();
    EXPECT_EQ(copiedStamp.MemberName, "Stamp 0");
    EXPECT_EQ(copiedStamp.Parent(), copy.get());
    EXPECT_EQ(copiedStamp.Members().front()->Parent(), &copiedStamp);
    EXPECT_FALSE(copy->DecoderState) << "the copy opens its file again when it is used";
    EXPECT_FALSE(copiedStamp.DecoderState);

    Image::MemberList copiedMembers = copy->TakeMembers(); // released by their holder, here
    FreePImage(std::move(copy));
    EXPECT_EQ(*source.DecoderState.Get<int>(), 7) << "the source is untouched";
    EXPECT_EQ(*stamp.DecoderState.Get<int>(), 8);
    EXPECT_EQ(*source.Buffer, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(ImageTree, ReleasingADrawingLeavesItsMembersStandingAlone)
{
    auto drawing = AllocImage();
    Image* first = &drawing->AddMember(AllocImage());
    Image* second = &drawing->AddMember(AllocImage());
    EXPECT_EQ(drawing->NextImage(), first);

    FreePImage(std::move(drawing));
    EXPECT_EQ(first->Parent(), nullptr);
    EXPECT_EQ(second->Parent(), nullptr);
    for (Image* member : {first, second})
        FreePImage(std::unique_ptr<Image>(member)); // as their holder must
}

TEST(ModuleDefaults, TakeOnlyTheValuesThatTheirSettersAllow)
{
    ModuleDefaults defaults;
    for (const int height : {64, 101})
        defaults.SetThumbnailHeight(height);
    EXPECT_EQ(defaults.pictures.thumbnailHeight, 100);
    defaults.SetThumbnailHeight(65);
    EXPECT_EQ(defaults.pictures.thumbnailHeight, 65);
    defaults.SetPreviewHeight(300);
    defaults.SetPreviewHeight(600);
    EXPECT_EQ(defaults.pictures.previewHeight, 438);

    defaults.SetBorderRemoval(true);
    EXPECT_EQ(defaults.job.BorderRemoval, DefaultBorderSize);
    defaults.job.BorderRemoval = 30;
    defaults.SetBorderRemoval(true);
    EXPECT_EQ(defaults.job.BorderRemoval, 30);
    defaults.SetBorderRemoval(false);
    EXPECT_EQ(defaults.job.BorderRemoval, 0);
    EXPECT_EQ(defaults.job.PenSet, "C:\\Yzo\\Standard.Pen");
}

TEST(ModuleDefaults, TakingOverDocumentDefaultsKeepsRevisionAndAddresses)
{
    tagRZMDefaults mine;
    mine.revisionNumber = "C";
    mine.customer.name = "Harbour Works";
    tagRZMDefaults given;
    given.sheet = "A-101";
    given.revisionNumber = "Z";
    given.customer.name = "Other";
    given.drawingUnits = 2;
    mine.TakeOverFrom(given);
    EXPECT_EQ(mine.sheet, "A-101");
    EXPECT_EQ(mine.drawingUnits, 2);
    EXPECT_EQ(mine.revisionNumber, "C");
    EXPECT_EQ(mine.customer.name, "Harbour Works");
}

} // namespace
} // namespace rzm
