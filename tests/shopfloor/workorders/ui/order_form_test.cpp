// The work orders of the main program through the real work-order library, its form answered as
// an operator would answer it, through the page's own script.
#include "../../../ledgerdb/reports/ledger_fixture.h"
#include "../../shell/heard_station.h"
#include "imaging/vectorcode/juv_header.h"
#include "ledgerdb/client/period.h"
#include "ledgerdb/reports/column_captions.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/station.h"
#include "records/station_record.h"
#include "shopfloor/delivery/ui/deliver_command.h"
#include "shopfloor/jobs/job_file.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_menus.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/logs/ui/accounting_feature.h"
#include "shopfloor/output/print_shop.h"
#include "shopfloor/queues/notices.h"
#include "shopfloor/queues/queue.h"
#include "shopfloor/queues/ui/queue_feature.h"
#include "shopfloor/sending/ui/send_feature.h"
#include "shopfloor/settings/contact_defaults.h"
#include "shopfloor/settings/key_registration.h"
#include "shopfloor/shell/command_ids.h"
#include "shopfloor/shell/lan_link.h"
#include "shopfloor/shell/mail_session.h"
#include "shopfloor/shell/ui/main_frame.h"
#include "shopfloor/workorders/order_bytes.h"
#include "shopfloor/workorders/ui/work_order_feature.h"
#include "support/own_display.h"
#include "support/private_lan.h"
#include "support/recording_sink.h"
#include "support/ui/windows.h"

#include <QApplication>
#include <QDate>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <dlfcn.h>

#include <filesystem>

namespace shopfloor::workorders {
namespace {

using platform::S_OK;
using test::Scratch;
using test::Shell;

// The library registers the address scheme of its pages when it is loaded, which must be before
// the application object exists: as the program does in main.
const bool libraryLoaded =
    dlopen(test::BinaryPath("libOrderForms.so").c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);

constexpr int Patience = 30000;

QVariant Script(QWebEngineView& view, const QString& script)
{
    QVariant result;
    QEventLoop loop;
    view.page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        loop.quit();
    });
    QTimer::singleShot(Patience, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > Patience)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

bool Shows(QWebEngineView& view, const QString& page)
{
    return view.url().toString().contains(page, Qt::CaseInsensitive) &&
           Script(view, "document.readyState == 'complete' && !!window.yzoHost").toBool();
}

/// Answers the next order form: every field filled and the company set to `company`, or, for
/// none, cancelled.
void AnswerOrderForm(std::optional<QString> company)
{
    test::WhenModal([company](QWidget& dialog) {
        ASSERT_EQ(dialog.objectName(), "workOrderDialog");
        auto* view = dialog.findChild<QWebEngineView*>("browser");
        ASSERT_TRUE(view);
        ASSERT_TRUE(WaitFor([&] { return Shows(*view, "ORDERFORM.HTML"); }));
        if (!company) {
            Script(*view, "window.location.href = 'YZOORDERFORMCLOSE.HTML';");
        } else {
            Script(*view, QString(R"(
                for (const element of document.forms[0].elements) {
                    if (element.type == 'text' || element.type == 'textarea')
                        element.value = element.name == 'COMPANY_VAL' ? '%1' : 'v';
                    else if (element.type == 'select-one')
                        element.selectedIndex = element.options.length - 1;
                }
                document.forms[0].requestSubmit();)")
                              .arg(*company));
            ASSERT_TRUE(WaitFor([&] { return Shows(*view, "ORDERRECEIPT.HTML"); }));
            Script(*view, "window.location.href = 'YZOORDERRECEIPTCLOSE.HTML';");
        }
        EXPECT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
    });
}

class WorkOrders : public testing::Test {
protected:
    WorkOrders() { EXPECT_TRUE(libraryLoaded); }

    std::string Caption(std::uint32_t field)
    {
        std::string caption;
        EXPECT_EQ(feature.Objects().FieldName(field, caption), S_OK);
        return caption;
    }

