#include "orderforms/ui/work_order_dialog.h"

#include "orderforms/debug_log.h"
#include "orderforms/language.h"
#include "orderforms/ui/page_scheme.h"
#include "orderforms/ui/receipt_output.h"
#include "orderforms/work_order.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/boxes.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/label.h"
#include "platform/ui/modal.h"
#include "platform/win32_codes.h"
#include "yzoprotlang/yzoprotlang.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPrintDialog>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <QWindow>

#include <fmt/format.h>

namespace orderforms::ui {

using platform::ui::FromQt;
using platform::ui::ToQt;
using namespace platform::results;

namespace {

// How long an unattended receipt may take to load and print before it counts as failed, so that
// one receipt cannot stall all later ones.
constexpr int UnattendedTimeLimit = 60000;

// The special pages that end the dialog, in the order in which they are tried.
enum class EndPage { None, Cancel, Ok, AutoPrintDone, FormCustomizerDone, DisketteDone };

EndPage EndPageOf(const QUrl& url)
{
    const std::string address = FromQt(url.toString(QUrl::PrettyDecoded));
    const auto has = [&](std::string_view name) {
        return platform::FindNoCase(address, name) != std::string::npos;
    };
    if (has("YZOORDERFORMCLOSE.HTML"))
        return EndPage::Cancel;
    if (has("YZOORDERRECEIPTCLOSE.HTML"))
        return EndPage::Ok;
    if (has("YZOORDERFORMCUSTCLOSE.HTML") || has("YZOORDERFORMDCUSTCLOSE.HTML"))
        return EndPage::Cancel;
    if (has("YZOAUTOPRINTDONE.HTML"))
        return EndPage::AutoPrintDone;
    if (has("ORDERFORMCUSTDONE.HTML"))
        return EndPage::FormCustomizerDone;
    if (has("ORDERFORMDCUSTDONE.HTML"))
        return EndPage::DisketteDone;
    return EndPage::None;
}

// A receipt hides its section chooser while it prints, and shows it again after.
constexpr char BeforePrintScript[] = "if (typeof BeforePrint == 'function') BeforePrint();";
constexpr char AfterPrintScript[] = "if (typeof AfterPrint == 'function') AfterPrint();";

// The pages reach the host as `window.yzoHost` once the channel is up.
QString HostScript()
{
    QFile file(":/qtwebchannel/qwebchannel.js");
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll()) +
           "\nnew QWebChannel(qt.webChannelTransport, function (channel) {\n"
           "   window.yzoHost = channel.objects.yzoHost;\n"
           "});\n";
}

} // namespace

bool PageHost::post(const QString& action, const QString& pairs)
{
    const QJsonArray list = QJsonDocument::fromJson(pairs.toUtf8()).array();
    FormPairs formPairs;
    for (const auto& pair : list) {
        const QJsonArray entry = pair.toArray();
        formPairs.emplace_back(FromQt(entry.at(0).toString()), FromQt(entry.at(1).toString()));
    }
    return dialog_.Post(FromQt(action), formPairs);
}

QString PageHost::chooseLogo()
{
    if (!dialog_.ShowsOwnPage())
        return {};
    const auto file = platform::ui::PromptOpenFile(
        &dialog_, {.title = ToQt(LanguageText(lang::LogoFile.number)), .filter = "GIF|*.gif||"});
    return file ? ToQt(*file) : QString();
}

WorkOrderPage::WorkOrderPage(QWebEngineProfile* profile, WODialog& dialog)
    : QWebEnginePage(profile, &dialog), dialog_(dialog)
{}

bool WorkOrderPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    // A page of the web never opens under the scheme of the station's own pages.
    if (!WebPageUrl(url).isEmpty() && !isMainFrame)
        return false;
    return !isMainFrame || dialog_.Navigate(url);
}

void WorkOrderPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                             const QString& message, int line,
                                             const QString& source)
{
    if (level == ErrorMessageLevel)
        dialog_.AddScriptError(QString("%1(%2): %3").arg(source).arg(line).arg(message));
}

void WorkOrderPage::javaScriptAlert(const QUrl& origin, const QString& message)
{
    if (dialog_.Unattended() || !platform::ui::OperatorPresent()) {
        if (DbgLog* log = TraceLog())
            log->Print(__FILE__, __LINE__, "page message " + FromQt(message));
        return;
    }
    QWebEnginePage::javaScriptAlert(origin, message);
}

bool WorkOrderPage::javaScriptConfirm(const QUrl& origin, const QString& message)
{
    if (dialog_.Unattended() || !platform::ui::OperatorPresent()) {
        if (DbgLog* log = TraceLog())
            log->Print(__FILE__, __LINE__, "page question answered no: " + FromQt(message));
        return false;
    }
    return QWebEnginePage::javaScriptConfirm(origin, message);
}

