// The work-order dialog in the real hosted browser, driven through script as an operator would:
// the library is loaded by name and its classes are made by CLSID, as the main program does.
#include "orderforms/interfaces.h"
#include "platform/class_table.h"
#include "platform/module.h"
#include "platform/text.h"
#include "support/folders.h"
#include "support/no_access_override.h"
#include "support/print_server.h"
#include "support/shell.h"
#include "support/web_server.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace orderforms {
namespace {

namespace fs = std::filesystem;
using platform::S_OK;

// A screen that holds the dialog beside its owner, so that where it opens can be seen: a file that
// the offscreen platform reads as the application object starts, removed as the test process ends.
const struct ScreensFile {
    fs::path path =
        fs::temp_directory_path() / fmt::format("orderforms_dialog_test_screens_{}.json", getpid());
    ScreensFile()
    {
        std::ofstream(path) << R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 1600,
        "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    }
    ~ScreensFile()
    {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
} screens;

// The browser's scheme must be known before the application object exists: loading the library
// registers it, as it does for the main program.
const bool libraryLoaded = [] {
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens.path.string()).c_str(), 1);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 1);
    return dlopen(test::BinaryPath("libOrderForms.so").c_str(),
                  RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) != nullptr;
}();

constexpr int Patience = 30000;

QWebEngineView* Browser()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "workOrderDialog" && window->isVisible())
            return window->findChild<QWebEngineView*>("browser");
    }
    return nullptr;
}

QVariant Script(QWebEngineView* view, const QString& script)
{
    QVariant result;
    QEventLoop loop;
    view->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        loop.quit();
    });
    QTimer::singleShot(Patience, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

// Waits for the dialog to show a page whose address holds `page` and whose script is ready.
QWebEngineView* WaitForPage(const QString& page)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < Patience) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QWebEngineView* view = Browser();
        if (view && view->url().toString().contains(page, Qt::CaseInsensitive) &&
            Script(view, "document.readyState == 'complete' && !!window.yzoHost").toBool())
            return view;
    }
    QWebEngineView* view = Browser();
    ADD_FAILURE() << "no page " << page.toStdString() << ", but "
                  << (view ? view->url().toString().toStdString() + view->window()
                                                                        ->property("scriptErrors")
                                                                        .toStringList()
                                                                        .join("\n")
                                                                        .toStdString()
                           : "no dialog");
    return nullptr;
}

// Submits the page's form, after the script `edits`, and waits for the page that it leads to.
QWebEngineView* Submit(QWebEngineView* page, const QString& next, const QString& edits = {})
{
    Script(page, edits + "document.forms[0].requestSubmit();");
    return WaitForPage(next);
}

// Runs `steps` once the dialog that the call opens shows its first page.
void WhileShown(std::function<void()> steps)
{
    QTimer::singleShot(0, [steps = std::move(steps)] {
        steps();
        // Whatever the steps left open is closed, so that a failing test ends.
        if (QWebEngineView* view = Browser())
            view->window()->close();
    });
}

struct Station {
    fs::path folder = test::Scratch("Work Orders/Mixed Case");
    fs::path data = test::Scratch("Program Data");
    platform::Ptr<IKzwVuWorkOrder> workOrder;
    platform::Ptr<IKzwVuJobInfo> jobInfo;

    explicit Station(bool shortForm = false)
    {
        fs::create_directories(folder);
        fs::create_directories(data);
        EXPECT_TRUE(libraryLoaded);
        EXPECT_EQ(platform::CreateInstance(CLSID_KzwVuWorkOrder, workOrder), S_OK);
        EXPECT_EQ(platform::CreateInstance(CLSID_KzwVuJobInfo, jobInfo), S_OK);
        EXPECT_EQ(workOrder->put_WorkingDirectory(folder.string()), S_OK);
        EXPECT_EQ(workOrder->put_DataDirectory(data.string()), S_OK);
        EXPECT_EQ(workOrder->put_FM(shortForm ? "TRUE" : "FALSE"), S_OK);
        EXPECT_EQ(workOrder->Validate(), S_OK);
    }

    HRESULT FillOut()
    {
        Variant order(jobInfo.As<platform::IDispatch>());
        return workOrder->FillOutOrderForm(&order, Variant());
    }
};

// Runs the event loop until `done` holds.
bool WaitFor(const std::function<bool()>& done, int patience = 4 * Patience)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > patience)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

std::vector<fs::path> FilesIn(const fs::path& folder, std::string_view start)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(start))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Answers the next file prompt with `path`, or cancels it for an empty one, from a timer of the
// prompt's own event loop.
class PromptAnswer {
public:
    explicit PromptAnswer(const fs::path& path)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, path] {
            auto* prompt = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!prompt || prompt->objectName() != "filePrompt")
                return;
            timer_.stop();
            ++answered_;
            if (path.empty()) {
                QMetaObject::invokeMethod(prompt, "reject");
                return;
            }
            prompt->setDirectory(QString::fromStdString(path.parent_path().string()));
            if (auto* name = prompt->findChild<QLineEdit*>("fileNameEdit"))
                name->setText(QString::fromStdString(path.string()));
            QMetaObject::invokeMethod(prompt, "accept");
        });
        timer_.start(50);
    }

    bool Answered() const { return answered_ > 0; }

private:
    QTimer timer_;
    int answered_ = 0;
};

// Every named control of the form and its value: texts, the chosen button of each radio group,
// and the ticked check boxes.
constexpr const char* FormState = R"(
    (function () {
        var state = {};
        for (const element of document.forms[0].elements) {
            if (!element.name || element.type == 'submit' || element.type == 'button')
                continue;
            if ((element.type == 'radio' || element.type == 'checkbox') && !element.checked)
                continue;
            // An empty first entry reads "--" until a submit has checked the form.
            state[element.name] = element.value == '--' ? '' : element.value;
        }
        return JSON.stringify(state);
    })())";

constexpr const char* AllPicturesShown =
    "document.images.length > 0 && Array.from(document.images).every(i => i.naturalWidth > 0)";
constexpr const char* MissingPictures =
    "Array.from(document.images).filter(i => !i.naturalWidth).map(i => i.src).join(' ')";

class EitherForm : public testing::TestWithParam<bool> {};