    shell::Station station;
    shell::MainFrame frame{station};
    ui::WorkOrderFeature& feature = ui::WorkOrderFeature::Of(frame.GetWorkspace());
};

TEST_F(WorkOrders, AnEmptyStationStartsAndTakesItsCaptionsFromTheWorkOrder)
{
    ASSERT_TRUE(feature.StartUp(static_cast<std::uint32_t>(frame.winId())));
    const ledgerdb::reports::ColumnCaptionMap& shown = ledgerdb::reports::Captions();
    EXPECT_EQ(shown.Caption("DeliveryCity"), Caption(9) + " " + Caption(13));
    EXPECT_EQ(shown.Name(Caption(1)), "SetAccounting.UserName");
    EXPECT_EQ(shown.Caption("Key"), ledgerdb::reports::ColumnCaptionMap().Caption("Key"));
    EXPECT_EQ(feature.Objects().LabelNames()[12], Caption(9));
    EXPECT_EQ(feature.Objects().LabelNames()[0], "File name");
    for (const WorkOrderFieldDef& field : feature.Definitions().fields)
        EXPECT_TRUE(field.flagA);
    EXPECT_EQ(station.LabelFields().DisplayName(8), Caption(0)) << "the label editor's company";
    EXPECT_EQ(station.LabelFields().DisplayName(25), Caption(2));
}

TEST_F(WorkOrders, NewJobsStartWithTheShopsOwnDefaults)
{
    const auto line = [](std::string_view key, std::string_view value) {
        return ComplementText(key) + "=" + ComplementText(value) + "\r\n";
    };
    platform::ReplaceFile(platform::WindowsFolder() + "/WOCust.ini",
                          platform::AsBytes("[" + ComplementText("IDC_COMPANY") + "]\r\n" +
                                            line("def", "1") + line("defText", "The Shop")));
    ASSERT_TRUE(feature.StartUp(static_cast<std::uint32_t>(frame.winId())));
    EXPECT_EQ(station.Values().Contact.Company, "The Shop");
    EXPECT_EQ(jobs::Job(jobs::JobFeature::Of(frame.GetWorkspace()).Context()).Header.Company,
              "The Shop");
}

TEST_F(WorkOrders, AGoneFolderAsksForAnotherAndACancelEndsTheStart)
{
    const std::string gone = Scratch("gone");
    station.Tree().SetSettingString(WorkOrderFolderKey, gone);
    const test::RecordingSink boxes;
    test::WhenModal([](QWidget&) {});
    EXPECT_FALSE(feature.StartUp(static_cast<std::uint32_t>(frame.winId())));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find(gone), std::string::npos);
    EXPECT_EQ(station.Tree().GetSettingString(WorkOrderFolderKey), gone);

    const std::string chosen = Scratch("orders");
    std::filesystem::create_directories(chosen);
    test::WhenModal([&](QWidget& prompt) {
        auto& files = dynamic_cast<QFileDialog&>(prompt);
        files.setDirectory(QString::fromStdString(chosen));
        files.selectFile(QString::fromStdString(chosen));
        QMetaObject::invokeMethod(&files, "accept");
    });
    ASSERT_TRUE(feature.StartUp(static_cast<std::uint32_t>(frame.winId())));
    EXPECT_EQ(station.Tree().GetSettingString(WorkOrderFolderKey), chosen);
    EXPECT_TRUE(std::filesystem::exists(chosen + "/WOINFO.XML"));
}

/// Answers the customizer that shows `page`: with `edits` made and confirmed, or cancelled.
void AnswerCustomizer(const QString& page, std::optional<QString> edits)
{
    test::WhenModal([page, edits](QWidget& dialog) {
        auto* view = dialog.findChild<QWebEngineView*>("browser");
        ASSERT_TRUE(view);
        ASSERT_TRUE(WaitFor([&] { return Shows(*view, page); }));
        if (edits) {
            Script(*view, *edits + "document.forms[0].requestSubmit();");
            ASSERT_TRUE(WaitFor([&] { return Shows(*view, "PREVIEW.HTML"); }));
            Script(*view, "window.location.href = 'ORDERFORMCUSTDONE.HTML';");
        } else {
            Script(*view, "window.location.href = 'YZOORDERFORMDCUSTCLOSE.HTML';");
        }
        EXPECT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
    });
}

