// The shop's own definitions of the order's fields, in a file that a script writes as the shops'
// tools do: every byte of every name and value complemented.
#include "shopfloor/workorders/field_definitions.h"
#include "shopfloor/workorders/label_field_names.h"
#include "shopfloor/workorders/work_order_objects.h"
#include "support/folders.h"
#include "support/shell.h"

#include <gtest/gtest.h>

namespace shopfloor::workorders {
namespace {

// Writes an ini file of `lines`: "[SECTION]" or "key=value", each name and value complemented.
std::string WriteComplemented(const std::string& name, const std::string& lines)
{
    test::WriteScratch(name + ".plain", lines);
    test::Shell("python3 -c '\n"
                "import sys\n"
                "flip = lambda t: bytes(255 - b for b in t.encode())\n"
                "out = bytearray()\n"
                "for line in open(sys.argv[1], encoding=\"utf-8\").read().splitlines():\n"
                "    if line.startswith(\"[\"):\n"
                "        out += b\"[\" + flip(line[1:-1]) + b\"]\"\n"
                "    else:\n"
                "        key, value = line.split(\"=\", 1)\n"
                "        out += flip(key) + b\"=\" + flip(value)\n"
                "    out += b\"\\r\\n\"\n"
                "open(sys.argv[2], \"wb\").write(out)\n"
                "' '" +
                name + ".plain' '" + name + "'");
    return test::Scratch(name);
}

TEST(FieldDefinitions, AComplementedFileDefinesEveryFieldAndPage)
{
    std::string lines;
    for (std::size_t index = 0; index < WorkOrderFieldCount; ++index)
        lines += "[" + std::string(FieldSection(index)) + "]\nname=&Field " +
                 std::to_string(index) + " \xC3\xA9\ntype=text\nsize=12\nvis=1\nreq=1\n";
    lines += "[IDD_JOB_INFO]\nvis=1\nname=Order\n[IDD_JOB_PROPPAGE]\nvis=1\nname=Contact\n";
    FieldDefinitions definitions;
    LoadCustomFieldDefinitions(WriteComplemented("WOCust.ini", lines), definitions);

    for (std::size_t index = 0; index < WorkOrderFieldCount; ++index) {
        const WorkOrderFieldDef& field = definitions.fields[index];
        EXPECT_EQ(field.name, "&Field " + std::to_string(index) + " \xC3\xA9");
        EXPECT_EQ(field.plainName, "Field " + std::to_string(index) + " \xC3\xA9");
        EXPECT_EQ(std::tie(field.type, field.size), std::tuple("text", "12"));
        EXPECT_FALSE(field.flagA || field.flagB || field.hasDefault) << "whatever vis and req say";
    }
    EXPECT_EQ(definitions.pages[0], (WorkOrderPageDef{"Order", true}));
    EXPECT_EQ(definitions.pages[1], (WorkOrderPageDef{"Contact", false}))
        << "only the first page's vis counts";
}

TEST(FieldDefinitions, AListHasAsManyEntriesAsItsDigitsSay)
{
    const struct {
        std::string length;
        std::vector<std::string> choices;
    } cases[] = {
        {"3", {"Courier", "Post", ""}},
        {"3a", {}},
        {"99999999999999999999", {}},
        {"", {}},
    };
    for (const auto& each : cases) {
        FieldDefinitions definitions;
        LoadCustomFieldDefinitions(
            WriteComplemented("lists.ini", "[IDC_METHOD]\ndef=1\ndefText=Post\nlistLength=" +
                                               each.length + "\nLIST 1=Courier\nLIST 2=Post\n"),
            definitions);
        const WorkOrderFieldDef& method = definitions.fields[1];
        EXPECT_EQ(method.choices, each.choices) << each.length;
        EXPECT_EQ(method.listLength, each.choices.size());
        EXPECT_TRUE(method.hasDefault);
        EXPECT_EQ(method.defaultText, "Post");
        EXPECT_EQ(method.name, "") << "a section without a name has an empty caption";
        EXPECT_EQ(definitions.fields[0], WorkOrderFieldDef()) << "a field without a section";
        EXPECT_EQ(DefaultTexts(definitions), (CustomFieldDefaults{{"IDC_METHOD", "Post"}}));
    }
}

TEST(FieldDefinitions, WithoutAFileTheBuiltInOnesHold)
{
    FieldDefinitions definitions;
    LoadCustomFieldDefinitions(test::Scratch("none.ini"), definitions);
    FieldDefinitions builtIn;
    FieldDefinition(builtIn);
    EXPECT_EQ(definitions.fields, builtIn.fields);
    EXPECT_EQ(definitions.fields[0].name, "*&Project");
    EXPECT_EQ(definitions.fields[0].plainName, "Project");
    EXPECT_EQ(definitions.fields[1].choices.size(), 3u);
    EXPECT_EQ(definitions.fields[2].choices.size(), 4u);
    EXPECT_TRUE(definitions.fields[63].flagA);
    EXPECT_EQ(definitions.fields[63].size, "10");
}

TEST(FieldDefinitions, TheLabelEditorOffersTheOrderFieldsThatAreShownOrHaveADefault)
{
    FieldDefinitions definitions;
    LoadCustomFieldDefinitions(WriteComplemented("labels.ini", "[IDC_FAX]\ndef=1\ndefText=0\n"),
                               definitions);
    labels::LabelFieldChoice choice;
    ApplyToLabelFields(WorkOrderObjects(), definitions, choice);
    EXPECT_TRUE(choice.IsOffered(24)) << "the fax has a default";
    EXPECT_FALSE(choice.IsOffered(22)) << "the phone is neither shown nor has a default";
    EXPECT_TRUE(choice.IsOffered(0) && choice.IsOffered(9) && choice.IsOffered(16));
    EXPECT_EQ(choice.DisplayName(24), "Fax") << "without captions the built-in names stay";

    definitions.fields[16].flagA = true; // IDC_PHONE, as the work-order start-up sets it
    ApplyToLabelFields(WorkOrderObjects(), definitions, choice);
    EXPECT_TRUE(choice.IsOffered(22));
}

TEST(FieldDefinitions, AListingCaptionsTheOfferedFieldsAsTheShopNamesThem)
{
    FieldDefinitions definitions;
    LoadCustomFieldDefinitions(
        WriteComplemented("listing.ini", "[IDC_COMPANY]\ndef=1\nname=C&ustomer\n[IDC_FAX]\n"),
        definitions);
    EXPECT_EQ(OrderFieldCaption(definitions, "IDC_COMPANY", "Company"), "Customer");
    EXPECT_EQ(OrderFieldCaption(definitions, "IDC_FAX", "Fax"), std::nullopt)
        << "neither shown nor with a default";
    EXPECT_EQ(OrderFieldCaption(definitions, "IDC_NO_SUCH_FIELD", "Other"), "Other");
}

} // namespace
} // namespace shopfloor::workorders
