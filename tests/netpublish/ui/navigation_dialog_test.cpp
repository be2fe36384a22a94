#include "netpublish/com_boundary.h"
#include "netpublish/navigation_data.h"
#include "netpublish/service_fixture.h"
#include "netpublish/service_values.h"
#include "netpublish/settings.h"
#include "netpublish/ui/choice_dialogs.h"
#include "netpublish/ui/details_dialogs.h"
#include "netpublish/ui/navigation_dialog.h"
#include "netpublish/ui/navigation_parts.h"
#include "netpublish/ui/windows.h"
#include "support/folders.h"
#include "support/shell.h"
#include "support/ui/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <gtest/gtest.h>

namespace netpublish::ui {
namespace {

using ::test::Child;
using ::test::WhenModal;

/// Five levels under one vault. Issue I1 holds two documents at 100000 and 200000, the first with
/// two stamps; I2 has none; I3 ends at 180000; I4 holds neighbours at 100000 and 100001; I5 takes
/// no publishing; I6 takes publishing but has no discipline and gives no right to make one. The
/// first four have the discipline Civil.
constexpr std::string_view Store = R"({
 "users": {"alice": "secret"},
 "containers": {
  "V1": {"ID": "V1", "parent": "", "Type": "VAULT", "UserDefinedID": "Main vault", "Name": "V"},
  "A1": {"ID": "A1", "parent": "V1", "Type": "ACCOUNT", "UserDefinedID": "Acme", "Name": "A"},
  "C1": {"ID": "C1", "parent": "A1", "Type": "CLIENT", "UserDefinedID": "Client", "Name": "C"},
  "P1": {"ID": "P1", "parent": "C1", "Type": "PROJECT", "UserDefinedID": "Tower", "Name": "T"},
  "I1": {"ID": "I1", "parent": "P1", "Type": "ISSUE", "UserDefinedID": "Issue 1", "Name": "One",
         "UserRights": 4608, "CanPublish": 1},
  "I2": {"ID": "I2", "parent": "P1", "Type": "ISSUE", "UserDefinedID": "Issue 2", "Name": "Two",
         "UserRights": 4608, "CanPublish": 1},
  "I3": {"ID": "I3", "parent": "P1", "Type": "ISSUE", "UserDefinedID": "Issue 3", "Name": "Three",
         "UserRights": 4608, "CanPublish": 1},
  "I4": {"ID": "I4", "parent": "P1", "Type": "ISSUE", "UserDefinedID": "Issue 4", "Name": "Four",
         "UserRights": 4608, "CanPublish": 1},
  "I5": {"ID": "I5", "parent": "P1", "Type": "ISSUE", "UserDefinedID": "Issue 5", "Name": "Five",
         "UserRights": 512, "CanPublish": 1},
  "I6": {"ID": "I6", "parent": "P1", "Type": "ISSUE", "UserDefinedID": "Issue 6", "Name": "Six",
         "UserRights": 4096, "CanPublish": 1},
  "K1": {"ID": "K1", "parent": "I1", "Type": "DISCIPLINE", "Name": "Civil"},
  "K2": {"ID": "K2", "parent": "I2", "Type": "DISCIPLINE", "Name": "Civil"},
  "K3": {"ID": "K3", "parent": "I3", "Type": "DISCIPLINE", "Name": "Civil"},
  "K4": {"ID": "K4", "parent": "I4", "Type": "DISCIPLINE", "Name": "Civil"}
 },
 "documents": {
  "D1": {"ID": "D1", "parent": "I1", "Name": "tower.rzm", "Sheet": "A-101", "Description": "Plan",
         "search": {"FileGuid": "CAD-7"},
         "Discipline": "Civil", "DisciplineID": "K1", "PrintSequence": 100000, "Revision": "B",
         "ActivePage": 0,
         "pages": [{"Page": 1, "Guid": "PAGE-1", "InfoGuid": "INFO-1", "PensetName": "a/b.pen",
                    "stamps": [{"Index": 0}, {"Index": 1}],
                    "thumbnail": {"Width": 37, "Height": 23}, "preview": {"Width": 37, "Height": 23},
                    "drawing": {"Guid": "DRAWING-1", "Rotation": 90, "HorzDPI": 400,
                                "VertDPI": 400}}]},
  "D2": {"ID": "D2", "parent": "I1", "Sheet": "A-102", "PrintSequence": 200000, "ActivePage": 0,
         "pages": [{"Page": 1}]},
  "D3": {"ID": "D3", "parent": "I3", "Sheet": "B-1", "PrintSequence": 100000, "ActivePage": 0,
         "pages": [{"Page": 1}]},
  "D4": {"ID": "D4", "parent": "I3", "Sheet": "B-2", "PrintSequence": 180000, "ActivePage": 0,
         "pages": [{"Page": 1}]},
  "D5": {"ID": "D5", "parent": "I4", "Sheet": "C-1", "PrintSequence": 100000, "ActivePage": 0,
         "pages": [{"Page": 1}]},
  "D6": {"ID": "D6", "parent": "I4", "Sheet": "C-2", "PrintSequence": 100001, "ActivePage": 0,
         "pages": [{"Page": 1}]}
 },
 "sfdocuments": {
  "S1": {"ID": "S1", "parent": "I1", "Name": "Spec 1", "Description": "Doors", "Revision": "C",
         "PrintSequence": 7000}
 }
})";