TEST_P(EitherForm, AFilledFormComesBackWholeAndShowsAgain)
{
    Station station(GetParam());
    QString filled;
    WhileShown([&] {
        QWebEngineView* form = WaitForPage("ORDERFORM.HTML");
        ASSERT_TRUE(form);
        Script(form, "window.alert = function (text) { window.lastAlert = text; };"
                     "document.forms[0].requestSubmit();");
        EXPECT_FALSE(Script(form, "String(window.lastAlert || '')").toString().isEmpty())
            << "an empty required field blocks the submit";
        EXPECT_TRUE(Browser()->url().toString().contains("ORDERFORM.HTML"));

        // Every text gets its own value, every radio group its last button, every box a tick and
        // every list its last entry.
        Script(form, R"(
            for (const element of document.forms[0].elements) {
                if (element.type == 'text' || element.type == 'textarea')
                    element.value = 'v' + element.name.toLowerCase();
                else if (element.type == 'radio' || element.type == 'checkbox')
                    element.checked = true;
                else if (element.type == 'select-one')
                    element.selectedIndex = element.options.length - 1;
            })");
        filled = Script(form, FormState).toString();
        QWebEngineView* receipt = Submit(form, "ORDERRECEIPT.HTML");
        ASSERT_TRUE(receipt);
        EXPECT_TRUE(WaitFor([&] { return Script(receipt, AllPicturesShown).toBool(); }))
            << Script(receipt, MissingPictures).toString().toStdString();
        const QString text = Script(receipt, "document.body.innerText").toString();
        const QJsonObject values = QJsonDocument::fromJson(filled.toUtf8()).object();
        for (const QString& name : values.keys()) {
            const QString value = values[name].toString();
            if (value.startsWith('v')) {
                EXPECT_TRUE(text.contains(value)) << value.toStdString() << " on the receipt";
            }
        }
        EXPECT_TRUE(receipt->window()->property("scriptErrors").toStringList().isEmpty())
            << receipt->window()->property("scriptErrors").toStringList().join("\n").toStdString();
        Script(receipt, "window.location.href = 'YZOORDERRECEIPTCLOSE.HTML';");
    });
    ASSERT_EQ(station.FillOut(), S_OK);
    Variant value;
    ASSERT_EQ(station.jobInfo->get_Contact(&value), S_OK);
    EXPECT_EQ(value, Variant("vcontact_val"));
    if (!GetParam()) { // the short form has no radio buttons
        const QJsonObject chosen = QJsonDocument::fromJson(filled.toUtf8()).object();
        ASSERT_EQ(station.jobInfo->get_SetCount(&value), S_OK);
        EXPECT_EQ(value, Variant(chosen["SET_CNT_VAL"].toString().toStdString()));
        ASSERT_EQ(station.jobInfo->get_ArchiveJob(&value), S_OK);
        EXPECT_EQ(value, Variant(chosen["ARCHIVE_VAL"].toString().toStdString()));
    }

    WhileShown([&] {
        QWebEngineView* form = WaitForPage("ORDERFORM.HTML");
        ASSERT_TRUE(form);
        EXPECT_EQ(Script(form, FormState).toString().toStdString(), filled.toStdString())
            << "a reopened order shows all its values";
        EXPECT_TRUE(form->window()->property("scriptErrors").toStringList().isEmpty());
        Script(form, "window.location.href = 'YZOORDERFORMCLOSE.HTML';");
    });
    EXPECT_EQ(station.FillOut(), platform::S_FALSE);
}