WODialog::WODialog(QWidget* owner) : QDialog(owner)
{
    setObjectName("workOrderDialog");
    setWindowTitle(ToQt(LanguageText(lang::WorkOrderDialog.number)));
    setSizeGripEnabled(true);
    resize(820, 640);

    QWebEngineProfile* profile = MakePageProfile(this, &handler_);
    page_ = new WorkOrderPage(profile, *this);
    channel_ = new QWebChannel(this);
    channel_->registerObject("yzoHost", &host_);
    page_->setWebChannel(channel_);
    QWebEngineScript script;
    script.setName("yzoHost");
    script.setSourceCode(HostScript());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    page_->scripts().insert(script);

    view_ = new QWebEngineView(this);
    view_->setObjectName("browser");
    view_->setPage(page_);
    print_ = new QPushButton(ToQt(LanguageText(lang::PrintButton.number)), this);
    print_->setObjectName("print");
    print_->setEnabled(false);
    auto* cancel = new QPushButton(ToQt(LanguageText(lang::CancelButton.number)), this);
    cancel->setObjectName("cancel");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print_);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);

    connect(print_, &QPushButton::clicked, this, &WODialog::OnPrint);
    connect(cancel, &QPushButton::clicked, this, [this] { End(ResultCancel); });
    // The page takes every key that reaches it, so Escape cancels only as a shortcut.
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this,
            &WODialog::reject);
    connect(page_, &QWebEnginePage::loadFinished, this, &WODialog::OnLoaded);
    connect(view_, &QWebEngineView::printRequested, this, &WODialog::OnPrint);
    connect(view_, &QWebEngineView::printFinished, this, [this](bool ok) {
        printing_ = false;
        printer_.reset();
        page_->runJavaScript(AfterPrintScript);
        if (!ok) {
            ORDERFORMS_TRACE(E_FAIL);
            End(ResultFailed);
        }
    });
}

bool WODialog::event(QEvent* event)
{
    // The browser's first page makes the window anew, for a surface that it can draw on, and the
    // new window does not keep the place that the old one was given on showing.
    if (event->type() == QEvent::WinIdChange && isVisible())
        QTimer::singleShot(0, this, [this] {
            if (QWindow* window = windowHandle();
                window && window->position() != geometry().topLeft())
                window->setPosition(geometry().topLeft());
        });
    return QDialog::event(event);
}

WODialog::~WODialog()
{
    ended_ = true; // a callback of the page that goes does nothing
    // The page goes before its profile.
    delete view_;
    delete page_;
}

void WODialog::SetTitle(const std::string& title)
{
    if (!title.empty())
        setWindowTitle(ToQt(title));
}

void WODialog::SetAddress(const std::string& address)
{
    address_ = PageUrl(address);
    unattended_ = platform::FindNoCase(address, "PQZORDERRECEIPT") != std::string::npos;
}

void WODialog::Load()
{
    if (!handler_) {
        End(ResultFailed);
        return;
    }
    if (!address_.isEmpty())
        page_->load(address_);
}

int WODialog::Run()
{
    if (unattended_)
        return ResultFailed; // printing without the operator never waits for the operator
    QTimer::singleShot(0, this, [this] {
        Load();
        view_->setFocus();
    });
    // The wait cursor of the method that shows the dialog is not the dialog's.
    std::vector<QCursor> waiting;
    for (; QApplication::overrideCursor(); QApplication::restoreOverrideCursor())
        waiting.push_back(*QApplication::overrideCursor());
    const int result = platform::ui::RunModal(*this);
    for (auto cursor = waiting.rbegin(); cursor != waiting.rend(); ++cursor)
        QApplication::setOverrideCursor(*cursor);
    return result == 0 ? ResultCancel : result;
}

void WODialog::StartUnattended()
{
    unattended_ = true;
    hide();
    QTimer::singleShot(UnattendedTimeLimit, this, [this] {
        ORDERFORMS_TRACE(E_ABORT);
        End(ResultFailed);
    });
    Load();
}

void WODialog::Cancel()
{
    page_->triggerAction(QWebEnginePage::Stop);
    End(ResultFailed);
}

void WODialog::End(int result)
{
    if (ended_)
        return;
    ended_ = true;
    if (unattended_)
        emit Ended(result);
    else
        done(result);
}

bool WODialog::ShowsOwnPage() const
{
    return !ended_ && IsOwnPage(page_->url());
}

bool WODialog::Post(const std::string& action, const FormPairs& pairs)
{
    if (!handler_ || !ShowsOwnPage())
        return false;
    const HRESULT result =
        handler_->Protocol().Post(FromQt(page_->url().toString(QUrl::FullyEncoded)), action, pairs);
    if (platform::Failed(result)) {
        ORDERFORMS_TRACE(result);
        End(ResultFailed);
        return false;
    }
    return result == S_OK;
}

