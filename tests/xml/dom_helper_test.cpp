#include "platform/class_table.h"
#include "platform/variant.h"
#include "support/folders.h"
#include "support/shell.h"
#include "xml/domhelper/dom_helper.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace domhelper {
namespace {

using namespace platform::results;
using testing::ElementsAre;

class DomHelper : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(platform::CreateInstance("DomHelper.XMLHelper", xml), S_OK); }

    std::string Name()
    {
        std::string name;
        xml->GetNodeName(name);
        return name;
    }

    std::vector<std::string> SiblingNames()
    {
        std::vector<std::string> names{Name()};
        while (xml->MoveNextSib() == S_OK)
            names.push_back(Name());
        return names;
    }

    /// Every node below the cursor, depth first, as "depth name".
    std::string Outline(int depth = 0)
    {
        std::string lines;
        do {
            lines += fmt::format("{} {}\n", depth, Name());
            if (xml->MoveFirstChild() == S_OK) {
                lines += Outline(depth + 1);
                xml->MoveParent();
            }
        } while (xml->MoveNextSib() == S_OK);
        return lines;
    }

    platform::Ptr<IXMLHelper> xml;
};

/// The same outline from another parser, which drops white space between elements as the DOM
/// does, and has no node for the declaration.
std::string OutlineByXmllint(const std::string& file)
{
    return test::Shell("xmllint --noblanks --debug " + file + R"( | awk '
        BEGIN { attribute = -1 }
        { depth = (match($0, /[^ ]/) - 1) / 2 - 1 }
        attribute >= 0 && depth > attribute { next }
        { attribute = -1 }
        $1 == "ATTRIBUTE" { attribute = depth }
        $1 == "ELEMENT" || $1 == "PI" { print depth, $2 }
        $1 == "TEXT" { print depth, "#text" }
        $1 == "COMMENT" { print depth, "#comment" }
        $1 == "CDATA_SECTION" { print depth, "#cdata-section" }
        sub(/^DTD\(/, "", $1) { sub(/\)$/, "", $1); print depth, $1 }')");
}

TEST_F(DomHelper, WalksEveryKindOfNodeInDocumentOrder)
{
    ASSERT_EQ(
        xml->LoadDoc(test::WriteScratch("a.xml", "<?xml version='1.0'?>\n<!--c-->\n"
                                                 "<top a='1' b='&lt;'>\n <x/>text<![CDATA[d]]>"
                                                 "<?pi p?><y> in </y></top>")),
        S_OK);
    EXPECT_EQ(xml->MoveFirstChild(), E_FAIL) << "no cursor before MoveRoot";
    ASSERT_EQ(xml->MoveRoot(), S_OK);
    EXPECT_THAT(SiblingNames(), ElementsAre("xml", "#comment", "top"));

    std::vector<std::string> attributes;
    std::string text = "untouched";
    EXPECT_EQ(xml->GetAttributeList(attributes), S_OK);
    EXPECT_THAT(attributes, ElementsAre("a", "b"));
    EXPECT_EQ(xml->GetAttribute("B", text), NoSuchAttribute);
    EXPECT_EQ(xml->FindChildNode("X"), NoSuchNode);
    ASSERT_EQ(xml->FindChildNode("x"), S_OK);
    EXPECT_EQ(xml->GetNodeText(text), S_FALSE);
    EXPECT_EQ(text, "untouched");

    EXPECT_THAT(SiblingNames(), ElementsAre("x", "#text", "#cdata-section", "pi", "y"));
    EXPECT_EQ(xml->GetNodeText(text), S_OK);
    EXPECT_EQ(text, " in ");
    xml->MoveParent();
    xml->MoveParent();
    EXPECT_EQ(Name(), "#document");
    EXPECT_EQ(xml->MoveParent(), NoSuchNode);
}

TEST_F(DomHelper, WalksInTheOrderThatAnotherParserSees)
{
    const std::string file = test::WriteScratch(
        "b.xml", "<?xml version='1.0' encoding='UTF-8'?>\n<!DOCTYPE r>\n<?style s?>\n"
                 "<r k='v'>\n  <a>one<b/>two<!--three--></a>\n  <c><![CDATA[<d>]]><e><f/></e></c>"
                 "\n  tail\n</r>\n<!--after-->\n");
    ASSERT_EQ(xml->LoadDoc(file), S_OK);
    ASSERT_EQ(xml->MoveRoot(), S_OK);
    EXPECT_EQ(Name(), "xml");
    ASSERT_EQ(xml->MoveNextSib(), S_OK);
    EXPECT_EQ(Outline(), OutlineByXmllint(file));
}

TEST_F(DomHelper, AFailedLoadLeavesNoDocument)
{
    for (const char* content : {"", "<a><b></a>", "<a/><b/>", "<a>"}) {
        SCOPED_TRACE(content);
        const auto file = test::WriteScratch("bad.xml", content);
        xml->NewDoc(file);
        EXPECT_EQ(xml->LoadDoc(file), E_FAIL);
        EXPECT_NE(xml->MoveRoot(), S_OK);
        EXPECT_EQ(xml->Save(), E_FAIL);
        EXPECT_EQ(test::Slurp(file), content);
    }
    EXPECT_EQ(xml->LoadDoc(test::Scratch("missing.xml")), E_FAIL);
}

TEST_F(DomHelper, SavesANewDocumentAndKeepsTheOldFile)
{
    const std::string file = test::WriteScratch("new.xml", "old");
    ASSERT_EQ(xml->NewDoc(file), S_OK);
    EXPECT_EQ(xml->CreateNewChildNode("no name"), E_FAIL);
    xml->CreateNewChildNode("a");
    xml->CreateNewChildNode("b");
    xml->SetAttribute("n", 42);
    xml->CreateNewAttribute("empty");
    ASSERT_EQ(xml->Save(), S_OK);

    EXPECT_EQ(
        test::Shell("xmllint --xpath 'concat(/Root/@ID, /Root/a/b/@n, count(//@empty))' new.xml"),
        file + "421\n");
    EXPECT_EQ(test::Slurp(test::Scratch("new.bak")), "old");
}

TEST_F(DomHelper, SavesInTheDeclaredEncodingEvenUnderABackupName)
{
    xml->LoadDoc(
        test::WriteScratch("a.bak", "<?xml version='1.0' encoding='ISO-8859-1'?><a v='\xE9'/>"));
    xml->MoveRoot();
    xml->MoveNextSib();
    xml->SetAttribute("w", "Ω");
    ASSERT_EQ(xml->Save(), S_OK);
    EXPECT_EQ(test::Shell("xmllint --xpath 'concat(/a/@v, /a/@w)' a.bak"), "éΩ\n");
}

TEST_F(DomHelper, SavesNothingWhenTheBackupFails)
{
    const auto file = test::WriteScratch("a.xml", "old");
    test::WriteScratch("a.bak/in the way", "");
    xml->NewDoc(file);
    EXPECT_EQ(xml->Save(), E_FAIL);
    EXPECT_EQ(test::Slurp(file), "old");
}

} // namespace
} // namespace domhelper