INSTANTIATE_TEST_SUITE_P(WODialog, EitherForm, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Short" : "Full"; });

// The lines of the three addresses share their titles: a field that must be filled in is named
// with its address. A text field that takes no more characters says so.
TEST(WODialog, TheFormNamesEachEmptyAddressLineWithItsAddressAndShowsWhereATextEnds)
{
    Station station;
    QString message;
    QVariant limit;
    WhileShown([&] {
        QWebEngineView* form = WaitForPage("ORDERFORM.HTML");
        ASSERT_TRUE(form);
        Script(form, R"(
            window.alert = function (text) { window.lastAlert = text; };
            for (const name of ['DEL_ADD_1', 'DEL_ADD_CITY', 'DEL_ADD_STATE', 'DEL_ADD_PCODE'])
                document.getElementById(name + '_VAL').value = 'filled';
            document.forms[0].requestSubmit();)");
        message = Script(form, "String(window.lastAlert || '')").toString();

        Script(form, "document.getElementById('COMPANY_VAL').focus();");
        QTest::keyClicks(form->focusProxy(), QString(45, 'c'));
        WaitFor([&] { return Script(form, "COMPANY_VAL.value.length").toInt() == 40; }, Patience);
        limit = Script(form, R"(JSON.stringify([COMPANY_VAL.value.length, COMPANY_VAL.title,
            getComputedStyle(COMPANY_LIMIT).display, COMPANY_LIMIT.textContent,
            getComputedStyle(CONTACT_LIMIT).display]))");
        Script(form, "window.location.href = 'YZOORDERFORMCLOSE.HTML';");
    });
    EXPECT_EQ(station.FillOut(), platform::S_FALSE);
    const std::string text = message.toStdString();
    for (const char* line :
         {"\n          Company\n", "\n          Billing address: Address\n",
          "\n          Billing address: City\n", "\n          Billing address: Postal code\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
    EXPECT_EQ(text.find("Delivery address"), std::string::npos) << text;
    EXPECT_EQ(limit.toString().toStdString(),
              R"([40,"At most 40 characters","block","At most 40 characters","none"])");
}

// An address without any line shows nothing, not its separators.
TEST(WODialog, AReceiptShowsAnEmptyAddressEmpty)
{
    Station station;
    ASSERT_EQ(station.jobInfo->put_DeliveryAddress1("1 Main Street"), S_OK);
    ASSERT_EQ(station.jobInfo->put_DeliveryCity("Springfield"), S_OK);
    WhileShown([&] {
        QWebEngineView* receipt = WaitForPage("ORDERRECEIPT.HTML");
        ASSERT_TRUE(receipt);
        EXPECT_EQ(Script(receipt, "SPLIT_ADD_VAL.textContent.trim()").toString().toStdString(), "");
        EXPECT_EQ(Script(receipt, "DEL_ADD_VAL.textContent.trim()").toString().toStdString(),
                  "1 Main Street   Springfield,");
        Script(receipt, "window.location.href = 'YZOORDERRECEIPTCLOSE.HTML';");
    });
    EXPECT_EQ(station.workOrder->ViewOrderReceipt(
                  Variant(station.jobInfo.As<platform::IDispatch>()), Variant()),
              S_OK);
}

TEST(WODialog, HostileOrderTextsShowLiterallyAndRunNothing)
{
    Station station;
    const std::string hostile = "Q\"uote' {brace} line\r\nend \xC3\xA9t\xC3\xA9 "
                                "</script><script>window.ran=1</script> $$AUTO_PRINT$$";
    ASSERT_EQ(station.jobInfo->put_Company(hostile), S_OK);
    ASSERT_EQ(station.jobInfo->put_AdditionalInstructions(hostile), S_OK);
    platform::Ptr<IKzwVuDrawingInfo> drawing;
    ASSERT_EQ(platform::CreateInstance(CLSID_KzwVuDrawingInfo, drawing), S_OK);
    ASSERT_EQ(drawing->put_FileName("plan {1}</script>$$ZOOM_LIST$$.plt"), S_OK);
    const Variant drawings(Variant::Array{Variant(drawing.As<platform::IDispatch>())});
    WhileShown([&] {
        QWebEngineView* receipt = WaitForPage("ORDERRECEIPT.HTML");
        ASSERT_TRUE(receipt);
        const QString text = Script(receipt, "document.body.innerText").toString();
        for (const char* piece :
             {"Q\"uote' {brace}", "</script><script>window.ran=1</script>", "$$AUTO_PRINT$$",
              "\xC3\xA9t\xC3\xA9", "plan {1}</script>$$ZOOM_LIST$$.plt"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(piece)))
                << piece << " in " << text.toStdString();
        EXPECT_FALSE(Script(receipt, "!!window.ran").toBool());
        EXPECT_TRUE(receipt->window()->property("scriptErrors").toStringList().isEmpty())
            << receipt->window()->property("scriptErrors").toStringList().join("\n").toStdString();
        Script(receipt, "window.location.href = 'YZOORDERRECEIPTCLOSE.HTML';");
    });
    EXPECT_EQ(station.workOrder->ViewOrderReceipt(
                  Variant(station.jobInfo.As<platform::IDispatch>()), drawings),
              S_OK);
}

TEST(WODialog, AReceiptWithoutItsContactSectionShowsEachValueUnderItsOwnTitle)
{
    Station station;
    // Every contact field of the receipt hidden: the section drops out of the page.
    std::string form = test::Slurp(station.folder / "WOINFO.XML");
    const std::size_t receipt = form.find("<RECEIPT_FLDS>");
    ASSERT_NE(receipt, std::string::npos);
    for (const char* name : {"COMPANY", "CONTACT", "ACCT_NUM", "EMAIL_ADD", "PHN_NUM1", "PHN_NUM2",
                             "FAX_NUM", "BILL_ADD", "ADD_CON_INFO"}) {
        const std::size_t entry = form.find("<" + std::string(name) + ">", receipt);
        const std::size_t shown = form.find("VIS=\"1\"", entry);
        ASSERT_NE(shown, std::string::npos) << name;
        form.replace(shown, 7, "VIS=\"0\"");
    }
    test::WriteScratch("Work Orders/Mixed Case/WOINFO.XML", form);
    fs::remove(station.folder / "ORDERRECEIPT.HTML");
    ASSERT_EQ(station.jobInfo->put_Company("The Company"), S_OK);
    ASSERT_EQ(station.jobInfo->put_Project("The Project"), S_OK);
    WhileShown([&] {
        QWebEngineView* page = WaitForPage("ORDERRECEIPT.HTML");
        ASSERT_TRUE(page);
        EXPECT_FALSE(Script(page, "!!document.getElementById('CONTACT_GRP')").toBool());
        EXPECT_EQ(Script(page, "document.getElementById('PROJ_VAL').textContent").toString(),
                  "The Project");
        EXPECT_EQ(Script(page, "document.getElementById('ARCHIVE_VAL').textContent").toString(),
                  "No");
        const char* drawingRows = "document.getElementById('DRAWING_GRP').querySelectorAll('tr')";
        EXPECT_EQ(Script(page, QString("%1[0].cells[0].colSpan").arg(drawingRows)).toInt(),
                  Script(page, QString("%1[1].cells.length").arg(drawingRows)).toInt())
            << "the drawings' bar spans all their columns";
        Script(page, "window.location.href = 'YZOORDERRECEIPTCLOSE.HTML';");
    });
    EXPECT_EQ(station.workOrder->ViewOrderReceipt(
                  Variant(station.jobInfo.As<platform::IDispatch>()), Variant()),
              S_OK);
}

platform::Ptr<IKzwVuJobInfo> Order(const std::string& company)
{
    platform::Ptr<IKzwVuJobInfo> order;
    EXPECT_EQ(platform::CreateInstance(CLSID_KzwVuJobInfo, order), S_OK);
    EXPECT_EQ(order->put_Company(company), S_OK);
    return order;
}

TEST(AutoPrint, ReceiptsReachTheDefaultPrinterInTheOrderQueued)
{
    const test::PrintServer server;
    Station station;
    unsetenv("LPDEST");
    EXPECT_EQ(station.workOrder->AutoPrintOrderReceipt(
                  Variant(Order("A").As<platform::IDispatch>()), Variant()),
              E_NO_DEFAULT_PRINTER);
    EXPECT_TRUE(FilesIn(station.folder, "PQZ").empty());

    setenv("LPDEST", "open", 1);
    for (const char* company : {"First Company", "Second Company", "Third Company"}) {
        ASSERT_EQ(station.workOrder->AutoPrintOrderReceipt(
                      Variant(Order(company).As<platform::IDispatch>()), Variant()),
                  S_OK);
    }
    const fs::path spool = test::Scratch("spool");
    ASSERT_TRUE(WaitFor([&] {
        return FilesIn(spool, "d").size() == 3 && FilesIn(station.folder, "PQZ").empty();
    })) << FilesIn(spool, "d").size()
        << " receipts printed";
    const auto jobs = FilesIn(spool, "d");
    const char* companies[] = {"First Company", "Second Company", "Third Company"};
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const std::string text = test::Shell("pdftotext '" + jobs[i].string() + "' -");
        EXPECT_NE(text.find(companies[i]), std::string::npos) << text;
        for (std::size_t other = 0; other < 3; ++other) {
            if (other != i) {
                EXPECT_EQ(text.find(companies[other]), std::string::npos) << text;
            }
        }
        EXPECT_EQ(text.find("Sections shown"), std::string::npos) << "the chooser is not printed";
    }
    unsetenv("LPDEST");
}

