#include "shopfloor/render/readouts.h"

#include "platform/text.h"

#include <gmock/gmock.h>

namespace shopfloor::render {
namespace {

TEST(Readouts, TheStatusLinesFiguresTakeTheOperatorsDecimalSeparator)
{
    records::StoredImage drawing;
    drawing.PaperHorzDPI = drawing.PaperVertDPI = 400;
    drawing.Units = records::Units::Inches;
    const QSize a3(6614, 4677);
    struct Case {
        const char* separator;
        std::string pair, length, smallZoom;
    };
    for (const Case& expected :
         {Case{".", "16.5x11.7", "16.54 in", "6.0%"}, Case{",", "16,5x11,7", "16,54 in", "6,0%"}}) {
        SCOPED_TRACE(expected.separator);
        static const char* separator = nullptr;
        separator = expected.separator;
        platform::SetDecimalSeparatorSource([] { return std::string(separator); });
        const std::string pair = PairText(a3, drawing), length = LengthText(6614, drawing),
                          zoom = ZoomText(0.1), smallZoom = ZoomText(0.06);
        platform::SetDecimalSeparatorSource(nullptr);
        EXPECT_EQ(pair, expected.pair);
        EXPECT_EQ(length, expected.length);
        EXPECT_EQ(zoom, "10%");
        EXPECT_EQ(smallZoom, expected.smallZoom);
    }
}

} // namespace
} // namespace shopfloor::render