/// The windows that Serve still waits for.
std::vector<QPointer<QTimer>>& Waiting()
{
    static std::vector<QPointer<QTimer>> waiting;
    return waiting;
}

/// Runs `drive` once on the first modal window with this object name or class, whenever it comes
/// up: the navigation's service work handles waiting events, so the next window may come later
/// than the call that opens it returns. StopServing ends the waits that no window met.
void Serve(const char* name, std::function<void(QWidget&)> drive)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, name, drive = std::move(drive)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || (modal->objectName() != name && !modal->inherits(name)))
            return;
        poll->stop();
        poll->deleteLater();
        drive(*modal);
        if (modal->isVisible())
            modal->close();
    });
    poll->start();
    Waiting().emplace_back(poll);
}

void StopServing()
{
    for (const QPointer<QTimer>& poll : Waiting())
        delete poll.data();
    Waiting().clear();
}

class NavigationDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        ::test::WriteScratch("service/store.json", Store);
        ::test::Shell("mkdir -p service/images && convert -size 37x23 gradient:navy-orange PNG8:"
                      "service/images/D1-1-GetThumbnail.png");
        Settings() = {};
        Settings().machineLogin = "127.0.0.1";
        login.entries.push_back(LoginEntry{.host = "127.0.0.1:" + std::to_string(service.port),
                                           .user = "alice",
                                           .password = "secret"});
        ASSERT_EQ(helper.InitConnection(&login), platform::S_OK);
        input.session = helper.Session();
        input.filePath = "/work/drawings/tower-west.dwg";
        input.userName = "alice";
    }
    void TearDown() override { StopServing(); }

    /// Starts at the issue last used, as a second publication would.
    void StartAt(const std::string& issue)
    {
        Settings().lastContainer = issue;
        Settings().lastUser = "alice";
        Settings().navigationRadio = 1;
        startDrive = [](QWidget& options) {
            EXPECT_TRUE(Child<QRadioButton>(options, "startLast").isChecked());
            QTest::keyClick(&options, Qt::Key_Return);
        };
    }

    /// Runs the navigation: `startDrive` answers where to start, which the dialog asks once it
    /// shows, then `drive` works the dialog once its start is done.
    NavigationEnd Run(std::function<void(QWidget&)> drive)
    {
        bool asked = false;
        Serve("navigationOptions", [&](QWidget& options) {
            asked = true;
            startDrive(options);
        });
        bool driven = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* navigation = qobject_cast<CNetPublishDlg*>(QApplication::activeModalWidget());
            if (navigation && navigation->Started() && !driven) {
                driven = true;
                navigation->activateWindow();
                drive(*navigation);
                if (navigation->isVisible())
                    navigation->reject();
            }
        });
        poll.start();
        const NavigationEnd end = windows.RunNavigation(0, input, output);
        EXPECT_TRUE(asked);
        return end;
    }

    static void ClickRow(QWidget& dialog, int row)
    {
        auto& pictures = Child<QListView>(dialog, "pictures");
        if (pictures.isVisible()) {
            const QRect place = pictures.visualRect(pictures.model()->index(row, 0));
            QTest::mouseClick(pictures.viewport(), Qt::LeftButton, {}, place.center());
            QTest::qWait(20);
            return;
        }
        auto& details = Child<QTreeView>(dialog, "details");
        const QRect place = details.visualRect(details.model()->index(row, 0));
        QTest::mouseClick(details.viewport(), Qt::LeftButton, {}, place.center());
        QTest::qWait(20);
    }

    /// Accepts the details dialog as it comes.
    static void AcceptDetails()
    {
        Serve("publishDetails", [](QWidget& details) {
            EXPECT_EQ(Child<QComboBox>(details, "discipline").currentText(), "Civil");
            QTest::keyClick(&Child<QLineEdit>(details, "sheet"), Qt::Key_Return);
        });
    }

    ::test::DocService service;
    test::ScriptedLogin login;
    QLNSHelper helper;
    NetPublishWindows windows;
    NavigationResult input;
    PublishContext output;
    std::function<void(QWidget&)> startDrive;
};