// A station closed while its receipts waited: a receipt that has not reached the printer keeps its
// page, and the next start prints it, as it prints those that a killed station left.
TEST(AutoPrint, AReceiptNotPrintedWhenTheWorkOrderGoesPrintsAtTheNextStart)
{
    const test::PrintServer server;
    setenv("LPDEST", "open", 1);
    const fs::path spool = test::Scratch("spool");
    const std::vector<std::string> companies = {"First Company", "Second Company", "Third Company"};
    fs::path folder;
    std::vector<fs::path> kept;
    {
        Station station;
        folder = station.folder;
        for (const std::string& company : companies) {
            ASSERT_EQ(station.workOrder->AutoPrintOrderReceipt(
                          Variant(Order(company).As<platform::IDispatch>()), Variant()),
                      S_OK);
        }
        EXPECT_EQ(FilesIn(folder, "PQZ").size(), 3u);
        station.workOrder = nullptr;
        kept = FilesIn(folder, "PQZ");
    }
    ASSERT_FALSE(kept.empty()) << "no receipt page stayed when the work order went";
    EXPECT_EQ(FilesIn(spool, "d").size() + kept.size(), 3u);
    const std::string log = test::Slurp(test::Scratch("../station/log/YzoProtErr.log"));
    std::size_t traced = 0;
    for (std::size_t at = log.find("receipt kept for the next start"); at != std::string::npos;
         at = log.find("receipt kept for the next start", at + 1))
        ++traced;
    EXPECT_EQ(traced, kept.size()) << log;

    // The next start is another process: the pages then bear the number of one that has ended.
    const std::string ended(platform::Trim(test::Shell("sh -c 'echo $$'")));
    for (const fs::path& page : kept) {
        std::vector<std::string> parts = platform::Split(page.filename().string(), '_');
        ASSERT_EQ(parts.size(), 3u) << page;
        parts[1] = ended;
        fs::rename(page, folder / (parts[0] + "_" + parts[1] + "_" + parts[2]));
    }
    Station after;
    ASSERT_TRUE(WaitFor([&] {
        return FilesIn(spool, "d").size() == 3 && FilesIn(folder, "PQZ").empty();
    })) << FilesIn(spool, "d").size()
        << " receipts printed";
    std::vector<std::string> printed;
    for (const fs::path& job : FilesIn(spool, "d"))
        printed.push_back(test::Shell("pdftotext '" + job.string() + "' -"));
    for (const std::string& company : companies) {
        EXPECT_EQ(std::ranges::count_if(printed,
                                        [&](const std::string& text) {
                                            return text.find(company) != std::string::npos;
                                        }),
                  1)
            << company;
    }
    unsetenv("LPDEST");
}

// A station ended while its receipts waited: the next work-order object of the folder prints what
// the ended process left, and leaves the pages of a process that still runs to that process.
TEST(AutoPrint, AReceiptLeftByAnEndedStationPrintsWhenTheFolderIsTakenUpAgain)
{
    const test::PrintServer server;
    setenv("LPDEST", "open", 1);
    const std::string ended(platform::Trim(test::Shell("sh -c 'echo $$'")));
    fs::path left;
    fs::path running;
    fs::path own;
    {
        Station before;
        ASSERT_EQ(before.workOrder->AutoPrintOrderReceipt(
                      Variant(Order("Left Company").As<platform::IDispatch>()), Variant()),
                  S_OK);
        // Copied before its own printer runs: that of the ended process, and one of a live one.
        const std::vector<fs::path> pages = FilesIn(before.folder, "PQZ");
        ASSERT_EQ(pages.size(), 1u);
        own = pages[0];
        left = before.folder / fmt::format("PQZORDERRECEIPT1_{}_1.html", ended);
        running = before.folder / fmt::format("PQZORDERRECEIPT2_{}_1.html", getppid());
        fs::copy_file(pages[0], left);
        fs::copy_file(pages[0], running);
    }
    ASSERT_TRUE(fs::exists(left));
    EXPECT_TRUE(FilesIn(test::Scratch("spool"), "d").empty());

    Station after;
    const fs::path spool = test::Scratch("spool");
    ASSERT_TRUE(WaitFor([&] { return FilesIn(spool, "d").size() == 1 && !fs::exists(left); }))
        << FilesIn(spool, "d").size() << " receipts printed";
    const std::string text = test::Shell("pdftotext '" + FilesIn(spool, "d")[0].string() + "' -");
    EXPECT_NE(text.find("Left Company"), std::string::npos) << text;
    // This process still runs: the page that its first work order kept is left to it too.
    std::vector<fs::path> alive = {own, running};
    std::ranges::sort(alive);
    EXPECT_EQ(FilesIn(after.folder, "PQZ"), alive);
    for (const fs::path& page : alive)
        fs::remove(page);
    unsetenv("LPDEST");
}

TEST(WODialog, APageFromElsewhereCannotPostAnOrder)
{
    Station station;
    ASSERT_EQ(station.jobInfo->put_Company("Original"), S_OK);
    const fs::path elsewhere =
        test::WriteScratch("Elsewhere/evil.html", "<html><body>Elsewhere</body></html>");
    WhileShown([&] {
        QWebEngineView* form = WaitForPage("ORDERFORM.HTML");
        ASSERT_TRUE(form);
        Script(form, QString("window.location.href = 'yzo:%1';").arg(elsewhere.c_str()));
        QWebEngineView* evil = WaitForPage("evil.html");
        ASSERT_TRUE(evil);
        Script(evil, QString("window.yzoHost.post('yzo:%1', JSON.stringify([['COMPANY_VAL', "
                             "'Evil']]), function (stored) { window.stored = stored; });")
                         .arg((station.folder / "ORDERRECEIPT.HTML").c_str()));
        ASSERT_TRUE(WaitFor([&] { return Script(evil, "window.stored !== undefined").toBool(); }));
        EXPECT_FALSE(Script(evil, "window.stored").toBool());
        Script(evil, "window.location.href = 'YZOORDERFORMCLOSE.HTML';");
    });
    EXPECT_EQ(station.FillOut(), platform::S_FALSE);
    Variant company;
    ASSERT_EQ(station.jobInfo->get_Company(&company), S_OK);
    EXPECT_EQ(company, Variant("Original"));
}

TEST(WODialog, ACancelledCustomizationLeavesNothingForTheNextOne)
{
    Station station;
    WhileShown([] {
        QWebEngineView* customizer = WaitForPage("ORDERFORMCUST.HTML");
        ASSERT_TRUE(customizer);
        QWebEngineView* preview = Submit(customizer, "PREVIEW.HTML",
                                         "document.getElementById('FAX_NUM_VIS').checked = false;");
        ASSERT_TRUE(preview);
        Script(preview, "window.location.href = 'YZOORDERFORMCUSTCLOSE.HTML';");
    });
    ASSERT_EQ(station.workOrder->CustomizeOrderForm(), platform::S_FALSE);
    // The diskette customizer posts no visibility at all.
    WhileShown([] {
        QWebEngineView* customizer = WaitForPage("ORDERFORMDCUST.HTML");
        ASSERT_TRUE(customizer);
        QWebEngineView* preview = Submit(customizer, "DCPREV.HTML");
        ASSERT_TRUE(preview);
        EXPECT_TRUE(Script(preview, "!!document.getElementById('FAX_NUM_VAL')").toBool())
            << "the cancelled hiding of the fax field is not applied again";
        Script(preview, "window.location.href = 'YZOORDERFORMDCUSTCLOSE.HTML';");
    });
    EXPECT_EQ(station.workOrder->CustomizeToDisk(), platform::S_FALSE);
    // Each page that the customizers showed reads whole, its scripts too.
    for (const char* page :
         {"ORDERFORMCUST.HTML", "PREVIEW.HTML", "ORDERFORMDCUST.HTML", "DCPREV.HTML"})
        EXPECT_EQ(test::HtmlParserComplaints(station.folder / page), "") << page;
}

