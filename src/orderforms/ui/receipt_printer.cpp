#include "orderforms/ui/receipt_printer.h"

#include "orderforms/debug_log.h"
#include "orderforms/language.h"
#include "orderforms/ui/receipt_output.h"
#include "orderforms/ui/work_order_dialog.h"
#include "platform/files.h"
#include "yzoprotlang/yzoprotlang.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <utility>

namespace orderforms::ui {

using namespace platform::results;

namespace {

// How long a work-order object that goes waits for the receipt that is printing.
constexpr int StopWait = 15000;

void Trace(const AutoPrintTask& task, std::string_view what)
{
    if (DbgLog* log = TraceLog())
        log->Print(__FILE__, __LINE__, std::string(what) + ": " + task.pageFile);
}

void Forget(const AutoPrintTask& task, std::string_view why)
{
    Trace(task, why);
    platform::RemoveFile(task.pageFile);
}

// A receipt that had not reached the printer when the work order went: its page stays, and the
// next start of the station prints it, as it prints the pages of a station that was killed.
void Keep(const AutoPrintTask& task)
{
    Trace(task, "receipt kept for the next start, not printed yet");
}

} // namespace

ReceiptPrinterQueue::ReceiptPrinterQueue() = default;

ReceiptPrinterQueue::~ReceiptPrinterQueue()
{
    Stop();
}

bool ReceiptPrinterQueue::HasDefaultPrinter()
{
    return DefaultPrinter().has_value();
}

bool ReceiptPrinterQueue::Queue(AutoPrintTask task)
{
    if (stopping_)
        return false;
    tasks_.Add(std::move(task), 0);
    // A drain that runs takes the new task too.
    QTimer::singleShot(0, this, &ReceiptPrinterQueue::Drain);
    return true;
}

void ReceiptPrinterQueue::Drain()
{
    if (running_ || stopping_)
        return;
    auto task = tasks_.Pop();
    if (!task)
        return;
    current_ = std::move(*task);
    std::string title;
    if (platform::Failed(LoadStringResult(title, lang::PrintingReceiptTitle.number))) {
        Forget(current_, "receipt not printed, its title is missing");
        QTimer::singleShot(0, this, &ReceiptPrinterQueue::Drain);
        return;
    }
    running_ = new WODialog(nullptr);
    running_->SetTitle(title);
    running_->SetAddress(current_.pageFile);
    connect(running_, &WODialog::Ended, this, &ReceiptPrinterQueue::OnEnded);
    running_->StartUnattended();
}

void ReceiptPrinterQueue::OnEnded(int result)
{
    if (result != ResultOk)
        ORDERFORMS_TRACE(result == ResultCancel ? S_FALSE : E_FAIL);
    if (result == ResultOk)
        platform::RemoveFile(current_.pageFile);
    else
        Forget(current_, "receipt not printed");
    running_->deleteLater();
    running_ = nullptr;
    QTimer::singleShot(0, this, &ReceiptPrinterQueue::Drain);
}

void ReceiptPrinterQueue::Stop()
{
    if (stopping_)
        return;
    stopping_ = true;
    if (running_) {
        QEventLoop wait;
        connect(running_, &WODialog::Ended, &wait, &QEventLoop::quit);
        QTimer::singleShot(StopWait, &wait, &QEventLoop::quit);
        wait.exec();
        if (running_) {
            // Its page has not gone to the printer: a print that is sent ends the dialog at once.
            WODialog* dialog = std::exchange(running_, nullptr);
            disconnect(dialog, &WODialog::Ended, this, &ReceiptPrinterQueue::OnEnded);
            dialog->Cancel();
            delete dialog;
            Keep(current_);
        }
    }
    while (auto task = tasks_.Pop())
        Keep(*task);
}

std::unique_ptr<ReceiptPrinter> MakeReceiptPrinter()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return std::make_unique<ReceiptPrinterQueue>();
}

} // namespace orderforms::ui