TEST_F(NavigationDialogTest, AFirstStartWalksDownByKeysAndAddsTheFileToAnEmptyIssue)
{
    startDrive = [](QWidget& options) {
        // Nothing stored: no start is checked, and OK waits for one.
        EXPECT_FALSE(Child<QRadioButton>(options, "startTop").isChecked());
        QTest::keyClick(&options, Qt::Key_Return);
        ASSERT_TRUE(options.isVisible());
        // On the button itself: the row is wider than the button and its text.
        auto& top = Child<QRadioButton>(options, "startTop");
        QTest::mouseClick(&top, Qt::LeftButton, {}, QPoint(6, top.height() / 2));
        ::test::Snapshot(options, "navigation_options");
        QTest::keyClick(&options, Qt::Key_Return);
    };
    const NavigationEnd end = Run([&](QWidget& dialog) {
        auto& tree = Child<QTreeWidget>(dialog, "tree");
        ASSERT_EQ(tree.currentItem()->text(0), "alice");
        // Right opens a level or goes into it; Down goes to the next issue.
        for (int step = 0; step < 9; ++step)
            QTest::keyClick(&tree, Qt::Key_Right);
        QTest::keyClick(&tree, Qt::Key_Down);
        ASSERT_EQ(tree.currentItem()->text(0), "Issue 2");
        auto& after = Child<QPushButton>(dialog, "newAfter");
        EXPECT_EQ(after.text(), "&Add File");
        EXPECT_TRUE(after.isEnabled());
        EXPECT_FALSE(Child<QPushButton>(dialog, "newBefore").isEnabled());
        EXPECT_FALSE(Child<QPushButton>(dialog, "republish").isEnabled());
        ::test::Snapshot(dialog, "navigation_empty_issue");
        Serve("publishDetails", [](QWidget& details) {
            EXPECT_EQ(Child<QLineEdit>(details, "sheet").text(), "tower-west");
            EXPECT_EQ(Child<QLineEdit>(details, "revision").text(), "1");
            // The first discipline is chosen when none was used before.
            EXPECT_EQ(Child<QComboBox>(details, "discipline").currentText(), "Civil");
            ::test::Type(Child<QLineEdit>(details, "description"), "West elevation");
            ::test::Snapshot(details, "publish_details");
            QTest::keyClick(&Child<QLineEdit>(details, "description"), Qt::Key_Return);
        });
        after.setFocus();
        QTest::keyClick(&after, Qt::Key_Space);
    });
    ASSERT_EQ(end, NavigationEnd::Ok);
    EXPECT_FALSE(output.republish);
    EXPECT_EQ(output.printSequence, 110000u);
    EXPECT_EQ(output.sequenceBefore, 0u);
    EXPECT_EQ(output.sequenceAfter, 110000u);
    EXPECT_TRUE(output.predecessorGuid.IsEmpty());
    EXPECT_TRUE(output.containerChosen);
    EXPECT_EQ(output.containerGuid, Variant("I2"));
    EXPECT_EQ(output.issueLabel, Variant("Issue 2"));
    EXPECT_EQ(output.vaultLabel, Variant("Main vault"));
    EXPECT_EQ(output.sheet, "tower-west");
    EXPECT_EQ(output.description, "West elevation");
    EXPECT_EQ(output.disciplineGuid, "K2");
    EXPECT_EQ(Settings().lastContainer, "I2");
    EXPECT_EQ(Settings().lastUser, "alice");
}