// The preview fills each field as a new order would start: its default value, nothing for a field
// that is always blank, an unticked box, and a sample text for the rest.
TEST(WODialog, ThePreviewShowsDefaultsBlanksAndSamples)
{
    Station station;
    QString shown;
    WhileShown([&] {
        QWebEngineView* customizer = WaitForPage("ORDERFORMCUST.HTML");
        ASSERT_TRUE(customizer);
        QWebEngineView* preview = Submit(customizer, "PREVIEW.HTML", R"(
            document.getElementById('COMPANY_DVAL').value = 'It\'s "A"';
            document.getElementById('CONTACT_BLK').checked = true;)");
        ASSERT_TRUE(preview);
        shown = Script(preview, R"(JSON.stringify([COMPANY_VAL.value, CONTACT_VAL.value,
            EMAIL_ADD_VAL.value, DRYMNT_JOB_VAL.checked,
            document.body.innerText.includes('Sample Plotter')]))")
                    .toString();
        Script(preview, "window.location.href = 'YZOORDERFORMCUSTCLOSE.HTML';");
    });
    EXPECT_EQ(station.workOrder->CustomizeOrderForm(), platform::S_FALSE);
    EXPECT_EQ(shown.toStdString(), R"(["It's \"A\"","","Sample text",false,true])");
    EXPECT_TRUE(fs::exists(station.data / "PREVIEW.DAT"));
}

TEST(WODialog, EscapeInThePageCancelsTheDialog)
{
    Station station;
    WhileShown([] {
        QWebEngineView* customizer = WaitForPage("ORDERFORMCUST.HTML");
        ASSERT_TRUE(customizer);
        QTest::keyClick(customizer->focusProxy() ? customizer->focusProxy() : customizer,
                        Qt::Key_Escape);
        QTest::qWait(200);
        EXPECT_FALSE(Browser()) << "the dialog is still open";
    });
    EXPECT_EQ(station.workOrder->CustomizeOrderForm(), platform::S_FALSE);
}

// A title is reached from the keys just before its editor, shows the pointer and lights up under
// the mouse, and Enter in its editor keeps the new title without submitting the form.
TEST(WODialog, ATitleIsRenamedFromTheKeys)
{
    Station station;
    WhileShown([] {
        QWebEngineView* customizer = WaitForPage("ORDERFORMCUST.HTML");
        ASSERT_TRUE(customizer);
        const QVariant steps = Script(customizer, R"(
            (function () {
                var title = document.getElementById('PROJ_TTL');
                var editor = document.getElementById('PROJ_TTL_VAL');
                var enter = function (target) {
                    target.dispatchEvent(new KeyboardEvent('keydown',
                        {key: 'Enter', bubbles: true, cancelable: true}));
                };
                var seen = [title.tabIndex == editor.tabIndex - 1,
                            getComputedStyle(title).cursor];
                title.dispatchEvent(new MouseEvent('mouseover'));
                seen.push(title.style.backgroundColor);
                title.dispatchEvent(new MouseEvent('mouseout'));
                title.focus();
                enter(title);
                seen.push(document.activeElement == editor);
                editor.value = 'Job Name';
                enter(editor);
                seen.push(document.activeElement == title, title.textContent,
                          editor.parentNode.style.visibility);
                return JSON.stringify(seen);
            })())");
        EXPECT_EQ(steps.toString().toStdString(),
                  R"J([true,"pointer","rgb(70, 130, 180)",true,true,"Job Name","hidden"])J");
        QTest::qWait(500);
        ASSERT_TRUE(Browser());
        ASSERT_TRUE(Browser()->url().toString().contains("ORDERFORMCUST.HTML"));
        QWebEngineView* preview = Submit(customizer, "PREVIEW.HTML");
        ASSERT_TRUE(preview);
        EXPECT_TRUE(Script(preview, "document.body.innerText").toString().contains("Job Name"));
        Script(preview, "window.location.href = 'YZOORDERFORMCUSTCLOSE.HTML';");
    });
    EXPECT_EQ(station.workOrder->CustomizeOrderForm(), platform::S_FALSE);
}

// The dialog opens centred on the window that owns it, the way every other dialog does.
TEST(WODialog, OpensCentredOnItsOwner)
{
    Station station;
    QWidget owner;
    owner.setGeometry(150, 120, 1100, 860);
    owner.show();
    ASSERT_EQ(station.workOrder->put_ParentHWND(static_cast<std::uint32_t>(owner.winId())), S_OK);
    QRect placed;
    QWidget* parent = nullptr;
    WhileShown([&] {
        QWebEngineView* customizer = WaitForPage("ORDERFORMCUST.HTML");
        ASSERT_TRUE(customizer);
        // Where the window really is, which the widget's own geometry need not show.
        placed = customizer->window()->windowHandle()->frameGeometry();
        parent = customizer->window()->parentWidget();
        Script(customizer, "window.location.href = 'YZOORDERFORMCUSTCLOSE.HTML';");
    });
    EXPECT_EQ(station.workOrder->CustomizeOrderForm(), platform::S_FALSE);
    EXPECT_EQ(parent, &owner);
    const QRect ownerPlace = owner.windowHandle()->frameGeometry();
    EXPECT_LE((placed.center() - ownerPlace.center()).manhattanLength(), 4)
        << "dialog at " << placed.x() << "," << placed.y() << " " << placed.width() << "x"
        << placed.height();
}

