#include "support/folders.h"
#include "support/full_disk.h"
#include "support/shell.h"
#include "xml/markupread/xml_memory_read.h"

#include <gmock/gmock.h>

namespace markupread {
namespace {

using namespace platform::results;

const std::string Declaration = "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n";

HRESULT Parse(XMLMemoryRead& reader, std::string_view document)
{
    return reader.ProcessXml(document.data(), document.size());
}

/// Such as "a[x=1](b:text c)".
std::string Outline(const XML_TAG* tag)
{
    std::string text;
    for (; tag; tag = tag->next) {
        text += tag->name.bytes;
        for (const XML_ATTRIBUTE* each = tag->firstAttribute; each; each = each->next)
            text.append("[").append(each->name.bytes).append("=").append(each->value.bytes) += "]";
        if (!tag->text.bytes.empty())
            text.append(":").append(tag->text.bytes);
        if (tag->firstChild)
            text += "(" + Outline(tag->firstChild) + ")";
        if (tag->next)
            text += " ";
    }
    return text;
}

std::string Outline(XMLMemoryRead& reader)
{
    return Outline(reader.FindTag("/"));
}

TEST(MarkupRead, ParsesForgivingly)
{
    const struct {
        std::string_view document;
        HRESULT result;
        std::string_view outline;
    } cases[] = {
        {"<a x='1' y = \"2\"><b/>tail<c> t </c></a>", S_OK, "a[x=1][y=2](b:tail c:t )"},
        {"<a><b><c/></b><d/></a>", S_OK, "a(b(c) d)"},
        {"<a><b></other><c></>", S_OK, "a(b c)"},
        {"<a><b>", S_OK, "a(b)"},
        {"<a></a><z/>", S_OK, "a"},
        {"<a/><z/>", S_OK, "a z"},
        {"<?xml v?><!DOCTYPE a [<!ENTITY e 'x'>]><a/>", S_OK, "a"},
        {"<a><b></b>text</a>", E_FAIL, "a(b)"},
        {"<!-- a > b --><a/>", E_FAIL, ""},
        {"<a x=1/>", E_FAIL, "a[x=]"},
        {"<a x='1", E_FAIL, "a[x=1]"},
        {"</a>", E_FAIL, ""},
    };
    XMLMemoryRead reader;
    for (const auto& each : cases) {
        EXPECT_EQ(Parse(reader, each.document), each.result) << each.document;
        EXPECT_EQ(Outline(reader), each.outline) << each.document;
    }
}

TEST(MarkupRead, SkipCountsMatchesOfTheFirstName)
{
    XMLMemoryRead reader;
    Parse(reader, "<r><i n='1'/><other/><I N='2'/></r>");
    std::int32_t n = 0;
    EXPECT_EQ(reader.GetAttribute("\\R/i", "n", &n), S_OK);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(reader.FindTag("/r/i", 1), nullptr);
    EXPECT_EQ(reader.GetAttribute(nullptr, "n", &n), E_FAIL) << "a failed search loses the cursor";

    reader.FindTag("/r");
    ASSERT_NE(reader.FindChildTag("i", 1), nullptr);
    reader.GetAttribute(nullptr, "n", &n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(reader.GotoNextTag(), nullptr);
}

TEST(MarkupRead, ConvertFillsATableOfEveryType)
{
    XMLMemoryRead reader;
    Parse(reader, "<r s='a&amp;b&#x41;&nbsp;&#67;&apos;'><i n='12abc' m='-7' b=' 5' u='300'>"
                  "<sub>2.5e1</sub></i><j t='100000000' yes='no'>long text</j></r>");
    std::string s;
    std::int32_t n = 0, blank = 9, missing = 9;
    std::int16_t m = 0;
    std::uint8_t u = 0;
    double real = 0;
    platform::FileTime time;
    XmlBool yes = XmlBool::False;
    char cut[5];
    using enum XmlKind;
    XML_CONVERT table[] = {
        {"r"},
        {"s", Attribute, &s},
        {".i"},
        {"n", Attribute, &n},
        {"m", Attribute, &m},
        {"b", Attribute, &blank},
        {"u", Attribute, &u},
        {"none", Attribute, &missing},
        {"..sub", Element, &real},
        {".j", Element, std::span<char>(cut)},
        {"t", Attribute, &time},
        {"yes", Attribute, &yes},
    };
    EXPECT_EQ(reader.Convert(table), S_OK);
    EXPECT_EQ(s, "a&bAC'");
    EXPECT_EQ(std::tuple(n, m, blank, u, missing, real), std::tuple(12, -7, 0, 44, 9, 25.0));
    EXPECT_STREQ(cut, "long");
    EXPECT_EQ(time.ticks, 1ull << 32);
    EXPECT_EQ(yes, XmlBool::True);

    n = 13;
    reader.CreateAttribute(table[3]);
    EXPECT_EQ(table[2].foundTag->firstAttribute->value.bytes, "13");
}

TEST(MarkupRead, CreatesAndDeletesByPath)
{
    XMLMemoryRead reader;
    XML_TAG* b = reader.CreateTag("/a/b");
    EXPECT_EQ(reader.CreateTag("/A/B"), b);
    reader.SetAttribute("/a/b", "k", "v", 1);
    for (std::uint32_t index = 0; index < 3; ++index) {
        reader.SetCurrentTag(b);
        reader.CreateChildTag("c", index);
        reader.CreateAttribute("i", index);
    }
    EXPECT_EQ(Outline(reader), "a(b(c[i=0] c[i=1] c[i=2])) a(b[k=v])");

    EXPECT_EQ(reader.DeleteTag("/a/b/c"), S_OK);
    EXPECT_EQ(reader.DeleteTag("/a/b/c"), S_OK);
    EXPECT_EQ(reader.DeleteAttribute("/a/b", "K", 1), S_OK);
    EXPECT_EQ(Outline(reader), "a(b(c[i=2])) a(b)");
    EXPECT_EQ(reader.DeleteTag("/a"), S_OK);
    EXPECT_EQ(reader.DeleteTag("/a/b/c"), E_FAIL);
    EXPECT_EQ(Outline(reader), "a(b)");
}

TEST(MarkupRead, InsertTagCopiesSiblingsAndSubtreesButNoText)
{
    XMLMemoryRead source, destination;
    Parse(source, "<s><i n='1'><x q='&lt;'/></i><i n='2'>text</i><k/><i/></s>");
    destination.SetAttribute("/d/i", "old", "0");
    XMLMemoryRead::InsertTag(destination, source, destination.FindTag("/d"), source.FindTag("/s/i"),
                             0);
    source.Reset();
    EXPECT_EQ(Outline(destination), "d(i[old=0][n=1](x[q=&lt;]) i[n=2] k i)");
}

TEST(MarkupRead, WritesTheExactFormWhichAnotherParserReadsBack)
{
    XMLMemoryRead reader;
    reader.SetAttribute("/r", "v", "<\"a\"&\t'b'>");
    reader.CreateTag("/r/i")->text = {"x"};
    reader.CreateAttribute("u", 4294967295u);
    reader.CreateAttribute("d", 0.5);
    reader.CreateAttribute("t", platform::FileTime{0xAull << 32});
    reader.CreateTag("/r/e");
    ASSERT_EQ(reader.SaveAs(test::Scratch("out.xml")), S_OK);

    EXPECT_EQ(test::Slurp(test::Scratch("out.xml")),
              Declaration + "<r v=\"&lt;&quot;a&quot;&amp;&#x09;&apos;b&apos;&gt;\">\r\n"
                            "   <i u=\"-1\" d=\"0.500000\" t=\"A00000000\">x</i>\r\n"
                            "   <e/>\r\n"
                            "</r>\r\n");
    EXPECT_EQ(test::Shell("xmllint --xpath 'string(/r/@v)' out.xml"), "<\"a\"&\t'b'>\n");
}

TEST(MarkupRead, CallbacksGetLongValuesThroughASmallBuffer)
{
    XMLMemoryRead reader;
    reader.SetAttribute("/r", "v", std::string(1500, 'x'));
    std::string written;
    int closed = 0;
    reader.SetWriteBufferSize(64, 8);
    reader.SetCloseHandle([&](void*) { return ++closed, S_OK; });
    reader.SetWriteCallback(
        [](void* handle, std::string_view bytes) {
            static_cast<std::string*>(handle)->append(bytes);
            return bytes.size() <= 64 ? S_OK : E_UNEXPECTED;
        },
        &written);
    EXPECT_EQ(reader.Save(), S_OK);
    EXPECT_EQ(written, Declaration + "<r v=\"" + std::string(1000, 'x') + "\"/>\r\n");

    int calls = 0;
    reader.SetWriteCallback([&](void*, std::string_view) { return calls++ ? S_OK : E_ABORT; },
                            nullptr);
    EXPECT_EQ(reader.Save(), E_ABORT) << "the first failure wins";
    EXPECT_EQ(closed, 2);
}

TEST(MarkupRead, SavingALoadedFileKeepsQuotesAndMixedText)
{
    const std::string file = test::WriteScratch("f.xml", "<a q='say \"hi\"'>text<b/><c/></a>");
    XMLMemoryRead reader;
    for (const char* round : {"1", "2"}) {
        ASSERT_EQ(reader.ProcessXml(file), S_OK);
        reader.SetAttribute("/a/b", "round", round);
        ASSERT_EQ(reader.CreateFileA(file), S_OK);
        ASSERT_EQ(reader.Save(), S_OK);
        EXPECT_EQ(Outline(reader), "");
    }
    ASSERT_EQ(reader.ProcessXml(file), S_OK);
    reader.DetachFile();
    test::Shell("xmllint --noout f.xml && : > f.xml");
    EXPECT_EQ(Outline(reader), "a[q=say &quot;hi&quot;]:text(b[round=2] c)");
}

TEST(MarkupRead, AFailedSaveIsReportedAndLeavesTheOldFile)
{
    const std::string file = test::WriteScratch("forms/f.xml", "<a/>");
    XMLMemoryRead reader;
    EXPECT_EQ(reader.ProcessXml(file + ".missing"), platform::HResultFromWin32(2));

    reader.ProcessXml(file);
    {
        const test::FullDisk full(10);
        EXPECT_LT(reader.Save(), 0);
    }
    reader.ProcessXml(file);
    reader.SetFileName(file + ".other");
    EXPECT_EQ(reader.Save(), E_FAIL);
    EXPECT_EQ(test::Slurp(file), "<a/>");

    // What goes to a callback does not replace the file.
    reader.ProcessXml(file);
    reader.SetWriteCallback([](void*, std::string_view) { return S_OK; }, nullptr);
    EXPECT_EQ(reader.Save(), E_FAIL);

    // A folder in its place makes the last step, the rename, fail.
    reader.ProcessXml(file);
    reader.CreateFileA(file);
    test::Shell("rm forms/f.xml && mkdir forms/f.xml");
    EXPECT_LT(reader.Save(), 0);
    EXPECT_EQ(test::Shell("ls -A forms"), "f.xml\n");
}

TEST(MarkupRead, AnOutputThatLostItsTailNeverReplacesTheFile)
{
    const std::string file = test::WriteScratch("g.xml", "<old/>");
    const auto writeUnflushed = [&](XMLMemoryRead& reader) {
        reader.SetAttribute("/r", "v", std::string(900, 'x'));
        reader.SetWriteBufferSize(64, 8);
        ASSERT_EQ(reader.CreateFileA(file), S_OK);
        reader.DumpTag(reader.FindTag("/r"));
    };
    {
        XMLMemoryRead abandoned;
        writeUnflushed(abandoned);
    }
    EXPECT_EQ(test::Slurp(file), "<old/>");

    XMLMemoryRead reader;
    writeUnflushed(reader);
    EXPECT_EQ(reader.WriteClose(), E_ABORT);
    EXPECT_EQ(test::Slurp(file), "<old/>");

    writeUnflushed(reader);
    EXPECT_EQ(reader.WriteFlush(), S_OK);
    EXPECT_EQ(reader.WriteClose(), S_OK);
    EXPECT_EQ(test::Slurp(file), "<r v=\"" + std::string(900, 'x') + "\"/>\r\n");
}

} // namespace
} // namespace markupread