TEST_F(NavigationDialogTest, ANewDocumentTakesTheMiddleOfItsNeighboursOrTheEnd)
{
    struct Case {
        const char* issue;
        int row;
        const char* button;
        std::uint32_t sequence, before, after;
        const char* predecessor;
    };
    for (const Case& c : {Case{"I1", 0, "newAfter", 150000, 100000, 200000, "D1"},
                          Case{"I1", 1, "newBefore", 150000, 100000, 200000, "D1"},
                          Case{"I1", 0, "newBefore", 50000, 0, 100000, ""},
                          Case{"I3", 1, "newAfter", 230000, 180000, 280000, "D4"},
                          Case{"I4", 0, "newAfter", 200001, 100000, 100001, "D5"}}) {
        SCOPED_TRACE(std::string(c.issue) + " " + c.button);
        output = {};
        StartAt(c.issue);
        // The discipline used last lies beyond the issue's one: the first is offered.
        Settings().lastDiscipline = 4;
        const NavigationEnd end = Run([&](QWidget& dialog) {
            ClickRow(dialog, c.row);
            AcceptDetails();
            QTest::mouseClick(&Child<QPushButton>(dialog, c.button), Qt::LeftButton);
        });
        ASSERT_EQ(end, NavigationEnd::Ok);
        EXPECT_EQ(output.printSequence, c.sequence);
        EXPECT_EQ(output.sequenceBefore, c.before);
        EXPECT_EQ(output.sequenceAfter, c.after);
        EXPECT_EQ(TextOf(output.predecessorGuid), c.predecessor);
        EXPECT_EQ(output.containerGuid, Variant(c.issue));
        EXPECT_EQ(output.discipline, "Civil");
        EXPECT_EQ(Settings().lastDiscipline, 0);
    }
}

TEST_F(NavigationDialogTest, RepublishingAsksOnceForStampsAndKeepsTheServicesIdentifiers)
{
    int asked = 0;
    const auto answer = [&](QMessageBox::StandardButton button) {
        Serve("QMessageBox", [&, button](QWidget& box) {
            ++asked;
            auto* shown = qobject_cast<QMessageBox*>(&box);
            ASSERT_TRUE(shown) << box.objectName().toStdString();
            QMessageBox& message = *shown;
            EXPECT_TRUE(message.text().contains("2 stamp(s)"));
            EXPECT_TRUE(message.text().contains("tower.rzm"));
            EXPECT_EQ(message.defaultButton(), message.button(QMessageBox::No));
            message.button(button)->click();
        });
    };
    // No keeps the dialog open with nothing chosen.
    StartAt("I1");
    EXPECT_EQ(Run([&](QWidget& dialog) {
                  ClickRow(dialog, 0);
                  answer(QMessageBox::No);
                  QTest::mouseClick(&Child<QPushButton>(dialog, "republish"), Qt::LeftButton);
                  QTest::qWait(20);
                  EXPECT_TRUE(dialog.isVisible());
              }),
              NavigationEnd::Cancel);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(output.republish);

    asked = 0;
    StartAt("I1");
    const NavigationEnd end = Run([&](QWidget& dialog) {
        ::test::Snapshot(dialog, "navigation_issue_details");
        // Thumbnails: the issue is listed again with the service's pictures.
        auto& thumbnails = Child<QCheckBox>(dialog, "thumbnailSwitch");
        QTest::mouseClick(&thumbnails, Qt::LeftButton, {}, QPoint(6, thumbnails.height() / 2));
        EXPECT_TRUE(Child<QListView>(dialog, "pictures").isVisible());
        ::test::Snapshot(dialog, "navigation_issue_thumbnails");
        ClickRow(dialog, 0);
        answer(QMessageBox::Yes);
        Serve("publishDetails", [](QWidget& details) {
            // The discipline of a republished document stays.
            auto& discipline = Child<QComboBox>(details, "discipline");
            EXPECT_FALSE(discipline.isEnabled());
            EXPECT_EQ(discipline.currentText(), "Civil");
            EXPECT_EQ(Child<QLineEdit>(details, "sheet").text(), "A-101");
            EXPECT_EQ(Child<QLineEdit>(details, "revision").text(), "B");
            ::test::Snapshot(details, "republish_details");
            QTest::keyClick(&details, Qt::Key_Return);
        });
        auto& republish = Child<QPushButton>(dialog, "republish");
        republish.setFocus();
        QTest::keyClick(&republish, Qt::Key_Space);
    });
    ASSERT_EQ(end, NavigationEnd::Ok);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(output.republish);
    EXPECT_EQ(output.printSequence, 100000u);
    ASSERT_TRUE(output.document);

    RzmDirectoryRecord record;
    EXPECT_EQ(ComMethod("GetRZMInfoFromNavData", [&] { GetRZMInfoFromNavData(output, record); }),
              platform::S_OK);
    EXPECT_EQ(record.dbGuid, "D1");
    EXPECT_EQ(record.pageGuid, "PAGE-1");
    EXPECT_EQ(record.infoGuid, "INFO-1");
    EXPECT_EQ(record.disciplineGuid, "K1");
    EXPECT_EQ(record.rotationCode, 1);
    EXPECT_EQ(record.newDocument, false);
}