TEST_F(WorkOrders, TheFramesCustomizersReachTheWorkOrderAndItsNewTitlesAreTaken)
{
    ASSERT_TRUE(feature.StartUp(static_cast<std::uint32_t>(frame.winId())));
    AnswerCustomizer("ORDERFORMCUST.HTML",
                     "document.getElementById('COMPANY_TTL_VAL').value = 'Customer Firm';");
    ASSERT_TRUE(frame.GetWorkspace().Commands().Run(cmd::CustomizeOrderForm));
    EXPECT_EQ(ledgerdb::reports::Captions().Caption("Company"), "Customer Firm");

    AnswerCustomizer("ORDERFORMDCUST.HTML", std::nullopt);
    ASSERT_TRUE(frame.GetWorkspace().Commands().Run(cmd::CustomizeDisketteOrderForm));
    EXPECT_EQ(ledgerdb::reports::Captions().Caption("Company"), "Customer Firm");
}

class JobOrders : public WorkOrders {
protected:
    JobOrders()
    {
        EXPECT_TRUE(feature.StartUp(static_cast<std::uint32_t>(frame.winId())));
        records::PrinterOptions& options = station.Values().Printer;
        options.CalsOutMode = records::OutputMode::File;
        options.CalsOutDirectory = Scratch("out");
        options.ReverseCollation = false;
        // Drawings that the operator added, which no plot-control file has set up.
        for (const char* name : {"a.tif", "b.tif"})
            output::AddScan(job, name).PaperRule = records::PaperRule::Default;
        job.Header.Company = "Old Company";
        job.SetModified(false);
    }

    jobs::JobWindow& window = jobs::JobFeature::Of(frame.GetWorkspace()).GetCurrentJobView();
    jobs::Job& job = window.GetJob();
};

TEST_F(JobOrders, AConfirmedFormPrintsOnceAndACancelledOneNothing)
{
    station.Values().Job.PreventBlankJobInfo = true;
    AnswerOrderForm(std::nullopt);
    ASSERT_TRUE(window.Commands().Run(cmd::PrintPostScript));
    EXPECT_EQ(Shell("ls out 2>/dev/null; true"), "");
    EXPECT_EQ(job.Header.Company, "Old Company");
    EXPECT_EQ(ui::OrderFormOf(window).Mode(), SendCode::Cancelled);

    AnswerOrderForm("Ordered");
    test::WhenModal([](QWidget& sheet) { test::Click(sheet, "ok"); });
    ASSERT_TRUE(window.Commands().Run(cmd::PrintPostScript));
    EXPECT_EQ(Shell("ls out"), "a.PS\nb.PS\n");
    EXPECT_EQ(job.Header.Company, "Ordered");
    EXPECT_FALSE(job.IsModified());
}

TEST_F(JobOrders, APrintShowsNoFormWithoutTheSettingOrForAJobThatCameWithItsOwnSetUp)
{
    const auto printsWithoutForm = [this] {
        test::WhenModal([](QWidget& sheet) {
            EXPECT_NE(sheet.objectName(), "workOrderDialog");
            test::Click(sheet, "ok");
        });
        ASSERT_TRUE(window.Commands().Run(cmd::PrintPostScript));
        EXPECT_EQ(Shell("ls out && rm -r out"), "a.PS\nb.PS\n");
    };
    printsWithoutForm();

    // A plot-control file or a ticket gave the first drawing its paper rule.
    station.Values().Job.PreventBlankJobInfo = true;
    job.Drawings().front()->PaperRule = records::PaperRule::Keep;
    printsWithoutForm();
}

TEST_F(JobOrders, EditingTheFormMarksTheJobModifiedOnlyWhenItIsConfirmed)
{
    AnswerOrderForm(std::nullopt);
    ASSERT_TRUE(window.Commands().Run(cmd::EditOrderForm));
    EXPECT_FALSE(job.IsModified());
    EXPECT_EQ(job.Header.Company, "Old Company");

    AnswerOrderForm("Edited");
    ASSERT_TRUE(window.Commands().Run(cmd::EditOrderForm));
    EXPECT_TRUE(job.IsModified());
    EXPECT_EQ(job.Header.Company, "Edited");
    EXPECT_EQ(Shell("ls out 2>/dev/null; true"), "") << "editing prints nothing";
}

