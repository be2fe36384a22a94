// The report control as a container shows it: a button whose click runs the export that the page
// set up and then tells the container.
#include "../../ledgerdb/reports/ledger_fixture.h"
#include "controls/hosting/ui/hosted_control.h"
#include "controls/reportwriter/report_writer_class.h"
#include "platform/class_table.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/ui/windows.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace controls::reportwriter {
namespace {

class ReportWriterButton : public testing::Test {
protected:
    void SetUp() override
    {
        platform::CreateFolders(folder);
        platform::RegistryKey(platform::RegistryRoot::LocalMachine, platform::InstallerKey)
            .WriteString("DefaultDir", folder);
        test::WriteScratch("reports/accttemp1.txt", "<html><body><table>\n");
        ASSERT_EQ(platform::CreateInstance(ReportWriterProgId, control), platform::S_OK);
        host = control.As<IReportWriterHost>();
        ASSERT_TRUE(host);
        host->Host([] { return QUrl::fromLocalFile("/pages/accounting.html"); }, nullptr);
        script = host->ScriptObject();
        button = qobject_cast<QPushButton*>(control->Control());
        ASSERT_TRUE(button);
        window.resize(200, 60);
        button->setParent(&window);
        button->resize(window.size());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    /// Calls a method of the page's script object by name, as the page does.
    void Call(const char* name, std::initializer_list<QVariant> arguments)
    {
        std::vector<QGenericArgument> given;
        for (const QVariant& each : arguments)
            given.push_back(Q_ARG(QVariant, each));
        given.resize(4);
        ASSERT_TRUE(QMetaObject::invokeMethod(script, name, given[0], given[1], given[2], given[3]))
            << name;
    }

    test::RecordingSink boxes;
    std::string folder = test::Scratch("reports").string();
    std::string detail = folder + "/detail.xml";
    QWidget window;
    platform::Ptr<IHostedControl> control;
    platform::Ptr<IReportWriterHost> host;
    QObject* script = nullptr;
    QPushButton* button = nullptr;
};

TEST_F(ReportWriterButton, AClickExportsWhenThePageSetDataAndThenFiresClick)
{
    // The container hears the stock Click event; whether the export was there by then is noted.
    std::vector<bool> exportedWhenHeard;
    QAction relay;
    ASSERT_TRUE(QObject::connect(script, SIGNAL(Click()), &relay, SLOT(trigger())));
    QObject::connect(&relay, &QAction::triggered,
                     [&] { exportedWhenHeard.push_back(platform::FileExists(detail)); });

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_THAT(exportedWhenHeard, testing::ElementsAre(false));

    const std::string database =
        test::MakeAccountingMonth(test::Scratch("2-2004.MDB").string(), 2004, 2, 10);
    Call("SetDB", {QString::fromStdString(database)});
    Call("SetTable", {"SetAccounting"});
    Call("SetSelectLength", {0});
    Call("SetSelect", {"Key", 0});
    Call("SetWhere", {"none", "", "", ""});
    Call("SetData", {"export", 0});
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_THAT(exportedWhenHeard, testing::ElementsAre(false, true));
    EXPECT_THAT(boxes.Texts(), testing::IsEmpty());
}

TEST_F(ReportWriterButton, ThePropertyPageIsServedAndHoldsNothing)
{
    platform::Ptr<IHostedControl> page;
    ASSERT_EQ(platform::CreateInstance(ReportWriterPropPageProgId, page), platform::S_OK);
    EXPECT_EQ(page->Control()->windowTitle(), "General");
    EXPECT_TRUE(page->Control()->findChildren<QWidget*>().isEmpty());
}

TEST_F(ReportWriterButton, AQueryNamedWithoutAnExtensionIsSavedAsAQueryFile)
{
    Call("SetTable", {"SetAccounting"});
    for (const char* typed : {"march", "march.xml"}) {
        test::WhenModal([typed](QWidget& window) {
            auto* name = window.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(typed);
            QMetaObject::invokeMethod(&window, "accept");
        });
        Call("SaveAsQuery", {});
    }
    // The open box offers "*.qry"; a name with an extension of its own keeps it.
    EXPECT_TRUE(platform::FileExists(folder + "/march.qry"));
    EXPECT_TRUE(platform::FileExists(folder + "/march.xml"));
    EXPECT_FALSE(platform::FileExists(folder + "/march"));
}

} // namespace
} // namespace controls::reportwriter
