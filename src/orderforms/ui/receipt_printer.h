// Receipts printed without the operator, in the order queued: each is loaded hidden in a
// work-order dialog of its own on the interface thread, printed, and its page file deleted.
#pragma once

#include "orderforms/auto_print.h"

#include <QObject>

#include <memory>

namespace orderforms::ui {

class WODialog;

class ReceiptPrinterQueue final : public QObject, public ReceiptPrinter {
    Q_OBJECT
public:
    ReceiptPrinterQueue();
    ~ReceiptPrinterQueue() override;

    bool HasDefaultPrinter() override;
    bool Queue(AutoPrintTask task) override;
    void Stop() override;

private:
    void Drain();
    void OnEnded(int result);

    AutoPrintTaskList tasks_;
    WODialog* running_ = nullptr;
    AutoPrintTask current_;
    bool stopping_ = false;
};

/// The factory that the work-order objects get: none in a process without a GUI.
std::unique_ptr<ReceiptPrinter> MakeReceiptPrinter();

} // namespace orderforms::ui
