#include "orderforms/auto_print.h"
#include "orderforms/data_file.h"
#include "orderforms/escapes.h"
#include "orderforms/page_protocol.h"
#include "support/folders.h"

#include <gtest/gtest.h>

namespace orderforms {
namespace {

TEST(Merge, FillsEveryPlaceholderOfThePageAndEndsOnAValueHoldingItsName)
{
    DataFileWriter data;
    data.Block("ZOOM_LIST", "'100','$$ZOOM_LIST$$'");
    data.Block("AUTO_PRINT", "false");
    const std::string page =
        "a[$$ZOOM_LIST$$]" + std::string(100000, ' ') + "b[$$ZOOM_LIST$$] $$AUTO_PRINT$$";
    const std::string merged = Merge(page, data.Text());
    EXPECT_EQ(merged.substr(0, 29), "a['100','$$ZOOM_LIST$$']     ");
    EXPECT_TRUE(merged.ends_with("b['100','$$ZOOM_LIST$$'] false")) << merged.substr(100000);
}

TEST(Merge, ABlockCutShortEndsTheBlocks)
{
    const auto blocks = ParseBlocks("{$$A$$}\r\n{1}\r\n\r\n{$$B$$}\r\n{2");
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].name, "$$A$$");
    EXPECT_EQ(Merge("$$A$$ $$B$$", "{$$A$$}\r\n{1}\r\n\r\n{$$B$$}\r\n{2"), "1 $$B$$");
}

TEST(MergeTemplate, WritesThePageOrFailsWithoutIt)
{
    const auto data = test::WriteScratch("ORDER.DAT", "{$$X$$}\r\n{filled}\r\n\r\n");
    const auto page = test::WriteScratch("PAGE.HTML", "<p>$$X$$</p>");
    const auto output = test::Scratch("OUT.HTML");
    ASSERT_EQ(MergeTemplate(data, page, output), platform::S_OK);
    EXPECT_EQ(test::Slurp(output), "<p>filled</p>");
    EXPECT_LT(MergeTemplate(test::Scratch("none.dat"), page, test::Scratch("other.html")), 0);
    EXPECT_FALSE(std::filesystem::exists(test::Scratch("other.html")));
}

TEST(Escapes, DecodeAndEncodeWhole)
{
    EXPECT_EQ(DecodeAddress("a+b%2B%41%7b%7D%zz"), "a+b+A[]%zz");
    EXPECT_EQ(DecodeEntities("&amp;lt; &quot;x&quot &gt;"), "&lt; \"x&quot >");
    EXPECT_EQ(HtmlEscape("<a href=\"$\">{&}"), "&lt;a href=&quot;&#36;&quot;&gt;&#123;&amp;&#125;");
    EXPECT_EQ(ScriptEscape("\\'\"<$\r\n"), "\\\\\\'\\\"\\x3C\\x24\\r\\n");
    EXPECT_EQ(EnsureTrailingBackslash("C:"), "C:\\");
    EXPECT_EQ(EnsureTrailingBackslash("C:\\"), "C:\\");
    EXPECT_EQ(EnsureTrailingBackslash("x"), "x");
}

TEST(PageProtocol, APageFetchedAfterItsMethodIsFilledFromTheShopsDataBesideIt)
{
    test::WriteScratch("Work/WO.DAT", "{$$SHOP_PHONE$$}\r\n{555 0100}\r\n\r\n"
                                      "{$$OPTIONS$$}\r\n{OPTIONSFULLPATH=" +
                                          test::Scratch("Work/media.txt").string() + "}\r\n\r\n");
    test::WriteScratch("Work/media.txt", "Bond\nVellum\n");
    const auto page = test::WriteScratch("Work/PQZORDERRECEIPT1.html",
                                         "<p>$$SHOP_PHONE$$</p><select>$$OPTIONS$$</select>");
    PageProtocol protocol;
    Page fetched;
    ASSERT_EQ(protocol.Fetch("yzo:" + page.string(), fetched), platform::S_OK);
    EXPECT_EQ(fetched.bytes, "<p>555 0100</p><select><option value=\"Bond\">Bond</option>\n"
                             "<option value=\"Vellum\">Vellum</option>\n</select>");
}

