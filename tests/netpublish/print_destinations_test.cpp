#include "netpublish/print_destinations.h"
#include "netpublish/publisher.h"
#include "netpublish/settings.h"
#include "support/folders.h"

#include <gtest/gtest.h>

namespace netpublish {
namespace {

std::vector<std::string> Names(const std::vector<PrintDestination>& list)
{
    std::vector<std::string> names;
    for (const PrintDestination& each : list)
        names.push_back(each.name);
    return names;
}

// A station without windows has no wizard: the host's calls succeed, nothing is offered, and the
// wizard answers as cancelled.
TEST(PrintWizardEntry, WithoutWindowsSucceedsAndAnswersCancelled)
{
    Publisher publisher;
    Variant enabled(7);
    EXPECT_EQ(publisher.EnableTarget(Variant(1), &enabled), platform::S_OK);
    EXPECT_EQ(enabled, Variant(std::int32_t{0}));
    EXPECT_EQ(publisher.SetTitle(Variant("Send the drawing")), platform::S_OK);
    Variant choice(3);
    EXPECT_EQ(publisher.RunPrintWizard(&choice), platform::S_OK);
    EXPECT_EQ(choice, Variant(static_cast<std::int32_t>(PrintWizardResult::Cancelled)));
}

TEST(ReadPrintersFile, ListsEveryWholeGroupTheLastOneTooWithoutItsLineFeed)
{
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const std::string longName(300, 'n');
    const Case cases[] = {
        {"/q/a\nA\nfirst\n/q/b\nB\nsecond\n/q/c\n", {"A", "B"}},
        {"/q/a\nA\nfirst\n/q/b\nB\nsecond", {"A", "B"}},
        {"/q/a\r\nA  \r\nfirst\r\n", {"A"}},
        {"/q/a\nA\n", {}},
        {"", {}},
        {"/q/a\nA\n\n", {"A"}},
    };
    for (const Case& each : cases) {
        const std::string path = ::test::WriteScratch("printers.txt", each.text).string();
        std::vector<PrintDestination> list;
        EXPECT_TRUE(ReadPrintersFile(path, list));
        EXPECT_EQ(Names(list), each.names) << each.text;
    }

    const std::string path =
        ::test::WriteScratch("printers.txt", "/plot room\n" + longName + "\nKLV \xE9t\xE9\r\n")
            .string();
    std::vector<PrintDestination> list;
    ASSERT_TRUE(ReadPrintersFile(path, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], (PrintDestination{.kind = PrintersRow,
                                         .bitmap = picture::Printer,
                                         .result = PrintWizardResult::Printer,
                                         .name = std::string(LongestPrinterLine, 'n'),
                                         .description = "KLV \u00e9t\u00e9",
                                         .folder = "/plot room"}));
}

TEST(ReadPrintersFile, OffersTwoSamplePrintersWhenThereIsNoFile)
{
    std::vector<PrintDestination> list;
    EXPECT_FALSE(ReadPrintersFile(::test::Scratch("none.txt").string(), list));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Q250 Server", "KLV600"}));
    EXPECT_EQ(list[1].description, "A KLV600 in the plot room.");
    EXPECT_EQ(list[1].folder, R"(C:\Incoming)");
    EXPECT_EQ(list[1].result, PrintWizardResult::Printer);
}

TEST(WizardDestinations, ListsTheRowsInTheOrderEnabledWithThePrintersInPlaceOfTheirRow)
{
    Settings().commonFolder = ::test::Scratch("common").string();
    ::test::WriteScratch("common/printers.txt", "/q/a\nPlot room\nA0 roll\n/q/b\nFront\nA3\n");
    EXPECT_EQ(Names(WizardDestinations({3, 0, 1, 0, 7, -1})),
              (std::vector<std::string>{"Plot room", "Front", "Tessary Vault", "Print to File",
                                        "Tessary Vault"}));
    EXPECT_TRUE(WizardDestinations({}).empty());
    EXPECT_EQ(WizardDestinations({2}).front().result, PrintWizardResult::LocalVault);
    Settings() = {};
}

} // namespace
} // namespace netpublish
