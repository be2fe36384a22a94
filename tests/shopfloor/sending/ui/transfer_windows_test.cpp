#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "shopfloor/sending/ui/remote_sites_dialog.h"
#include "shopfloor/sending/ui/transfer_wait_dialog.h"
#include "support/ui/windows.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gmock/gmock.h>

namespace shopfloor::sending {
namespace {

using test::Child;
using testing::ElementsAre;

TEST(RemoteSitesWindow, ListsTheSitesAndAddsOnlyAnAddress)
{
    platform::ReplaceFile(RemoteSitesFile(),
                          std::string_view("[North Yard]\r\nLocation=Dock 4\r\nNetAddr=yard\r\n"
                                           "info=\r\nOpen at night.\r\n[Quay]\r\nPhone=555\r\n"));
    std::vector<std::string> added;
    int fetched = 0;
    CRemoteSitesDlg dialog(
        {.addPollAddress = [&](const std::string& address,
                               bool remember) { added.push_back(address + (remember ? "+" : "")); },
         .requestList =
             [&](const std::string& folder) {
                 ++fetched;
                 EXPECT_EQ(folder, platform::ProgramFolder() + "/");
             }},
        nullptr);
    dialog.show();
    auto& list = Child<QTreeWidget>(dialog, "sites");
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.topLevelItem(1)->text(1), "?");
    test::Snapshot(dialog, "remote-sites");

    list.setCurrentItem(list.topLevelItem(1));
    test::Click(dialog, "add");
    list.setCurrentItem(list.topLevelItem(0));
    Child<QAbstractButton>(dialog, "remember").click();
    test::Click(dialog, "add");
    EXPECT_THAT(added, ElementsAre("yard+"));

    list.setCurrentItem(list.topLevelItem(0));
    test::WhenModal([](QWidget& information) {
        EXPECT_EQ(Child<QPlainTextEdit>(information, "description").toPlainText(),
                  "Open at night.");
    });
    test::Click(dialog, "description");
    test::Click(dialog, "fetch");
    EXPECT_EQ(fetched, 1);
}

TEST(TransferWaitWindow, WaitsUntilTheProgramEndsOrTheOperatorStops)
{
    CTransferWaitDlg ended("/queue/00000001/deck.job", nullptr);
    int looks = 0;
    EXPECT_TRUE(ended.WaitWhile([&] { return ++looks < 3; }, std::chrono::milliseconds(1)));

    CTransferWaitDlg stopped("/queue/00000001/deck.job", nullptr);
    QTimer::singleShot(50, [&] {
        test::Snapshot(stopped, "transfer-wait");
        test::Click(stopped, "cancel");
    });
    EXPECT_FALSE(stopped.WaitWhile([] { return true; }, std::chrono::milliseconds(10)));
}

} // namespace
} // namespace shopfloor::sending