TEST_F(JobOrders, AConfirmedFormChangesOnlyTheOrdersBytesOfTheJobFile)
{
    const std::vector<std::uint8_t> stored = FilledHeaderBytes();
    job.Header = records::Decode<records::JobHeader>(stored);
    job.Save(Scratch("before.job"));
    AnswerOrderForm("Confirmed");
    ASSERT_TRUE(window.Commands().Run(cmd::EditOrderForm));
    ASSERT_EQ(job.Header.Company, "Confirmed");
    job.SaveCopy(Scratch("after.job"));
    ExpectOnlyOrderBytesChanged("before.job", "after.job", stored);
}

TEST_F(JobOrders, TheFormOpenedAgainKeepsTheDueDateEnteredBefore)
{
    // The last of every list: the last day of the year after this one.
    AnswerOrderForm("Ordered");
    ASSERT_TRUE(window.Commands().Run(cmd::EditOrderForm));
    const std::string due = fmt::format("December 31, {}", QDate::currentDate().year() + 1);
    ASSERT_EQ(job.Header.DateDue, due);

    QString shown, receipt;
    test::WhenModal([&](QWidget& dialog) {
        auto* view = dialog.findChild<QWebEngineView*>("browser");
        ASSERT_TRUE(view);
        ASSERT_TRUE(WaitFor([&] { return Shows(*view, "ORDERFORM.HTML"); }));
        shown = Script(*view, "['MONTH', 'DAY', 'YEAR'].map(part => "
                              "document.getElementsByName('DUE_' + part + '_VAL')[0].value)"
                              ".join(' ')")
                    .toString();
        Script(*view, "document.forms[0].requestSubmit();");
        ASSERT_TRUE(WaitFor([&] { return Shows(*view, "ORDERRECEIPT.HTML"); }));
        receipt = Script(*view, "document.body.innerText").toString();
        Script(*view, "window.location.href = 'YZOORDERRECEIPTCLOSE.HTML';");
        EXPECT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
    });
    ASSERT_TRUE(window.Commands().Run(cmd::EditOrderForm));
    EXPECT_EQ(shown.toStdString(), fmt::format("December 31 {}", QDate::currentDate().year() + 1));
    EXPECT_THAT(receipt.toStdString(),
                testing::HasSubstr(fmt::format("31-December-{}", QDate::currentDate().year() + 1)));
    EXPECT_EQ(job.Header.DateDue, due);
}

TEST_F(JobOrders, TheFormOfANewJobShowsTheOrderThatItWillBeBookedWith)
{
    // The last customer sent became the default, and a new job starts from it after a restart.
    records::JobHeader customer = station.Values().Contact;
    customer.Company = "Harbour Works";
    customer.Project = "Pier 9";
    customer.PONumber = "PO-77";
    customer.Contact = "Ann Lee";
    customer.DeliveryAddress = {
        .Line1 = "Dock 4", .City = "Leeds", .State = "WY", .PostalCode = "LS1"};
    customer.BillingAddress = {
        .Line1 = "1 Quay Street", .City = "Hull", .State = "EY", .PostalCode = "HU1"};
    TakeJobContactDefaults(station.Config(), customer);
    job.Header = jobs::Job(job.Context()).Header;
    ASSERT_FALSE(job.Header.HasBeenEdited);
    ASSERT_EQ(job.Header.Project, "Pier 9");

    std::map<std::string, QString> shown;
    QString asked;
    test::WhenModal([&](QWidget& dialog) {
        auto* view = dialog.findChild<QWebEngineView*>("browser");
        ASSERT_TRUE(view);
        ASSERT_TRUE(WaitFor([&] { return Shows(*view, "ORDERFORM.HTML"); }));
        test::Snapshot(dialog, "order-form-new-job");
        for (const char* field : {"COMPANY", "PROJ", "PO_NUM", "DEL_ADD_CITY", "BILL_ADD_1"})
            shown[field] =
                Script(*view, QString("document.getElementsByName('%1_VAL')[0].value").arg(field))
                    .toString();
        // Nothing of the order shown is asked for again.
        Script(*view, "window.told = ''; window.alert = text => { window.told = text; };"
                      "document.forms[0].requestSubmit();");
        ASSERT_TRUE(WaitFor([&] {
            return Shows(*view, "ORDERRECEIPT.HTML") ||
                   !Script(*view, "window.told").toString().isEmpty();
        }));
        asked = Script(*view, "window.told").toString();
        Script(*view,
               QString("window.location.href = '%1';")
                   .arg(asked.isEmpty() ? "YZOORDERRECEIPTCLOSE.HTML" : "YZOORDERFORMCLOSE.HTML"));
        EXPECT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
    });
    test::Snapshot(window, "job-window-new-job");
    ASSERT_TRUE(window.Commands().Run(cmd::EditOrderForm));
    // Only the due date, which no customer's order carries over, is asked for.
    EXPECT_EQ(asked.section("filled in:", 1).simplified(), "Due date") << asked.toStdString();
    EXPECT_EQ(shown["COMPANY"], "Harbour Works");
    EXPECT_EQ(shown["PROJ"], "Pier 9");
    EXPECT_EQ(shown["PO_NUM"], "PO-77");
    EXPECT_EQ(shown["DEL_ADD_CITY"], "Leeds");
    EXPECT_EQ(shown["BILL_ADD_1"], "1 Quay Street");
}