TEST_F(NavigationDialogTest, TheDrawingsOwnDocumentIsFoundAndOfferedAsTheStart)
{
    input.drawingGuid = "{CAD-7}";
    startDrive = [](QWidget& options) {
        auto& found = Child<QRadioButton>(options, "startFound");
        ASSERT_TRUE(found.isVisible());
        QTest::mouseClick(&found, Qt::LeftButton, {}, QPoint(6, found.height() / 2));
        QTest::keyClick(&options, Qt::Key_Return);
    };
    EXPECT_EQ(Run([&](QWidget& dialog) {
                  auto& details = Child<QTreeView>(dialog, "details");
                  EXPECT_EQ(details.currentIndex().row(), 0);
                  EXPECT_EQ(details.currentIndex().data().toString(), "A-101");
                  EXPECT_TRUE(Child<QPushButton>(dialog, "republish").isEnabled());
                  EXPECT_EQ(Child<QTreeWidget>(dialog, "tree").currentItem()->text(0), "Issue 1");
              }),
              NavigationEnd::Cancel);
    EXPECT_EQ(Settings().navigationRadio, 3);
}

TEST_F(NavigationDialogTest, ASpecificationIsRepublishedWithoutTheStampQuestion)
{
    StartAt("I1");
    bool asked = false;
    Serve("QMessageBox", [&](QWidget&) { asked = true; });
    bool started = false;
    Serve("navigationOptions", [&](QWidget& options) { startDrive(options); });
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CNetPublishDlg*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->Started() || started)
            return;
        started = true;
        auto& list = Child<QTreeView>(*dialog, "details");
        ASSERT_EQ(list.model()->rowCount(), 1);
        EXPECT_EQ(list.model()->index(0, 0).data().toString(), "Spec 1");
        ClickRow(*dialog, 0);
        Serve("documentDetails", [](QWidget& details) {
            EXPECT_EQ(Child<QLineEdit>(details, "sheet").text(), "Spec 1");
            ::test::Snapshot(details, "document_details");
            QTest::keyClick(&details, Qt::Key_Return);
        });
        ::test::Click(*dialog, "republish");
    });
    poll.start();
    CNetPublishDlg dialog(input, output, nullptr, 1, true);
    EXPECT_EQ(static_cast<NavigationEnd>(dialog.Run()), NavigationEnd::Ok);
    EXPECT_TRUE(started);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(output.republish);
    EXPECT_EQ(output.documentGuid, Variant("S1"));
    EXPECT_EQ(output.revision, "C");
    EXPECT_EQ(output.printSequence, 7000u);
    EXPECT_FALSE(output.document);
    EXPECT_EQ(dialog.findChild<QTreeView*>("details")->model()->index(0, 2).data().toString(),
              "Specs");
    ::test::Snapshot(dialog, "navigation_specifications");
}

TEST_F(NavigationDialogTest, ALastIssueThatIsGoneStartsAtTheTop)
{
    test::RecordingPresenter errors;
    StartAt("GONE");
    EXPECT_EQ(Run([&](QWidget& dialog) {
                  EXPECT_EQ(Child<QTreeWidget>(dialog, "tree").currentItem()->text(0), "alice");
                  auto& list = Child<QTreeView>(dialog, "details");
                  ASSERT_EQ(list.model()->rowCount(), 1);
                  EXPECT_EQ(list.model()->index(0, 0).data().toString(), "Main vault");
              }),
              NavigationEnd::Cancel);
}

