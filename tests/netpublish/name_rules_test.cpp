#include "netpublish/name_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace netpublish {
namespace {

TEST(CheckServiceName, LengthComesFirstAndCountsCharacters)
{
    EXPECT_EQ(CheckServiceName(namekind::SheetName, std::string(25, 'a')), NameCheck{});
    EXPECT_EQ(CheckServiceName(namekind::SheetName, std::string(26, '#')),
              (NameCheck{.code = NAME_E_TOOLONG, .limit = 25}));
    // One character each on the service's side, however many bytes here.
    EXPECT_EQ(CheckServiceName(namekind::Length16,
                               "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
                               "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"),
              NameCheck{});
    EXPECT_EQ(CheckServiceName(7, "a").code, NAME_E_TOOLONG);
    EXPECT_EQ(CheckServiceName(7, ""), NameCheck{});
}

TEST(CheckServiceName, CharactersAndPointsOnlyForTheFirstThreeKinds)
{
    struct Case {
        std::string name;
        NameCheck checked; ///< for kinds 0 to 2; kinds 3 to 5 accept all of these
    };
    const Case cases[] = {
        {"Plan 2 (east)", {}},
        {"", {}},
        {"Plan#2", {NAME_E_CHARACTER, "#"}},
        {"a=b[c", {NAME_E_CHARACTER, "="}},
        {"tab\there", {NAME_E_CHARACTER, "\t"}},
        {"caf\u00e9", {NAME_E_CHARACTER, "\u00e9"}},
        {".plan", {NAME_E_POINT, "."}},
        {"plan.", {NAME_E_POINT, "."}},
        {"plan.dwg", {}},
        {".a#", {NAME_E_CHARACTER, "#"}}, // characters before points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int kind : {namekind::Discipline, namekind::LongName, namekind::SheetName})
            EXPECT_EQ(CheckServiceName(kind, c.name), c.checked);
        for (const int kind : {namekind::Length45, namekind::Length32, namekind::Length16})
            EXPECT_EQ(CheckServiceName(kind, c.name), NameCheck{});
    }
}

TEST(CheckServiceText, RefusesFewerCharacters)
{
    EXPECT_EQ(CheckServiceText("caf\u00e9 #1 @ 50% [a]\t"), NameCheck{});
    EXPECT_EQ(CheckServiceText("a<b"), (NameCheck{NAME_E_CHARACTER, "<"}));
    EXPECT_EQ(CheckServiceText("x: y"), (NameCheck{NAME_E_CHARACTER, ":"}));
    EXPECT_EQ(CheckServiceText("end."), (NameCheck{NAME_E_POINT, "."}));
    EXPECT_EQ(CheckServiceText(std::string(5000, 'a')), NameCheck{});
}

TEST(CleanFileName, ReplacesOnlyInTheFileNameAndExtension)
{
    EXPECT_EQ(CleanFileName(R"(C:\tmp\a:b?c.rzm)"), R"(C:\tmp\aXbXc.rzm)");
    EXPECT_EQ(CleanFileName(R"(C:\t#p\a&b.r*m)"), R"(C:\t#p\aXb.rXm)");
    // Local folders are split at slashes too, so that they never reach the service as a name.
    EXPECT_EQ(CleanFileName("/tmp/we:ird/Plan #2 caf\u00e9.rzm"), "/tmp/we:ird/Plan X2 cafX.rzm");
    EXPECT_EQ(CleanFileName("C:a|b"), "C:aXb");
    EXPECT_EQ(CleanFileName("plain.rzm"), "plain.rzm");
}

} // namespace
} // namespace netpublish