TEST_F(JobOrders, TheReceiptShowsTheJobsOrderFromTheJobMenuAndTheDrawingMenu)
{
    QMenu drawingMenu;
    window.Commands().Fill(drawingMenu, jobs::DrawingMenu(window));
    const auto lines = drawingMenu.actions();
    const auto found = std::ranges::find(
        lines, QString("command%1").arg(static_cast<int>(cmd::ViewQueuedOrderReceipt)),
        &QAction::objectName);
    ASSERT_NE(found, lines.end());
    QAction* drawingLine = *found;
    const std::function<void()> ways[] = {
        [this] { ASSERT_TRUE(window.Commands().Run(cmd::ViewOrderReceipt)); },
        [drawingLine] { drawingLine->trigger(); }};
    for (const auto& show : ways) {
        QString text;
        test::WhenModal([&text](QWidget& dialog) {
            auto* view = dialog.findChild<QWebEngineView*>("browser");
            ASSERT_TRUE(view);
            ASSERT_TRUE(WaitFor([&] { return Shows(*view, "ORDERRECEIPT.HTML"); }));
            text = Script(*view, "document.body.innerText").toString();
            Script(*view, "window.location.href = 'YZOORDERRECEIPTCLOSE.HTML';");
            EXPECT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
        });
        show();
        EXPECT_TRUE(text.contains("Old Company")) << text.toStdString();
        EXPECT_TRUE(text.contains("b.tif")) << "with the job's drawings";
    }
    EXPECT_FALSE(job.IsModified());
}

TEST_F(JobOrders, TheReceiptNamesTheCustomersDrawingsAsTheBooksDoNotTheirConvertedFiles)
{
    // The second drawing was converted for printing; its file names the customer's.
    const auto header = imaging::StoreJuvHeader(
        {.sourceName = Scratch("floor_plan.plt").string(), .sourceFormat = 4});
    records::Image& converted = *job.Drawings()[1];
    converted.FileName =
        test::WriteScratch("JUV/floor_plan.JUV", std::string(header.begin(), header.end()))
            .string();
    converted.FileFormat = records::FileFormat::VectorCode;
    // A page of a PDF, whose raster does not name the document.
    records::Image& page = output::AddScan(job, "JUV/flange_P1.TIF");
    page.SourceDocument = Scratch("flange.pdf").string();

    QString text;
    test::WhenModal([&text](QWidget& dialog) {
        auto* view = dialog.findChild<QWebEngineView*>("browser");
        ASSERT_TRUE(view);
        ASSERT_TRUE(WaitFor([&] { return Shows(*view, "ORDERRECEIPT.HTML"); }));
        text = Script(*view, "document.body.innerText").toString();
        Script(*view, "window.location.href = 'YZOORDERRECEIPTCLOSE.HTML';");
        EXPECT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
    });
    ASSERT_TRUE(window.Commands().Run(cmd::ViewOrderReceipt));
    for (const char* shown : {"a.tif", "floor_plan.plt", "flange.pdf"})
        EXPECT_TRUE(text.contains(shown)) << shown << " in " << text.toStdString();
    for (const char* hidden : {"floor_plan.JUV", "flange_P1.TIF"})
        EXPECT_FALSE(text.contains(hidden)) << hidden << " in " << text.toStdString();
}