TEST_F(NavigationDialogTest, AnIssueWithoutThePublishingRightIsRefusedWithANotice)
{
    StartAt("I5");
    EXPECT_EQ(Run([&](QWidget& dialog) {
                  bool told = false;
                  Serve("notice", [&](QWidget& notice) {
                      told = notice.objectName() == "notice";
                      notice.close();
                  });
                  QTest::mouseClick(&Child<QPushButton>(dialog, "newAfter"), Qt::LeftButton);
                  QTest::qWait(20);
                  EXPECT_TRUE(told);
                  EXPECT_TRUE(dialog.isVisible());
              }),
              NavigationEnd::Cancel);
}

TEST_F(NavigationDialogTest, ADisciplineIsMadeWhereTheUserMayAndAskedForWhereNoneExists)
{
    // Issue 2 gives the right: the new discipline is chosen for the document.
    StartAt("I2");
    ASSERT_EQ(Run([&](QWidget& dialog) {
                  Serve("publishDetails", [](QWidget& details) {
                      Serve("disciplineName", [](QWidget& name) {
                          ::test::Type(Child<QLineEdit>(name, "name"), "Mechanical");
                          ::test::Snapshot(name, "discipline_name");
                          QTest::keyClick(&name, Qt::Key_Return);
                      });
                      ::test::Click(details, "newDiscipline");
                      EXPECT_EQ(Child<QComboBox>(details, "discipline").currentText(),
                                "Mechanical");
                      ::test::Snapshot(details, "publish_details_new_discipline");
                      QTest::keyClick(&details, Qt::Key_Return);
                  });
                  ::test::Click(dialog, "newAfter");
              }),
              NavigationEnd::Ok);
    EXPECT_EQ(output.discipline, "Mechanical");
    EXPECT_FALSE(output.disciplineGuid.empty());
    EXPECT_NE(output.disciplineGuid, "K2");

    // Issue 6 has none and gives no right to make one: the user is told both, and stays.
    output = {};
    StartAt("I6");
    std::vector<QString> told;
    EXPECT_EQ(Run([&](QWidget& dialog) {
                  Serve("publishDetails", [&](QWidget& details) {
                      Serve("QMessageBox", [&](QWidget& none) {
                          told.push_back(dynamic_cast<QMessageBox&>(none).text());
                          Serve("QMessageBox", [&](QWidget& right) {
                              told.push_back(dynamic_cast<QMessageBox&>(right).text());
                          });
                      });
                      QTest::keyClick(&details, Qt::Key_Return);
                      QTest::qWait(100);
                      EXPECT_TRUE(details.isVisible());
                  });
                  ::test::Click(dialog, "newAfter");
                  QTest::qWait(20);
                  EXPECT_TRUE(dialog.isVisible());
              }),
              NavigationEnd::Cancel);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told[0].contains("no discipline")) << told[0].toStdString();
    EXPECT_TRUE(told[1].contains("may not create")) << told[1].toStdString();
    EXPECT_FALSE(output.containerChosen);
}

TEST(NoVault, AUserWithoutContainersIsToldAndOfferedTheServicesSite)
{
    ::test::WriteScratch("service/store.json",
                         R"({"users": {"bob": "secret"}, "containers": {}, "documents": {}})");
    ::test::DocService service;
    Settings() = {};
    Settings().machineLogin = "127.0.0.1";
    test::ScriptedLogin login;
    login.entries.push_back(LoginEntry{
        .host = "127.0.0.1:" + std::to_string(service.port), .user = "bob", .password = "secret"});
    QLNSHelper helper;
    ASSERT_EQ(helper.InitConnection(&login), platform::S_OK);
    const NavigationResult input{.session = helper.Session(), .userName = "bob"};
    PublishContext output;
    bool shown = false;
    Serve("noVault", [&](QWidget& note) {
        shown = true;
        EXPECT_TRUE(Child<QPushButton>(note, "visitSite").isVisible());
        ::test::Snapshot(note, "no_vault");
    });
    NetPublishWindows windows;
    EXPECT_EQ(windows.RunNavigation(0, input, output), NavigationEnd::NoVault);
    EXPECT_TRUE(shown);
    StopServing();
}

TEST(PublishChoice, EachButtonGivesItsForm)
{
    for (const auto& [button, result] : {std::pair{"layered", CPublishChoiceDlg::LayeredDocument},
                                         {"smallFormat", CPublishChoiceDlg::SmallFormatDocument}}) {
        CPublishChoiceDlg dialog;
        WhenModal([button = button](QWidget& shown) {
            ::test::Snapshot(shown, "publish_choice");
            ::test::Click(shown, button);
        });
        EXPECT_EQ(dialog.Run(), 1);
        EXPECT_EQ(dialog.Result(), result);
    }
}

