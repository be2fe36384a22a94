#include "server_fixture.h"

#include <cstring>

namespace prefhost {
namespace {

using Keys = ServerTest;
using testing::ElementsAre;

TEST_F(Keys, PathsAreExactAndDeletingTakesTheSubtree)
{
    Define("JOB", "KEY");
    Define("JOB/COPIES", "int | | | 3");
    std::int32_t number = -1;
    for (const char* path : {"", "/JOB", "JOB//COPIES", "job/COPIES", "JOB/COPIES/X"})
        EXPECT_EQ(config->GetView(path, number), CFG_NO_KEY) << path;
    EXPECT_EQ(config->GetValueInt("JOB", number), CFG_WRONG_TYPE);
    EXPECT_EQ(config->GetMaxInt("JOB/COPIES", number), CFG_WRONG_TYPE);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(config->GetValueInt("JOB/COPIES/", number), CFG_OK);
    EXPECT_EQ(number, 3);

    EXPECT_EQ(config->DeleteKey("JOB"), CFG_OK);
    EXPECT_EQ(config->GetValueInt("JOB/COPIES", number), CFG_NO_KEY);
    EXPECT_EQ(config->DeleteKey("JOB"), CFG_NO_PARENT);
    EXPECT_EQ(config->SetValues("JOB/COPIES", 0, 0, 0, "INT", "1"), CFG_NO_PARENT);
}

TEST_F(Keys, TypedSettersApplyLimitsButSetValuesDoesNot)
{
    Define("I", "INT | | VIEW_NEVER | 9 | 20 | 0");
    Define("F", "FLOAT | | | 1.5 | <EMPTY> | 1");
    Define("S", "STRING | | | | 3");
    Define("C", "COMBO | | | 0 | 10 | 11");
    Define("D", "DATE | | | 1-1-2000");
    Define("T", "TIME | | | 0:0:0");

    EXPECT_EQ(config->SetValueInt("I", 21), CFG_BAD_VALUE);
    EXPECT_EQ(config->SetDefaultValueInt("I", -1), CFG_BAD_VALUE);
    EXPECT_EQ(config->SetValueInt("I", 20), CFG_OK);
    EXPECT_EQ(config->SetValueDouble("F", 0.5), CFG_BAD_VALUE);
    EXPECT_EQ(config->SetValueDouble("F", std::nan("")), CFG_BAD_VALUE);
    EXPECT_EQ(config->SetValueDouble("F", 1e6), CFG_OK) << "a missing maximum limits nothing";
    EXPECT_EQ(config->SetValueString("S", "four"), CFG_BAD_VALUE);
    EXPECT_EQ(config->SetValueString("S", "äöü"), CFG_OK);
    EXPECT_EQ(config->SetValueInt("C", -2), CFG_BAD_VALUE);
    EXPECT_EQ(config->SetValueTimeDate("D", 1, 1, 2039), CFG_BAD_VALUE);
    EXPECT_EQ(config->SetValueTimeDate("T", 24, 0, 0), CFG_BAD_VALUE);
    EXPECT_EQ(config->SetValueTimeDate("D", 2, 31, 2003), CFG_OK);

    EXPECT_EQ(config->SetValues("I", 0, 0, 0, "INT | | | 5", "99"), CFG_OK);
    EXPECT_EQ(config->SetValues("D", 0, 0, 0, "DATE", "13-1-2000"), CFG_OK);
    EXPECT_EQ(Number("I"), "99");
    EXPECT_EQ(Define("D", "DATE"), "3-3-2003");
    std::int32_t initial = 0;
    config->GetDefaultValueInt("I", initial);
    EXPECT_EQ(initial, 9) << "a second definition changes nothing";
}

TEST_F(Keys, RowsThatCannotWorkAreRefused)
{
    Define("S", "STRING | | | text");
    const std::tuple<const char*, const char*, ConfigResult> cases[] = {
        {"S", "INT", CFG_WRONG_TYPE},     {"A", "NUMBER", CFG_WRONG_TYPE},
        {"A", "PERCENT", CFG_WRONG_TYPE}, {"NAME", "INT", CFG_BAD_VALUE},
        {"DATA", "KEY", CFG_BAD_VALUE},   {"A B", "INT", CFG_BAD_VALUE},
        {"1ST", "INT", CFG_BAD_VALUE},    {"a:b", "INT", CFG_BAD_VALUE},
    };
    for (const auto& [path, definition, result] : cases)
        EXPECT_EQ(config->SetValues(path, 0, 0, 0, definition, "1"), result) << path;
    EXPECT_EQ(config->DeleteKey("A"), CFG_NO_PARENT);
    EXPECT_EQ(Define("S", "FILE"), "text");
}

TEST_F(Keys, StructuresAreFilledAndReadThroughRows)
{
    struct Values {
        std::int32_t date[3];
        std::uint32_t address;
        double real;
        std::uint8_t flag;
        char text[7];
        char list[3][TextSlotSize];
    } values{};
    const DefStruct sections[] = {{.tag = "S", .defaultString = "INT"}, {.tag = "X/Y"}};
    const DefStruct rows[] = {
        {"D", offsetof(Values, date), 0, 0, 0, "DATE | | | 2-29-2004"},
        {"A", offsetof(Values, address), 0, 0, 0, "IP | | | 192.168.0.1"},
        {"R", offsetof(Values, real), 0, 0, 0, "FLOAT | | | 2.5"},
        {"B", offsetof(Values, flag), 0, 0, 0, "CHECK | | | TRUE"},
        {"T", offsetof(Values, text), 0, 0, 0, "DIR | | | abc"},
        {"L", offsetof(Values, list), 0, 0, 0, "LIST | | | 2 | one | two"},
    };
    const std::span bytes(reinterpret_cast<std::uint8_t*>(&values), sizeof values);
    const auto bulk = config.As<IConfigMan_C>();
    std::int32_t error = -1;

    bulk->GetStruct("S", rows, bytes, error);
    EXPECT_EQ(error, CFG_NO_KEY);
    bulk->SetKeyDefaults(sections, error);
    bulk->GetStruct("S", rows, bytes, error);
    ASSERT_EQ(error, CFG_OK);
    EXPECT_THAT(values.date, ElementsAre(2, 29, 2004));
    EXPECT_EQ(std::tie(values.address, values.real, values.flag), std::tuple(0xC0A80001u, 2.5, 1));
    EXPECT_STREQ(values.text, "abc");
    EXPECT_STREQ(values.list[1], "two");

    std::strcpy(values.text, "new");
    values.list[1][0] = '\0';
    bulk->SetStruct("S", rows, bytes, error);
    EXPECT_EQ(Text("S/T"), "new");
    EXPECT_EQ(Define("S/L", "LIST"), "one");

    bulk->SetStruct("S", rows, bytes.first(8), error);
    EXPECT_EQ(error, CFG_BAD_VALUE);
    config->SetValueString("S/T", std::string(TextSlotSize, 'x'));
    bulk->GetStruct("S", rows, bytes, error);
    EXPECT_EQ(error, CFG_BAD_VALUE) << "a path is never cut";
}

TEST_F(Keys, ShowWithoutAnApplicationIsCancelled)
{
    EXPECT_EQ(config->Show(), ShowCancelled);
}

} // namespace
} // namespace prefhost
