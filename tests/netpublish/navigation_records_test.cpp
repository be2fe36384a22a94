#include "netpublish/navigation_records.h"

#include <gtest/gtest.h>

namespace netpublish {
namespace {

TEST(PublishContext, ClearingEmptiesTheChoiceButNotTheServiceValues)
{
    PublishContext context{.republish = true,
                           .printSequence = 150000,
                           .sequenceBefore = 100000,
                           .sequenceAfter = 200000,
                           .sequenceBase = 10000,
                           .containerChosen = true,
                           .sheet = "A-101",
                           .revision = "B",
                           .containerGuid = platform::Variant("I1")};
    context.Clear();
    EXPECT_FALSE(context.republish);
    EXPECT_EQ(context.printSequence, 0u);
    EXPECT_EQ(context.sequenceBase, 0u);
    EXPECT_FALSE(context.containerChosen);
    EXPECT_FALSE(context.document);
    EXPECT_EQ(context.sheet, "");
    EXPECT_EQ(context.revision, "");
    EXPECT_EQ(context.containerGuid, platform::Variant("I1"));
}

TEST(RotationCode, TakesTheServicesDegreesAndTheCodesAlike)
{
    const std::pair<double, std::int32_t> cases[] = {
        {0, 0}, {1, 1}, {90, 1}, {2, 2}, {180, 2}, {3, 3}, {270, 3}, {45, 0}, {360, 0}, {-90, 0},
    };
    for (const auto& [rotation, code] : cases)
        EXPECT_EQ(RotationCode(rotation), code) << rotation;
}

} // namespace
} // namespace netpublish