TEST(DetailsDialogs, TheSheetNameAndDescriptionFollowTheServicesRules)
{
    struct Case {
        QString sheet;
        QString description;
        const char* refusal; ///< a part of the box's text; none for accepted
    };
    for (const Case& c : {Case{QString(25, 'S'), QString(45, 'd'), nullptr},
                          Case{"", "", "Enter a sheet name"}, Case{".A", "", "full stop"},
                          Case{"A&B", "", "\"&\""}, Case{"A-1", QString(46, 'd'), "at most 45"}}) {
        SCOPED_TRACE(c.sheet.toStdString());
        PublishContext context;
        QLNSNavigate navigator;
        CDocDetailsDlg dialog(context, navigator);
        Child<QLineEdit>(dialog, "sheet").setText(c.sheet);
        Child<QLineEdit>(dialog, "description").setText(c.description);
        QString told;
        WhenModal([&](QWidget& shown) {
            if (c.refusal)
                WhenModal([&](QWidget& box) { told = dynamic_cast<QMessageBox&>(box).text(); });
            QTest::keyClick(&shown, Qt::Key_Return);
            QTest::qWait(30);
            EXPECT_EQ(shown.isVisible(), c.refusal != nullptr);
        });
        (void)dialog.Run();
        if (c.refusal)
            EXPECT_TRUE(told.contains(c.refusal)) << told.toStdString();
        else
            EXPECT_EQ(context.sheet, c.sheet.toStdString());
    }
}

TEST(DisciplineName, ANewNameMustBeValidAndDifferFromTheContainersNames)
{
    const std::vector<std::string> existing = {"Civil"};
    struct Case {
        QString name;
        const char* refusal;
    };
    for (const Case& c :
         {Case{"civil", nullptr}, Case{QString(25, 'x'), nullptr}, Case{"Civil", "already has"},
          Case{"Pipe#2", "\"#\""}, Case{"", "Enter a name"}}) {
        SCOPED_TRACE(c.name.toStdString());
        CDisciplineNameDlg dialog;
        dialog.SetExistingNames(existing);
        QString told;
        WhenModal([&](QWidget& shown) {
            if (c.refusal)
                WhenModal([&](QWidget& box) { told = dynamic_cast<QMessageBox&>(box).text(); });
            ::test::Type(Child<QLineEdit>(shown, "name"), c.name);
            QTest::keyClick(&shown, Qt::Key_Return);
            QTest::qWait(30);
        });
        const bool accepted = dialog.Run();
        EXPECT_EQ(accepted, c.refusal == nullptr);
        if (c.refusal)
            EXPECT_TRUE(told.contains(c.refusal)) << told.toStdString();
        else
            EXPECT_EQ(dialog.Name(), c.name.toStdString());
    }
}

TEST(NavigationOptions, OnlyThePlacesThatExistAreOffered)
{
    Settings() = {};
    CNavigationOptionsDlg neither;
    neither.lastLocation = false;
    EXPECT_EQ(neither.Run(), CNavigationOptionsDlg::StartTop);

    Settings().navigationRadio = 1;
    CNavigationOptionsDlg foundOnly;
    foundOnly.lastLocation = false;
    foundOnly.foundLocation = true;
    WhenModal([](QWidget& shown) {
        EXPECT_TRUE(Child<QRadioButton>(shown, "startLast").isHidden());
        EXPECT_TRUE(Child<QRadioButton>(shown, "startFound").isChecked());
        QTest::keyClick(&shown, Qt::Key_Return);
    });
    EXPECT_EQ(foundOnly.Run(), CNavigationOptionsDlg::StartFound);
    EXPECT_EQ(Settings().navigationRadio, 3);
}

// A new entry of the list shows its time with the whole year, as a listed document does.
TEST(NavigationList, DatesCarryTheWholeYear)
{
    EXPECT_EQ(EntryTime({.year = 2026, .month = 3, .day = 7, .hour = 9, .minute = 5, .second = 2})
                  .toStdString(),
              "03/07/2026 09:05:02");
    EXPECT_EQ(
        EntryTime({.year = 2031, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 59})
            .toStdString(),
        "12/31/2031 23:59:59");
}

} // namespace
} // namespace netpublish::ui
