#include "shopfloor/input/ui/typed_number.h"

#include <gtest/gtest.h>

namespace shopfloor {
namespace {

TEST(TypedNumber, ReadsTheNumberThatTheTextBeginsWith)
{
    const struct {
        std::string_view text;
        std::optional<int> value;
    } cases[] = {{"2032", 2032}, {"  400 dpi", 400},           {"\t-12", -12},
                 {"1.25", 1},    {"", std::nullopt},           {"dpi 400", std::nullopt},
                 {"+5", 5},      {"99999999999", std::nullopt}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(LeadingInteger(text), value) << text;
}

} // namespace
} // namespace shopfloor