TEST_F(JobOrders, AQueuedJobsReceiptIsWrittenForItsNotice)
{
    job.Header.Company = "Receipt & Co";
    job.Save(Scratch("queued.job"));
    const std::string receipt = Scratch("JobTicket.html");
    ASSERT_EQ(WriteOrderReceiptOfJobFile(feature.Objects(), job.Context(), Scratch("queued.job"),
                                         receipt),
              S_OK);
    const std::string page = test::Slurp(receipt);
    EXPECT_NE(page.find("'Receipt & Co'"), std::string::npos) << "among the page's values";
    EXPECT_NE(page.find("a.tif"), std::string::npos) << "with its drawings";
    EXPECT_NE(WriteOrderReceiptOfJobFile(feature.Objects(), job.Context(), Scratch("none.job"),
                                         Scratch("none.html")),
              S_OK);
}

TEST_F(JobOrders, ADeliveredJobTakesTheDefaultsThatSaySomethingUnlessItsOrderWasFilledIn)
{
    AnswerCustomizer("ORDERFORMCUST.HTML",
                     "document.getElementById('COMPANY_DVAL').value = 'The Print Shop';");
    ASSERT_TRUE(frame.GetWorkspace().Commands().Run(cmd::CustomizeOrderForm));
    job.Header.Contact = "Zo\xC3\xAB";
    const auto delivered = [this](const std::string& queue) {
        std::filesystem::create_directories(Scratch(queue));
        EXPECT_TRUE(delivery::DeliverJob(window, Scratch(queue).string()));
        const std::string path = Shell("ls " + queue + "/00000001/*.JOB");
        return jobs::ReadJobFile(Scratch(path.substr(0, path.size() - 1)).string()).Blocks.Header;
    };

    const records::JobHeader fresh = delivered("fresh");
    EXPECT_EQ(fresh.Company, "The Print Shop");
    EXPECT_EQ(fresh.Contact, "Zo\xC3\xAB") << "a field without a default keeps the job's text";

    job.Header.Company = "Old Company";
    job.Header.HasBeenEdited = true;
    EXPECT_EQ(delivered("edited").Company, "Old Company") << "the customer's order stays";
}

TEST(StationOrders, AJobPrintedOnAnotherStationTakesTheDefaultsOnTheWay)
{
    ASSERT_TRUE(libraryLoaded);
    test::WritePrivateLanLink([](platform::IniFile& ini) {
        ini.SetString("Vendrask", "Base", Scratch("base").string());
    });
    shell::Station station({.lanLinkLibrary = shell::LanLink::LibraryName});
    ASSERT_TRUE(station.Lan());
    shell::MainFrame frame{station};
    shell::Workspace& workspace = frame.GetWorkspace();
    ui::WorkOrderFeature& feature = ui::WorkOrderFeature::Of(workspace);
    ASSERT_TRUE(feature.StartUp(static_cast<std::uint32_t>(frame.winId())));
    AnswerCustomizer("ORDERFORMCUST.HTML",
                     "document.getElementById('COMPANY_DVAL').value = 'The Print Shop';");
    ASSERT_TRUE(workspace.Commands().Run(cmd::CustomizeOrderForm));

    // The other station is this one: its queue, shared and heard on the link.
    const test::HeardQueue heard = test::HearOwnSharedQueue(station);
    ASSERT_NE(heard.index, 0);

    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    output::AddScan(window.GetJob(), "a.tif");
    window.GetJob().Header.Contact = "Zo\xC3\xAB";
    // With the job's own options, so that no settings dialog asks.
    sending::SendFeature::Of(workspace).PrintToStation(window, 36100 + heard.index);
    const std::string path = Shell("ls incoming/0*/*.JOB");
    ASSERT_FALSE(path.empty());
    const records::JobHeader sent =
        jobs::ReadJobFile(Scratch(path.substr(0, path.size() - 1)).string()).Blocks.Header;
    EXPECT_EQ(sent.Company, "The Print Shop");
    EXPECT_EQ(sent.Contact, "Zo\xC3\xAB");
}

