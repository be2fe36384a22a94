#include "rzm/pictures/paper_choice.h"

#include "imaging/vectorcode/juv_header.h"

#include <gtest/gtest.h>

namespace rzm {
namespace {

struct PaperCase {
    const char* what;
    int width;
    int height;
    bool metric;
    int paperWidth;
    int paperHeight;
};

class PaperChoice : public testing::TestWithParam<PaperCase> {};

TEST_P(PaperChoice, TakesTheNearestStandardSheet)
{
    const PaperCase& c = GetParam();
    records::Image drawing;
    drawing.Width = drawing.ExtentRight = c.width;
    drawing.Height = drawing.ExtentBottom = c.height;
    drawing.HorzDPI = drawing.VertDPI = 400;
    ChooseStandardPaperSize(drawing, c.metric);
    EXPECT_EQ(drawing.PaperWidth, c.paperWidth) << c.what;
    EXPECT_EQ(drawing.PaperHeight, c.paperHeight) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, PaperChoice,
    testing::Values(PaperCase{"24 x 36 portrait", 9600, 14400, false, 9600, 14400},
                    // 8.5 x 11 is 40 units too narrow (840); 9 x 12 costs 160 + 400.
                    PaperCase{"8.6 x 11", 3440, 4400, false, 3600, 4800},
                    PaperCase{"landscape A1", 13000, 9300, true, 13244, 9354},
                    PaperCase{"counted as 8 x 8 at least", 1000, 800, false, 4400, 3400},
                    // No sheet costs less than 2000; a long sheet on about 36 inches takes 36.
                    PaperCase{"60 x 35 inches", 24000, 14000, false, 24000, 14400}));

TEST(PaperChoice, VectorCodeIsMeasuredByTheExtentsOfItsHead)
{
    // The drawing's own size, 8.6 by 11 inches, counts only when the head's gives nothing.
    const struct {
        const char* what;
        std::int32_t minX, maxX, minY, maxY;
        bool centred;
        int paperWidth, paperHeight;
    } cases[] = {
        {"the head's size", 0, 9600, 0, 14400, false, 9600, 14400},
        // 24.5 by 36.5 inches is too large for 24 by 36 inches, and takes 26 by 38.
        {"a bottom margin is added to both sides", 0, 9600, 200, 14400, false, 10400, 15200},
        {"a larger one is not", 0, 9600, 401, 14400, false, 9600, 14400},
        {"far left of the origin", -1000, 8600, 0, 14400, true, 9600, 14400},
        {"far above the origin", 0, 9600, 4000, 18400, true, 9600, 14400},
        {"a width less than nothing", -1000, -2000, 0, 14400, true, 3600, 4800},
    };
    for (const auto& c : cases) {
        records::Image drawing;
        drawing.FileFormat = records::FileFormat::VectorCode;
        drawing.Width = 3440;
        drawing.Height = 4400;
        drawing.HorzDPI = drawing.VertDPI = 400;
        auto& head = drawing.DecoderState.Emplace<imaging::JuvHeader>();
        head.minX = c.minX;
        head.maxX = c.maxX;
        head.minY = c.minY;
        head.maxY = c.maxY;
        ChooseStandardPaperSize(drawing, false);
        EXPECT_EQ(std::pair(drawing.PaperWidth, drawing.PaperHeight),
                  std::pair(c.paperWidth, c.paperHeight))
            << c.what;
        EXPECT_EQ(drawing.Alignment == records::Alignment::Centre, c.centred) << c.what;
    }
}

TEST(PaperChoice, LeavesMembersAlone)
{
    records::Image drawing;
    records::Image& member = drawing.AddMember(std::make_unique<records::Image>());
    member.Width = member.Height = 4000;
    member.PaperWidth = 7;
    ChooseStandardPaperSize(member, false);
    EXPECT_EQ(member.PaperWidth, 7);
}

} // namespace
} // namespace rzm