bool WODialog::Navigate(const QUrl& url)
{
    if (ended_)
        return false;
    switch (EndPageOf(url)) {
    case EndPage::None: break;
    case EndPage::Cancel: End(ResultCancel); return false;
    case EndPage::Ok: End(ResultOk); return false;
    case EndPage::AutoPrintDone:
        // Unattended, the print itself ends the dialog once the printer has the receipt.
        if (!unattended_)
            End(ResultOk);
        return false;
    case EndPage::FormCustomizerDone:
        QTimer::singleShot(0, this, [this] {
            End(platform::Succeeded(SaveFormCustomizerWork()) ? ResultOk : ResultFailed);
        });
        return false;
    case EndPage::DisketteDone:
        QTimer::singleShot(0, this, &WODialog::SaveDisketteWork);
        return false;
    }
    if (const QUrl web = WebPageUrl(url); !web.isEmpty()) {
        QTimer::singleShot(0, this, [this, web] { page_->load(web); });
        return false;
    }
    // A page address written with the working directory's backslash: the browser would take its
    // pictures from the folder above.
    if (url.scheme() == "yzo" && url.path().contains('\\')) {
        const QUrl fixed = PageUrl(FromQt(url.path()));
        QTimer::singleShot(0, this, [this, fixed] { page_->load(fixed); });
        return false;
    }
    return true;
}

void WODialog::AddScriptError(const QString& error)
{
    scriptErrors_ << error;
    setProperty("scriptErrors", scriptErrors_);
    if (DbgLog* log = TraceLog())
        log->Print(__FILE__, __LINE__, "script error " + FromQt(error));
}

void WODialog::OnLoaded(bool ok)
{
    if (ended_)
        return;
    if (!ok) {
        // Shown, a page that does not load says so itself, and so does a navigation that the
        // dialog took; unattended, nobody would see it.
        if (unattended_)
            End((ORDERFORMS_TRACE(E_FAIL), ResultFailed));
        return;
    }
    if (unattended_) {
        PrintUnattended();
        return;
    }
    print_->setEnabled(true);
    view_->setFocus();
}

void WODialog::OnPrint()
{
    if (unattended_ || printing_)
        return;
    printer_ = std::make_unique<QPrinter>();
    QPrintDialog prompt(printer_.get(), this);
    if (prompt.exec() != QDialog::Accepted) {
        printer_.reset();
        return;
    }
    printing_ = true;
    // The page is printed through a PDF, which runs none of its print hooks.
    page_->runJavaScript(BeforePrintScript, [this](auto) {
        if (!ended_)
            view_->print(printer_.get());
    });
}

void WODialog::PrintUnattended()
{
    // Printing to PDF runs none of the page's print hooks.
    page_->runJavaScript(BeforePrintScript, [this](auto) {
        if (ended_)
            return;
        page_->printToPdf(
            [this](const QByteArray& pdf) {
                if (ended_)
                    return;
                page_->runJavaScript(AfterPrintScript);
                const HRESULT result = SendToDefaultPrinter(
                    std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())),
                    LanguageText(lang::PrintingReceiptTitle.number));
                End(platform::Succeeded(result) ? ResultOk : ResultFailed);
            },
            DefaultPageLayout());
    });
}

void WODialog::SaveDisketteWork()
{
    for (;;) {
        const auto folder = platform::ui::PromptFolder(
            this, {.title = ToQt(LanguageText(lang::ChooseDisketteFolder.number))});
        if (!folder)
            return; // the dialog stays open on its page
        const HRESULT result = orderforms::SaveDisketteWork(*folder);
        if (platform::Succeeded(result)) {
            End(ResultOk);
            return;
        }
        const bool systemError = (static_cast<std::uint32_t>(result) & 0xFFFF0000u) == 0x80070000u;
        if (systemError) {
            // A Win32 code, not an errno number.
            const std::string text =
                platform::SystemText(static_cast<std::uint32_t>(result))
                    .value_or(fmt::format("System error {}.", result & 0xFFFF)) +
                "\n" + *folder;
            const auto answer = platform::ui::ShowBox({.message = text,
                                                       .buttons = platform::Buttons::RetryCancel,
                                                       .icon = platform::Icon::Warning},
                                                      this);
            if (answer == platform::Answer::Retry)
                continue;
        }
        End(ResultFailed);
        return;
    }
}

int ShowWorkOrderDialog(const std::string& title, const std::string& address,
                        std::uint32_t ownerWindow)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return ORDERFORMS_TRACE(E_FAIL), ResultFailed;
    WODialog dialog(ownerWindow ? QWidget::find(static_cast<WId>(ownerWindow)) : nullptr);
    dialog.SetTitle(title);
    dialog.SetAddress(address);
    return dialog.Run();
}

std::shared_ptr<void> ShowWaitCursor()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return {nullptr, [](void*) { QApplication::restoreOverrideCursor(); }};
}

} // namespace orderforms::ui