TEST(WODialog, CustomizedTitlesVisibilityAndColoursSurviveARestart)
{
    auto station = std::make_unique<Station>();
    WhileShown([] {
        QWebEngineView* customizer = WaitForPage("ORDERFORMCUST.HTML");
        ASSERT_TRUE(customizer);
        EXPECT_TRUE(WaitFor([&] { return Script(customizer, AllPicturesShown).toBool(); }))
            << Script(customizer, MissingPictures).toString().toStdString();
        QWebEngineView* preview = Submit(customizer, "PREVIEW.HTML", R"(
            document.getElementById('PROJ_TTL_VAL').value = 'Job Name';
            document.getElementById('FAX_NUM_VIS').checked = false;
            document.getElementById('COLOR_FONT0').checked = true;)");
        ASSERT_TRUE(preview);
        EXPECT_TRUE(Script(preview, "document.body.innerText").toString().contains("Job Name"));
        Script(preview, "window.location.href = 'ORDERFORMCUSTDONE.HTML';");
    });
    ASSERT_EQ(station->workOrder->CustomizeOrderForm(), S_OK);
    const std::string chosenScheme =
        test::Shell("xmllint --xpath 'string(/ROOT/COLORS/VAL/@FONT)' '" +
                    (station->folder / "WOINFO.XML").string() + "'");

    EXPECT_EQ(chosenScheme, "0\n");
    fs::remove(station->folder / "ORDERFORM.HTML");
    fs::remove(station->folder / "ORDERRECEIPT.HTML");
    station = std::make_unique<Station>();
    for (const char* page : {"ORDERFORM.HTML", "ORDERRECEIPT.HTML"}) {
        const std::string text = test::Slurp(station->folder / page);
        EXPECT_NE(text.find("Job Name"), std::string::npos) << page;
    }
    WhileShown([] {
        QWebEngineView* form = WaitForPage("ORDERFORM.HTML");
        ASSERT_TRUE(form);
        EXPECT_TRUE(Script(form, "document.body.innerText").toString().contains("Job Name"));
        EXPECT_TRUE(Script(form, "!document.getElementById('FAX_NUM_VAL') || "
                                 "document.getElementById('FAX_NUM_VAL').offsetParent === null")
                        .toBool())
            << "a hidden field stays hidden";
        Script(form, "window.location.href = 'YZOORDERFORMCLOSE.HTML';");
    });
    EXPECT_EQ(station->FillOut(), platform::S_FALSE);
    EXPECT_EQ(test::Shell("xmllint --xpath 'string(/ROOT/COLORS/VAL/@FONT)' '" +
                          (station->folder / "WOINFO.XML").string() + "'"),
              chosenScheme);
}

TEST(WODialog, ADisketteCopyKeepsItsAddressesAndDialScriptAndNoClearPassword)
{
    Station station;
    const fs::path copy = test::Scratch("Diskette Copy");
    fs::create_directories(copy);
    WhileShown([&] {
        QWebEngineView* customizer = WaitForPage("ORDERFORMDCUST.HTML");
        ASSERT_TRUE(customizer);
        QWebEngineView* preview = Submit(customizer, "DCPREV.HTML", R"(
            if (!document.getElementById('MODEM_VAL').checked)
                document.getElementById('MODEM_VAL').click();
            document.getElementById('MODEM_COMPANY_VAL').value = 'Acme Prints';
            document.getElementById('MODEM_SERVER_PHONE_VAL').value = '5551234';
            document.getElementById('MODEM_LOGIN_FST_VAL').value = 'first';
            document.getElementById('MODEM_LOGIN_LAST_VAL').value = 'last';
            document.getElementById('MODEM_LOGIN_PASSWORD_VAL').value = 'secretpw';
            document.getElementById('MODEM_ENCRYPT_VAL').checked = false;)");
        ASSERT_TRUE(preview);
        const PromptAnswer answer(copy);
        Script(preview, "window.location.href = 'ORDERFORMDCUSTDONE.HTML';");
        EXPECT_TRUE(WaitFor([] { return !Browser(); }));
    });
    ASSERT_EQ(station.workOrder->CustomizeToDisk(), S_OK);

    const std::string form = test::Slurp(copy / "WOINFO.XML");
    EXPECT_EQ(form.find("secretpw"), std::string::npos) << "the password is kept protected";
    // The customer's station prepares the copy as the shop's did its own folder.
    platform::Ptr<IKzwVuWorkOrder> customer;
    ASSERT_EQ(platform::CreateInstance(CLSID_KzwVuWorkOrder, customer), S_OK);
    ASSERT_EQ(customer->put_WorkingDirectory(copy.string()), S_OK);
    ASSERT_EQ(customer->Validate(), S_OK);
    EXPECT_EQ(test::Slurp(copy / "pqzmodem.scr"),
              "; \n;This file was generated by the Diskette Customizer\n;\n\nTIMEOUT 150\nRETRY "
              "5\n\nDIAL 5551234\n\nSTATUS Logging on to \"Acme Prints\" Server\n \nWAITFOR "
              "ame\nSEND first\n\nWAITFOR ame\nSEND last\n\nWAITFOR sword\nSENDPW "
              "secretpw\n\nWAITFOR >");
    // Apart from its form's identifier and the folder of its logo.
    const auto receipt = [](const fs::path& folder) {
        std::string page = test::Slurp(folder / "ORDERRECEIPT.HTML");
        page.erase(0, page.find('\n'));
        for (std::size_t at; (at = page.find(folder.string())) != std::string::npos;)
            page.erase(at, folder.string().size());
        return page;
    };
    EXPECT_EQ(receipt(copy), receipt(station.folder))
        << "the copy's receipt keeps every row, its addresses among them";
}

TEST(WODialog, AWebPageIsFetchedAndFilledLikeAFile)
{
    Station station;
    test::WriteScratch("web/shop.html",
                       "<html><body><p id=\"greeting\">$$CUSTOMER$$</p></body></html>");
    test::WriteScratch("Program Data/shop.DAT", "{$$CUSTOMER$$}\n{Filled from the data file}\n");
    const test::WebServer server(test::Scratch("web"));
    WhileShown([&] {
        QWebEngineView* form = WaitForPage("ORDERFORM.HTML");
        ASSERT_TRUE(form);
        Script(form, QString("window.location.href = 'yzo:http://127.0.0.1:%1/shop.html';")
                         .arg(server.Port()));
        QWebEngineView* web = WaitForPage("shop.html");
        ASSERT_TRUE(web);
        EXPECT_EQ(Script(web, "document.getElementById('greeting').textContent").toString(),
                  "Filled from the data file")
            << Script(web, "document.documentElement.outerHTML + location.href")
                   .toString()
                   .toStdString();
        Script(web, "window.location.href = 'YZOORDERFORMCLOSE.HTML';");
    });
    EXPECT_EQ(station.FillOut(), platform::S_FALSE);
}

