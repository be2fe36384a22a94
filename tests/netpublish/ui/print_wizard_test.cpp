// The print wizard, driven page by page with the mouse and keys.
#include "netpublish/settings.h"
#include "netpublish/ui/print_wizard.h"
#include "support/folders.h"
#include "support/ui/windows.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <gtest/gtest.h>

#include <functional>

namespace netpublish::ui {
namespace {

using Drive = std::function<void(QWidget&)>;

/// Clicks an entry of the destination list.
void Pick(QWidget& page, int row)
{
    auto& list = ::test::Child<QListWidget>(page, "destinations");
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(row)).center());
}

Drive OnPage(const char* name, std::function<void(QWidget&)> then)
{
    return [name, then = std::move(then)](QWidget& page) {
        EXPECT_EQ(page.objectName(), name);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page));
        then(page);
    };
}

Drive Press(const char* page, const char* button)
{
    return OnPage(page, [button](QWidget& shown) {
        QTest::mouseClick(&::test::Child<QPushButton>(shown, button), Qt::LeftButton);
    });
}

class PrintWizardTest : public testing::Test {
protected:
    PrintWizardTest()
    {
        Settings().commonFolder = ::test::Scratch("common").string();
        ::test::WriteScratch("common/printers.txt",
                             "/q/a\nPlot room\nThe A0 roll printer\n/q/b\nFront desk\nA3");
    }
    ~PrintWizardTest() override { Settings() = {}; }

    std::int32_t Run(const std::vector<std::int32_t>& rows, const std::vector<Drive>& drives)
    {
        PrintWizard wizard(0);
        for (const std::int32_t row : rows)
            EXPECT_EQ(wizard.EnableTarget(row), 1);
        wizard.SetTitle("Publish A-101");
        for (const Drive& drive : drives)
            ::test::WhenModal(drive);
        return wizard.Run();
    }
};

TEST_F(PrintWizardTest, TheDestinationPageListsThePrintersInPlaceOfTheirRowAndAVaultEndsIt)
{
    const std::int32_t result = Run(
        {3, 0}, {OnPage("printDestination", [](QWidget& page) {
            EXPECT_EQ(page.windowTitle(), "Publish A-101");
            auto& list = ::test::Child<QListWidget>(page, "destinations");
            ASSERT_EQ(list.count(), 3);
            EXPECT_EQ(list.item(0)->text(), "Plot room");
            EXPECT_EQ(list.item(1)->text(), "Front desk");
            EXPECT_EQ(list.item(2)->text(), "Tessary Vault");
            EXPECT_FALSE(list.item(2)->icon().isNull());
            EXPECT_FALSE(::test::Child<QPushButton>(page, "back").isEnabled());
            EXPECT_FALSE(::test::Child<QPushButton>(page, "next").isEnabled());
            Pick(page, 0);
            EXPECT_EQ(::test::Child<QLabel>(page, "description").text(), "The A0 roll printer");
            Pick(page, 2);
            EXPECT_EQ(::test::Child<QLabel>(page, "description").text(), "Tessary Online Service");
            EXPECT_TRUE(::test::Child<QPushButton>(page, "next").isEnabled());
            ::test::Snapshot(page, "print_wizard_destination");
            // Enter goes on; a vault needs no other page.
            QTest::keyClick(&page, Qt::Key_Return);
        })});
    EXPECT_EQ(result, 3);
}

TEST_F(PrintWizardTest, EachPathThroughThePagesAnswersItsKindOfDestination)
{
    const auto pick = [](int row) {
        return OnPage("printDestination", [row](QWidget& page) {
            Pick(page, row);
            QTest::mouseClick(&::test::Child<QPushButton>(page, "next"), Qt::LeftButton);
        });
    };
    // A printer: the order page, Back to the destinations, and Finish there.
    EXPECT_EQ(Run({3, 0}, {pick(1),
                           OnPage("printOrder",
                                  [](QWidget& page) {
                                      EXPECT_FALSE(
                                          ::test::Child<QPushButton>(page, "next").isEnabled());
                                      ::test::Snapshot(page, "print_wizard_order");
                                      ::test::Click(page, "back");
                                  }),
                           pick(0), Press("printOrder", "finish")}),
              1);
    // To a file: the file page, then the order page.
    EXPECT_EQ(Run({1}, {pick(0),
                        OnPage("printFile",
                               [](QWidget& page) {
                                   ::test::Snapshot(page, "print_wizard_file");
                                   ::test::Click(page, "next");
                               }),
                        Press("printOrder", "finish")}),
              2);
    EXPECT_EQ(Run({1}, {pick(0), Press("printFile", "cancel")}), 0);
    // A double click on the local vault goes on, which ends the wizard.
    EXPECT_EQ(Run({0, 2}, {OnPage("printDestination",
                                  [](QWidget& page) {
                                      auto& list = ::test::Child<QListWidget>(page, "destinations");
                                      const QPoint at = list.visualItemRect(list.item(1)).center();
                                      QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
                                      QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
                                  })}),
              4);
    // Nothing offered: Finish has no entry and answers the service's vault.
    EXPECT_EQ(Run({}, {Press("printDestination", "finish")}), 3);
    // A cancel is no choice, even with a vault selected.
    EXPECT_EQ(Run({0}, {OnPage("printDestination",
                               [](QWidget& page) {
                                   Pick(page, 0);
                                   QTest::keyClick(&page, Qt::Key_Escape);
                               })}),
              0);
}

TEST_F(PrintWizardTest, TheQueueButtonAsksForTheServersQueueAndTheWizardGoesOn)
{
    bool asked = false;
    EXPECT_EQ(Run({0}, {OnPage("printDestination",
                               [&](QWidget& page) {
                                   ::test::WhenModal([&](QWidget& queue) {
                                       asked = queue.objectName() == "printQueue";
                                       EXPECT_NO_THROW(::test::Child<QComboBox>(queue, "server"));
                                       EXPECT_NO_THROW(::test::Child<QComboBox>(queue, "database"));
                                       ::test::Snapshot(queue, "print_wizard_queue");
                                       QTest::keyClick(&queue, Qt::Key_Escape);
                                   });
                                   ::test::Click(page, "queue");
                                   EXPECT_TRUE(page.isVisible());
                                   ::test::Click(page, "finish");
                               })}),
              3);
    EXPECT_TRUE(asked);
}

TEST_F(PrintWizardTest, RefusesARowThatTheTableLacks)
{
    PrintWizard wizard(0);
    EXPECT_EQ(wizard.EnableTarget(4), 0);
    EXPECT_EQ(wizard.EnableTarget(-1), 0);
    EXPECT_EQ(wizard.EnableTarget(3), 1);
}

} // namespace
} // namespace netpublish::ui
