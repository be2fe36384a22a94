// The work-order object (KzwVuWorkOrder): the main program's way to the order form of one
// working directory.
#pragma once

#include "orderforms/auto_print.h"
#include "orderforms/form_model.h"
#include "orderforms/interfaces.h"
#include "orderforms/variant_objects.h"

#include "orderforms/context.h"

#include <functional>
#include <memory>

namespace orderforms {

/// Shows a page in the work-order dialog, modally; the windows of the library provide it. Gives
/// 1 for OK, 2 for Cancel, 3 for a failure.
using PageDialog = std::function<int(const std::string& title, const std::string& address,
                                     std::uint32_t ownerWindow)>;

/// Shows the wait cursor until the object that it gives goes; the windows of the library provide
/// it.
using WaitCursorFactory = std::shared_ptr<void> (*)();

class KzwVuWorkOrder final : public platform::Object<IKzwVuWorkOrder> {
public:
    explicit KzwVuWorkOrder(PageDialog dialog = {}, ReceiptPrinterFactory printers = nullptr,
                            WaitCursorFactory waitCursor = nullptr)
        : dialog_(std::move(dialog)), printers_(printers), waitCursor_(waitCursor)
    {}
    ~KzwVuWorkOrder() override;

    HRESULT get_WorkingDirectory(Variant* value) override
    {
        return GetTextProperty(workingDirectory_, value);
    }
    /// A working directory given for the first time: the receipts that a station before this one
    /// left there unprinted are queued again.
    HRESULT put_WorkingDirectory(const Variant& value) override;
    HRESULT get_ParentHWND(Variant* value) override;
    HRESULT put_ParentHWND(const Variant& value) override;
    HRESULT CustomizeOrderForm() override;
    HRESULT CustomizeToDisk() override;
    HRESULT ViewOrderReceipt(const Variant& jobInfo, const Variant& drawings) override;
    HRESULT get_DataDirectory(Variant* value) override
    {
        return GetTextProperty(dataDirectory_, value);
    }
    HRESULT put_DataDirectory(const Variant& value) override
    {
        return PutTextProperty(dataDirectory_, value);
    }
    HRESULT AutoPrintOrderReceipt(const Variant& jobInfo, const Variant& drawings) override;
    HRESULT FillOutOrderForm(Variant* jobInfo, const Variant& drawings) override;
    HRESULT WriteOrderReceiptToFile(const Variant& jobInfo, const Variant& drawings,
                                    const Variant& fileName) override;
    HRESULT GetFieldName(const Variant& fieldId, Variant* fieldName) override;
    HRESULT get_FM(Variant* value) override { return GetTextProperty(fm_, value); }
    HRESULT put_FM(const Variant& value) override;
    HRESULT GetJobDefaults(Variant* jobInfo) override;
    HRESULT Validate() override;

    bool ShortForm() const { return fm_ == "TRUE"; }

private:
    /// Loads the texts, makes the form model, and prepares the working directory.
    HRESULT Prepare();
    void EnsureFormModel();
    MethodContext Context(platform::Ptr<IKzwVuJobInfo> jobInfo, const Variant* drawings);
    HRESULT ShowPage(std::uint32_t titleText, const std::string& page);
    /// Writes a customizer page with `writePage` of the form model, and shows it.
    HRESULT ShowCustomizer(HRESULT (WODefaults::*writePage)(), std::uint32_t titleText,
                           const std::string& page);
    /// The wait cursor, for as long as the result lives.
    std::shared_ptr<void> Busy() const { return waitCursor_ ? waitCursor_() : nullptr; }
    std::string WorkingDir() const;
    std::string DataDir() const;
    /// The receipt printer, made on first use; none in a process without windows.
    ReceiptPrinter* Printer();
    void TakeUpLeftReceipts();

    std::string workingDirectory_, dataDirectory_, fm_;
    std::uint32_t parentWindow_ = 0;
    std::shared_ptr<WODefaults> formModel_;
    PageDialog dialog_;
    ReceiptPrinterFactory printers_;
    WaitCursorFactory waitCursor_;
    std::unique_ptr<ReceiptPrinter> printer_;
    std::string receiptsTakenUpIn_;
};

/// What the work-order dialog does when a customizer page says that it is done.
HRESULT SaveFormCustomizerWork();
/// Writes the diskette copy of the form into `folder`: WOINFO.XML with the transfer settings, and
/// the logo.
HRESULT SaveDisketteWork(const std::string& folder);

} // namespace orderforms