TEST_F(JobOrders, AnErrorNoticeParsesAsMimeWithTheJobsReceiptAttached)
{
    // Python's own parser reads the message that the mail program is given.
    const std::filesystem::path program = test::WriteScratch("sendmail", R"py(#!/usr/bin/env python3
import email, email.policy, os, sys
mail = email.message_from_binary_file(sys.stdin.buffer, policy=email.policy.strict)
with open(os.path.dirname(sys.argv[0]) + "/sent", "w", encoding="utf-8") as sent:
    for part in mail.iter_attachments():
        print(part.get_filename(), b"'Receipt & Co'" in part.get_content(), sep="|", file=sent)
)py");
    permissions(program, std::filesystem::perms::owner_all);
    (void)shell::CMapiSession(station.Tree());
    station.Tree().SetSettingString("GENERAL/SETTINGS/MAILPROGRAM", program.string());
    station.Tree().SetSettingBool("GENERAL/SETTINGS/HONOREMAIL", true);
    job.Header.Company = "Receipt & Co";
    job.Header.EmailAddress = "zoe@example.org";
    job.Header.EmailNotices = records::EmailNotices::Error;
    std::filesystem::create_directories(Scratch("in/a"));
    job.Save(Scratch("in/a/a.JOB"));
    test::WriteScratch("in/PER_Q.INI", "[PLOTTER]\nDefaultPrinter=64\n");
    queues::CreateQueueFile(Scratch("in/IN.Q").string(), {});

    queues::QueueContext& context = queues::QueueFeature::Of(frame.GetWorkspace()).Context();
    ConnectQueueReceipts(feature.Objects(), context);
    const queues::Queue queue(context, Scratch("in/IN.Q").string());
    queues::SendJobNotice(queue, Scratch("in/a/a.JOB").string(), records::EmailNotices::Error);
    EXPECT_EQ(test::Slurp(Scratch("sent")), "JobTicket.html|True\n");
}