// A page from the web that tries to read the station's files, by their own scheme and as files,
// and to post an order: it learns nothing and stores nothing.
TEST(WODialog, AWebPageReadsNoLocalFileAndPostsNothing)
{
    Station station;
    ASSERT_EQ(station.jobInfo->put_Company("Original"), S_OK);
    const fs::path secret = test::WriteScratch("Private/secret.txt", "the shop's secret");
    test::WriteScratch("web/probe.html", fmt::format(R"(<html><body><script>
window.found = [];
function Note(how, text) {{ if (text.indexOf('secret') >= 0) window.found.push(how); }}
function Try(how, url) {{
    return fetch(url).then(function (r) {{ return r.text(); }})
        .then(function (t) {{ Note(how, t); }}, function () {{}});
}}
function TryXhr(how, url) {{
    return new Promise(function (done) {{
        var request = new XMLHttpRequest();
        request.onload = function () {{ Note(how, request.responseText); done(); }};
        request.onerror = done;
        try {{ request.open('GET', url); request.send(); }} catch (e) {{ done(); }}
    }});
}}
function TryFrame(how, url) {{
    return new Promise(function (done) {{
        var frame = document.createElement('iframe');
        frame.onload = function () {{
            try {{ Note(how, frame.contentDocument.documentElement.textContent); }} catch (e) {{}}
            done();
        }};
        frame.src = url;
        document.body.appendChild(frame);
        setTimeout(done, 3000);
    }});
}}
window.probed = Promise.all([
    Try('fetch yzo', 'yzo:{0}'), TryXhr('xhr yzo', 'yzo:{0}'), TryFrame('frame yzo', 'yzo:{0}'),
    Try('fetch file', 'file://{0}'), TryXhr('xhr file', 'file://{0}'),
    TryFrame('frame file', 'file://{0}')]).then(function () {{ window.done = true; }});
</script></body></html>)",
                                                     secret.string()));
    const test::WebServer server(test::Scratch("web"));
    const std::string receipt = (station.folder / "ORDERRECEIPT.HTML").string();
    WhileShown([&] {
        QWebEngineView* form = WaitForPage("ORDERFORM.HTML");
        ASSERT_TRUE(form);
        Script(form, QString("window.location.href = 'yzo:http://127.0.0.1:%1/probe.html';")
                         .arg(server.Port()));
        QWebEngineView* web = WaitForPage("probe.html");
        ASSERT_TRUE(web);
        ASSERT_TRUE(WaitFor([&] { return Script(web, "window.done === true").toBool(); }));
        EXPECT_EQ(Script(web, "window.found.join(', ')").toString().toStdString(), "");
        if (Script(web, "!!window.yzoHost").toBool()) {
            Script(web, QString("window.yzoHost.post('yzo:%1', JSON.stringify([['COMPANY_VAL', "
                                "'Evil']]), function (stored) { window.stored = stored; });")
                            .arg(receipt.c_str()));
            ASSERT_TRUE(
                WaitFor([&] { return Script(web, "window.stored !== undefined").toBool(); }));
            EXPECT_FALSE(Script(web, "window.stored").toBool());
            // Nor may it open the operator's file prompt and learn a local path.
            PromptAnswer answer(secret);
            Script(web, "window.yzoHost.chooseLogo(function (path) { window.logo = path; });");
            ASSERT_TRUE(WaitFor([&] { return Script(web, "window.logo !== undefined").toBool(); }));
            EXPECT_EQ(Script(web, "window.logo").toString().toStdString(), "");
            EXPECT_FALSE(answer.Answered());
        }
        Script(web, "window.location.href = 'YZOORDERFORMCLOSE.HTML';");
    });
    EXPECT_EQ(station.FillOut(), platform::S_FALSE);
    Variant company;
    ASSERT_EQ(station.jobInfo->get_Company(&company), S_OK);
    EXPECT_EQ(company, Variant("Original"));
    EXPECT_FALSE(fs::exists(station.data / "ORDERRECEIPT.DAT"));
}

TEST(WODialog, AnUnregisteredLibraryNoLongerServesItsPages)
{
    Station station;
    const auto module = platform::Module::Load("OrderForms");
    ASSERT_TRUE(module);
    using ServerFunction = HRESULT();
    ASSERT_EQ(module->Find<ServerFunction>("DllUnregisterServer")(), S_OK);
    EXPECT_EQ(station.FillOut(), platform::E_FAIL);

    ASSERT_EQ(module->Find<ServerFunction>("DllRegisterServer")(), S_OK);
    WhileShown([] {
        QWebEngineView* form = WaitForPage("ORDERFORM.HTML");
        ASSERT_TRUE(form);
        EXPECT_FALSE(QApplication::overrideCursor()) << "the dialog shows the normal cursor";
        if (const char* picture = std::getenv("ORDERFORMS_SCREENSHOT")) {
            WaitFor([] { return false; }, 2000);
            form->window()->grab().save(picture);
        }
        Script(form, "window.location.href = 'YZOORDERFORMCLOSE.HTML';");
    });
    EXPECT_EQ(station.FillOut(), platform::S_FALSE);
    EXPECT_FALSE(QApplication::overrideCursor()) << "the wait cursor goes with the method";
}

TEST(WODialog, AnOrderThatCannotBeStoredEndsTheDialogWithAFailure)
{
    Station station;
    WhileShown([&] {
        QWebEngineView* form = WaitForPage("ORDERFORM.HTML");
        ASSERT_TRUE(form);
        // The receipt's data file can no longer be written.
        fs::remove_all(station.data);
        test::WriteScratch("Program Data", "not a folder");
        Script(form, R"(
            for (const element of document.forms[0].elements) {
                if (element.type == 'text' || element.type == 'textarea')
                    element.value = 'v';
            }
            document.forms[0].requestSubmit();)");
        EXPECT_TRUE(WaitFor([] { return !Browser(); }));
    });
    EXPECT_EQ(station.FillOut(), platform::E_FAIL);
}

TEST(WODialog, ALogoChosenInTheCustomizerReplacesTheOldOne)
{
    Station station;
    const fs::path logo = test::Scratch("Pictures/New Logo #2.gif");
    fs::create_directories(logo.parent_path());
    fs::copy_file(station.folder / "ss2.gif", logo);
    WhileShown([&] {
        QWebEngineView* customizer = WaitForPage("ORDERFORMCUST.HTML");
        ASSERT_TRUE(customizer);
        const PromptAnswer answer(logo);
        Script(customizer, "document.getElementById('PLOVI_CHOOSE_LOGO').click();");
        ASSERT_TRUE(WaitFor([&] {
            return Script(customizer, "document.getElementById('PLOVI_LOGOBITMAP_INPUT').value")
                       .toString()
                       .toStdString() == logo.string();
        }));
        EXPECT_TRUE(WaitFor([&] {
            return Script(customizer, "document.getElementById('PLOVI_PIC').naturalWidth > 0")
                .toBool();
        })) << "the chosen picture shows";
        // Its natural size replaces the sample's 85 by 70.
        EXPECT_FALSE(Script(customizer, "document.getElementById('PLOVI_SET_ORIG_WIDTH').disabled")
                         .toBool());
        Script(customizer, "document.getElementById('PLOVI_SET_ORIG_WIDTH').click();"
                           "document.getElementById('PLOVI_SET_ORIG_HEIGHT').click();");
        EXPECT_TRUE(WaitFor([&] {
            return Script(customizer, "document.getElementById('PLOVI_LOGOWTH_INPUT').value + 'x' +"
                                      "document.getElementById('PLOVI_LOGOHEIGHT_INPUT').value")
                       .toString() == "60x40";
        }));
        QWebEngineView* preview = Submit(customizer, "PREVIEW.HTML");
        ASSERT_TRUE(preview);
        Script(preview, "window.location.href = 'ORDERFORMCUSTDONE.HTML';");
    });
    ASSERT_EQ(station.workOrder->CustomizeOrderForm(), S_OK);
    EXPECT_EQ(test::Slurp(station.folder / "logobitmap.gif"), test::Slurp(logo));
}

