#include "rzm/library/document_names.h"

#include <gtest/gtest.h>

namespace rzm {
namespace {

const platform::SystemTime July4{2003, 7, 5, 4, 15, 30, 5, 120};

TEST(DocumentNames, CarryTheirTimeAndACleanedText)
{
    EXPECT_EQ(GenerateRZMFileName("", July4, 260), "(2003.7.4.15.30.5.120).RZM");
    EXPECT_EQ(GenerateRZMFileName(".plan A/B", July4, 260), "xplan AxB (2003.7.4.15.30.5.120).RZM");
    EXPECT_EQ(GenerateRZMFileName("caf\xc3\xa9=[x]", July4, 260),
              "cafxxxxxx (2003.7.4.15.30.5.120).RZM");
    EXPECT_EQ(GenerateRZMFileName("a.b", July4, 260), "a.b (2003.7.4.15.30.5.120).RZM");

    const std::size_t exact = 3 + TimePart(July4).size() + 2;
    EXPECT_TRUE(GenerateRZMFileName("A-1", July4, exact));
    EXPECT_FALSE(GenerateRZMFileName("A-1", July4, exact - 1));
    EXPECT_FALSE(GenerateRZMFileName("", July4, TimePart(July4).size()));
}

TEST(DocumentNames, GiveBackTheTimeOfAName)
{
    EXPECT_EQ(TimeOfName("C:\\Jobs\\(old) A-1 (2003.7.4.15.30.5.120).RZM")->milliseconds, 120);
    const auto time = TimeOfName("/jobs/A-1 (2003.7.4.15.30.5.120).RZM");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->year, 2003);
    EXPECT_EQ(time->second, 5);
    EXPECT_FALSE(TimeOfName("/jobs/A-1.RZM"));
    EXPECT_FALSE(TimeOfName("/jobs/A-1 (2003.7.4).RZM"));
}

TEST(DocumentNames, StripOnlyShortExtensions)
{
    const auto stripped = [](std::string name) {
        StripShortExtension(name);
        return name;
    };
    EXPECT_EQ(stripped("C:\\out\\sheet.plt"), "C:\\out\\sheet");
    EXPECT_EQ(stripped("C:\\out\\sheet.tiff"), "C:\\out\\sheet.tiff");
    EXPECT_EQ(stripped("C:\\out.d\\sheet"), "C:\\out.d\\sheet");
    EXPECT_EQ(stripped("sheet."), "sheet");
}

} // namespace
} // namespace rzm