/// The window as the display shows it, which is what the operator sees: a picture drawn from the
/// widgets would look right whatever reached the screen. Read until two readings agree, as pages
/// paint in their own time. Kept in $SHOPFLOOR_SNAPSHOTS when that is set.
QImage OnScreen(QWidget& window, const QString& name)
{
    const auto read = [&window] {
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    QElapsedTimer clock;
    clock.start();
    QImage shown = read();
    for (QImage last; shown != last && clock.elapsed() < Patience;) {
        last = shown;
        QTest::qWait(400);
        shown = read();
    }
    if (const QString folder = qEnvironmentVariable("SHOPFLOOR_SNAPSHOTS"); !folder.isEmpty())
        shown.save(folder + "/" + name + ".png");
    return shown;
}

double ShareOf(const QImage& picture, const std::function<bool(int x, int y)>& holds)
{
    std::int64_t count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += holds(x, y);
    return double(count) / (double(picture.width()) * picture.height());
}

double BlackShare(const QImage& picture)
{
    return ShareOf(picture, [&](int x, int y) { return (picture.pixel(x, y) & 0xffffff) == 0; });
}

double ChangedShare(const QImage& before, const QImage& after)
{
    if (before.size() != after.size())
        return 1;
    return ShareOf(before, [&](int x, int y) { return before.pixel(x, y) != after.pixel(x, y); });
}

/// The widgets inside `window` that have a window of their own on the display.
std::vector<std::string> NativeChildren(const QWidget& window)
{
    std::vector<std::string> native;
    for (const QWidget* child : window.findChildren<QWidget*>())
        if (!child->isWindow() && child->internalWinId())
            native.push_back(child->objectName().toStdString() + " (" +
                             child->metaObject()->className() + ")");
    return native;
}

bool ShowsPage(QWebEngineView& view)
{
    return view.url().isValid() && Script(view, "document.readyState == 'complete'").toBool();
}

// Run by TheMainWindowRepaintsAfterTheOrderFormAndThenTheAccountingView on a display of its own.
TEST_F(JobOrders, DISABLED_RepaintsOnTheDisplay)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    station.Values().Log = {.Logging = true, .OdbcLogging = true};
    shell::Workspace& workspace = frame.GetWorkspace();
    logs::InstallAccounting(workspace);
    test::MakeAccountingMonth(ledgerdb::CurrentPeriodFile(), 2005, 4, 20);
    frame.resize(1024, 768);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const WId shownAs = frame.winId();
    const QImage before = OnScreen(frame, "before");
    ASSERT_LT(BlackShare(before), 0.01);

    // The operator looks at the form and cancels it. The form is found among the windows, not as
    // the modal one: a window that stopped drawing may still be modal.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&look] {
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->objectName() == "workOrderDialog" && shown->isVisible()) {
                look.stop();
                auto* view = shown->findChild<QWebEngineView*>("browser");
                EXPECT_TRUE(view && WaitFor([&] { return Shows(*view, "ORDERFORM.HTML"); }));
                EXPECT_LT(BlackShare(OnScreen(*shown, "form")), 0.1); // the page has a black frame
                test::Click(*shown, "cancel");
            }
    });
    look.start(200);
    ASSERT_TRUE(window.Commands().Run(cmd::EditOrderForm));
    // The form's owner is the main window: none of its children became a window of its own, which
    // a web view that joins the main window later could not draw beside.
    EXPECT_THAT(NativeChildren(frame), testing::IsEmpty());

    ASSERT_TRUE(workspace.Commands().Run(cmd::Accounting));
    auto* accounting = workspace.Find(ledgerdb::CurrentPeriodFile());
    ASSERT_TRUE(accounting);
    auto* page = frame.findChild<QWebEngineView*>("browser");
    ASSERT_TRUE(page && WaitFor([&] { return ShowsPage(*page); }));
    const QImage shown = OnScreen(frame, "accounting");
    EXPECT_LT(BlackShare(shown), 0.01);
    EXPECT_GT(ChangedShare(before, shown), 0.1) << "the accounting view is not on the screen";

    ASSERT_TRUE(workspace.Close(*accounting));
    const QImage after = OnScreen(frame, "after");
    EXPECT_LT(ChangedShare(before, after), 0.01);
    // Drawn as the programs draw, the main window stays the window that it was shown as, so the
    // window id that the program handed out at its start still finds it. Through OpenGL, the first
    // web view makes it anew.
    if (qgetenv("QT_QUICK_BACKEND") != "rhi") {
        EXPECT_EQ(frame.winId(), shownAs);
    }
}

/// Both ways of drawing web views: in software, as the programs choose, and through OpenGL, which
/// the operator may choose by QT_QUICK_BACKEND.
class Repainting : public testing::TestWithParam<const char*> {};

TEST_P(Repainting, TheMainWindowRepaintsAfterTheOrderFormAndThenTheAccountingView)
{
    const std::optional<test::OwnDisplay> display = test::StartDisplay();
    if (!display)
        GTEST_SKIP() << "needs a display of Xvfb";
    std::vector<std::pair<std::string, std::string>> environment = {
        {"DISPLAY", display->name}, {"SHOPFLOOR_TEST_PLATFORM", "xcb"}};
    if (*GetParam())
        environment.emplace_back("QT_QUICK_BACKEND", GetParam());
    platform::Process onDisplay({std::filesystem::read_symlink("/proc/self/exe").string(),
                                 {"--gtest_filter=JobOrders.DISABLED_RepaintsOnTheDisplay",
                                  "--gtest_also_run_disabled_tests"},
                                 {},
                                 environment});
    const std::optional<int> ended = onDisplay.Wait(std::chrono::seconds(100));
    ASSERT_TRUE(ended) << "the windows did not come up\n" << onDisplay.Output();
    EXPECT_EQ(*ended, 0) << onDisplay.Output() << onDisplay.ErrorOutput();
    EXPECT_EQ(onDisplay.ErrorOutput().find("QOpenGLContext"), std::string::npos)
        << "a window was flushed through OpenGL onto a surface that was not made for it";
}

INSTANTIATE_TEST_SUITE_P(Drawing, Repainting, testing::Values("", "rhi"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? "ThroughOpenGL" : "AsTheProgramsDo");
                         });

} // namespace
} // namespace shopfloor::workorders