TEST(WODialog, ATransferSettingTooLongForTheDialScriptIsRefused)
{
    Station station;
    const std::string form = test::Slurp(station.folder / "WOINFO.XML");
    WhileShown([&] {
        QWebEngineView* customizer = WaitForPage("ORDERFORMDCUST.HTML");
        ASSERT_TRUE(customizer);
        Script(customizer, R"(
            if (!document.getElementById('MODEM_VAL').checked)
                document.getElementById('MODEM_VAL').click();
            document.getElementById('MODEM_COMPANY_VAL').value = 'x'.repeat(300);
            document.forms[0].requestSubmit();)");
        EXPECT_TRUE(WaitFor([] { return !Browser(); }));
    });
    EXPECT_EQ(station.workOrder->CustomizeToDisk(), platform::E_FAIL);
    EXPECT_EQ(test::Slurp(station.folder / "WOINFO.XML"), form) << "nothing was stored";
}

TEST(WODialog, CancellingTheDisketteFolderLeavesTheDialogOnItsPage)
{
    Station station;
    WhileShown([&] {
        QWebEngineView* customizer = WaitForPage("ORDERFORMDCUST.HTML");
        ASSERT_TRUE(customizer);
        QWebEngineView* preview = Submit(customizer, "DCPREV.HTML");
        ASSERT_TRUE(preview);
        const PromptAnswer cancel({});
        Script(preview, "window.location.href = 'ORDERFORMDCUSTDONE.HTML';");
        ASSERT_TRUE(WaitFor([&] { return cancel.Answered(); }));
        WaitFor([] { return false; }, 300);
        ASSERT_TRUE(Browser());
        EXPECT_TRUE(Browser()->url().toString().contains("DCPREV.HTML"));
        Script(preview, "window.location.href = 'YZOORDERFORMDCUSTCLOSE.HTML';");
    });
    EXPECT_EQ(station.workOrder->CustomizeToDisk(), platform::S_FALSE);
}

// A folder that cannot take the copy says why, in the station's words, and another can be chosen.
TEST(WODialog, ADisketteFolderThatCannotBeWrittenSaysWhyAndLetsTheOperatorChooseAgain)
{
    Station station;
    const fs::path locked = test::Scratch("Read Only");
    const fs::path copy = test::Scratch("Diskette Copy");
    fs::create_directories(locked);
    fs::create_directories(copy);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const test::NoAccessOverride asAnOperator;
    QString said;
    std::unique_ptr<PromptAnswer> again;
    QTimer box;
    QObject::connect(&box, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown || shown->objectName() != "messageBox")
            return;
        box.stop();
        said = shown->text();
        again = std::make_unique<PromptAnswer>(copy);
        shown->button(QMessageBox::Retry)->click();
    });
    WhileShown([&] {
        QWebEngineView* customizer = WaitForPage("ORDERFORMDCUST.HTML");
        ASSERT_TRUE(customizer);
        QWebEngineView* preview = Submit(customizer, "DCPREV.HTML");
        ASSERT_TRUE(preview);
        const PromptAnswer first(locked);
        box.start(50);
        Script(preview, "window.location.href = 'ORDERFORMDCUSTDONE.HTML';");
        EXPECT_TRUE(WaitFor([] { return !Browser(); }));
    });
    EXPECT_EQ(station.workOrder->CustomizeToDisk(), S_OK);
    EXPECT_EQ(said.toStdString(), "Access is denied.\n" + locked.string());
    EXPECT_TRUE(again && again->Answered());
    EXPECT_TRUE(fs::exists(copy / "WOINFO.XML"));
    EXPECT_FALSE(fs::exists(locked / "WOINFO.XML"));
    fs::permissions(locked, fs::perms::owner_all);
}

TEST(WODialog, ThePrintButtonPrintsTheReceiptAndShowsItsChooserAgain)
{
    const test::PrintServer server;
    setenv("LPDEST", "open", 1);
    Station station;
    ASSERT_EQ(station.jobInfo->put_Company("Printed Company"), S_OK);
    const fs::path spool = test::Scratch("spool");
    WhileShown([&] {
        QWebEngineView* receipt = WaitForPage("ORDERRECEIPT.HTML");
        ASSERT_TRUE(receipt);
        auto* print = receipt->window()->findChild<QPushButton*>("print");
        ASSERT_TRUE(print);
        ASSERT_TRUE(WaitFor([&] { return print->isEnabled(); }));
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* prompt = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!prompt)
                return;
            answer.stop();
            QMetaObject::invokeMethod(prompt, "accept"); // on the default printer
        });
        answer.start(50);
        // The receipt's print hooks hide the chooser and show it again as a block.
        Script(receipt, "document.getElementById('CB_GRP').style.display = 'inline';");
        print->click();
        EXPECT_TRUE(WaitFor([&] { return FilesIn(spool, "d").size() == 1; }));
        EXPECT_TRUE(WaitFor([&] {
            return Script(receipt, "document.getElementById('CB_GRP').style.display").toString() ==
                   "block";
        })) << "the chooser is back after the print";
        Script(receipt, "window.location.href = 'YZOORDERRECEIPTCLOSE.HTML';");
    });
    ASSERT_EQ(station.workOrder->ViewOrderReceipt(
                  Variant(station.jobInfo.As<platform::IDispatch>()), Variant()),
              S_OK);
    unsetenv("LPDEST");
    // The print reaches the queue as pictures of the pages, which hold no text to read back.
    EXPECT_EQ(FilesIn(spool, "d").size(), 1u);
}

TEST(WODialog, ACustomizationThatCannotBeSavedEndsTheDialogWithAFailure)
{
    Station station;
    WhileShown([&] {
        QWebEngineView* customizer = WaitForPage("ORDERFORMCUST.HTML");
        ASSERT_TRUE(customizer);
        QWebEngineView* preview = Submit(customizer, "PREVIEW.HTML");
        ASSERT_TRUE(preview);
        // The form file can no longer be replaced.
        fs::remove(station.folder / "WOINFO.XML");
        fs::create_directories(station.folder / "WOINFO.XML" / "in the way");
        Script(preview, "window.location.href = 'ORDERFORMCUSTDONE.HTML';");
        EXPECT_TRUE(WaitFor([] { return !Browser(); }));
    });
    EXPECT_EQ(station.workOrder->CustomizeOrderForm(), platform::E_FAIL);
}

} // namespace
} // namespace orderforms