// A data file may start with plot-control headers, long ones and one after another; what they
// hold is no data.
TEST(PageProtocol, ADataFileIsReadBehindItsPlotControlHeaders)
{
    test::WriteScratch("Headers/WO.DAT",
                       "BEGMF {$$SHOP$$}{from the first header}" + std::string(5000, 'x') +
                           "ENDMF\r\n;" + "BEGMF {$$SHOP$$}{from the second header} ENDMF\x05\r\n" +
                           "{$$SHOP$$}\r\n{555 0100}\r\n\r\n");
    const auto page = test::WriteScratch("Headers/PAGE.HTML", "<p>$$SHOP$$</p>");
    PageProtocol protocol;
    Page fetched;
    ASSERT_EQ(protocol.Fetch("yzo:" + page.string(), fetched), platform::S_OK);
    EXPECT_EQ(fetched.bytes, "<p>555 0100</p>");
}

// A header is one only when its "ENDMF" starts within the first 16,000 bytes of the data file;
// one that ends later is read as data.
TEST(PageProtocol, ADataFileHeaderEndsWithinSixteenThousandBytes)
{
    struct Case {
        std::size_t endAt; // where "ENDMF" starts
        const char* shown;
    };
    for (const Case c : {Case{15999, "<p>555 0100</p>"}, Case{16000, "<p>from the header</p>"}}) {
        SCOPED_TRACE(c.endAt);
        std::string data = "BEGMF {$$SHOP$$}{from the header}";
        data += std::string(c.endAt - data.size(), 'x') + "ENDMF\r\n{$$SHOP$$}\r\n{555 0100}\r\n";
        const std::string folder = "Limit" + std::to_string(c.endAt);
        test::WriteScratch(folder + "/WO.DAT", data);
        const auto page = test::WriteScratch(folder + "/PAGE.HTML", "<p>$$SHOP$$</p>");
        PageProtocol protocol;
        Page fetched;
        ASSERT_EQ(protocol.Fetch("yzo:" + page.string(), fetched), platform::S_OK);
        EXPECT_EQ(fetched.bytes, c.shown);
    }
}

// The browser asks for a page with its blanks encoded and its plus signs as they stand.
TEST(PageProtocol, AFolderWithPlusSignsInItsNameServesItsPages)
{
    const auto page = test::WriteScratch("C++ Orders/ORDERFORM.HTML", "<p>the form</p>");
    std::string address = "yzo:" + page.string();
    for (std::size_t blank; (blank = address.find(' ')) != std::string::npos;)
        address.replace(blank, 1, "%20");
    PageProtocol protocol;
    Page fetched;
    ASSERT_EQ(protocol.Fetch(address, fetched), platform::S_OK) << address;
    EXPECT_EQ(fetched.bytes, "<p>the form</p>");
}

TEST(AutoPrintTaskList, TakesTheHighestPriorityFirstAndEqualsInTheirOrder)
{
    AutoPrintTaskList tasks;
    for (const auto& [priority, file] : {std::pair{0, "a"}, {5, "b"}, {5, "c"}, {1, "d"}})
        tasks.Add({.pageFile = file}, priority);
    std::string order;
    while (const auto task = tasks.Pop())
        order += task->pageFile;
    EXPECT_EQ(order, "bcda");
    EXPECT_TRUE(tasks.IsEmpty());
}

TEST(AutoPrintTaskList, GivesEveryReceiptPageANameOfItsOwn)
{
    const std::string first = UniqueReceiptPageName(), second = UniqueReceiptPageName();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.starts_with("PQZORDERRECEIPT") && first.ends_with(".html")) << first;
}

} // namespace
} // namespace orderforms
