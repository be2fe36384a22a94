#include "orderforms/work_order.h"

#include "orderforms/context.h"
#include "orderforms/data_file.h"
#include "orderforms/debug_log.h"
#include "orderforms/escapes.h"
#include "orderforms/language.h"
#include "orderforms/variant_objects.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace orderforms {

using namespace platform::results;
using platform::Failed;
using platform::Succeeded;

namespace {

constexpr std::uint32_t CustomizeTitle = 141, DisketteTitle = 173, WorkOrderTitle = 284,
                        PrintingTitle = 285;

HRESULT JobInfoOf(const Variant& value, platform::Ptr<IKzwVuJobInfo>& jobInfo)
{
    jobInfo = ObjectOf<IKzwVuJobInfo>(value);
    return jobInfo ? S_OK : ORDERFORMS_TRACE(E_NOINTERFACE);
}

// The order of an in-out argument, which must be there.
HRESULT JobInfoOf(const Variant* value, platform::Ptr<IKzwVuJobInfo>& jobInfo)
{
    return value ? JobInfoOf(*value, jobInfo) : ORDERFORMS_TRACE(E_POINTER);
}

HRESULT ResultOfDialog(int result)
{
    switch (result) {
    case 1: return S_OK;
    case 2: return S_FALSE;
    default: return ORDERFORMS_TRACE(E_FAIL);
    }
}

} // namespace

HRESULT KzwVuWorkOrder::get_ParentHWND(Variant* value)
{
    if (!value)
        return E_POINTER;
    *value = parentWindow_;
    return S_OK;
}

HRESULT KzwVuWorkOrder::put_ParentHWND(const Variant& value)
{
    const auto* window = value.GetIf<std::uint32_t>();
    if (!window)
        return E_INVALIDARG;
    parentWindow_ = *window;
    return S_OK;
}

HRESULT KzwVuWorkOrder::put_FM(const Variant& value)
{
    TRY(PutTextProperty(fm_, value));
    SetShortFormInUse(ShortForm());
    return S_OK;
}

HRESULT KzwVuWorkOrder::put_WorkingDirectory(const Variant& value)
{
    TRY(PutTextProperty(workingDirectory_, value));
    if (workingDirectory_ != receiptsTakenUpIn_) {
        receiptsTakenUpIn_ = workingDirectory_;
        TakeUpLeftReceipts();
    }
    return S_OK;
}

ReceiptPrinter* KzwVuWorkOrder::Printer()
{
    if (!printer_ && printers_)
        printer_ = printers_();
    return printer_.get();
}

void KzwVuWorkOrder::TakeUpLeftReceipts()
{
    std::vector<std::string> pages;
    try {
        pages = LeftReceiptPages(WorkingDir());
    } catch (const platform::Error&) {
        return; // a folder that cannot be listed holds nothing to take up
    }
    if (pages.empty())
        return;
    // A page that cannot print now stays, for the next start.
    ReceiptPrinter* printer = Printer();
    if (!printer || !printer->HasDefaultPrinter() || Failed(LoadResourceLibrary()))
        return;
    for (const std::string& page : pages) {
        if (DbgLog* log = TraceLog())
            log->Print(__FILE__, __LINE__, "receipt left unprinted, printed now: " + page);
        if (!printer->Queue({.pageFile = page, .ownerWindow = parentWindow_}))
            return;
    }
}

std::string KzwVuWorkOrder::WorkingDir() const
{
    return EnsureTrailingBackslash(workingDirectory_);
}

std::string KzwVuWorkOrder::DataDir() const
{
    return EnsureTrailingBackslash(dataDirectory_);
}

KzwVuWorkOrder::~KzwVuWorkOrder()
{
    if (printer_)
        printer_->Stop();
}

void KzwVuWorkOrder::EnsureFormModel()
{
    if (!formModel_)
        formModel_ = std::make_shared<WODefaults>();
}

MethodContext KzwVuWorkOrder::Context(platform::Ptr<IKzwVuJobInfo> jobInfo, const Variant* drawings)
{
    EnsureFormModel();
    return {.workOrder = this,
            .formModel = formModel_,
            .jobInfo = std::move(jobInfo),
            .drawings = drawings ? *drawings : Variant(),
            .hasDrawings = drawings != nullptr};
}

HRESULT KzwVuWorkOrder::Prepare()
{
    EnsureFormModel();
    formModel_->SetWorkingDirectory(workingDirectory_);
    TRY(formModel_->PrepareWorkingDirectory());
    return S_OK;
}

HRESULT KzwVuWorkOrder::ShowPage(std::uint32_t titleText, const std::string& page)
{
    std::string title;
    TRY(LoadStringResult(title, titleText));
    if (!dialog_)
        return ORDERFORMS_TRACE(E_NOTIMPL); // a build without the work-order dialog
    return ResultOfDialog(dialog_(title, "yzo:" + WorkingDir() + page, parentWindow_));
}

HRESULT KzwVuWorkOrder::Validate()
{
    TRY(LoadResourceLibrary());
    // Validate works in its own object's form, whatever another object last put.
    const ContextScope scope(Context(nullptr, nullptr), ShortForm());
    return Prepare();
}

HRESULT KzwVuWorkOrder::ShowCustomizer(HRESULT (WODefaults::*writePage)(), std::uint32_t titleText,
                                       const std::string& page)
{
    const auto busy = Busy();
    TRY(LoadResourceLibrary());
    const ContextScope scope(Context(nullptr, nullptr), ShortForm());
    TRY(Prepare());
    TRY(((*formModel_).*writePage)());
    return ShowPage(titleText, page);
}

HRESULT KzwVuWorkOrder::CustomizeOrderForm()
{
    return ShowCustomizer(&WODefaults::WriteFormCustomizerPage, CustomizeTitle,
                          "ORDERFORMCUST.HTML");
}

HRESULT KzwVuWorkOrder::CustomizeToDisk()
{
    return ShowCustomizer(&WODefaults::WriteDisketteCustomizerPage, DisketteTitle,
                          "ORDERFORMDCUST.HTML");
}

HRESULT KzwVuWorkOrder::ViewOrderReceipt(const Variant& jobInfoArgument, const Variant& drawings)
{
    const auto busy = Busy();
    platform::Ptr<IKzwVuJobInfo> jobInfo;
    TRY(JobInfoOf(jobInfoArgument, jobInfo));
    TRY(LoadResourceLibrary());
    const ContextScope scope(Context(nullptr, &drawings), ShortForm());
    TRY(Prepare());
    TRY(jobInfo->WriteReceiptDatFile(DataDir() + "ORDERRECEIPT.DAT", drawings, false));
    return ShowPage(WorkOrderTitle, "ORDERRECEIPT.HTML");
}

HRESULT KzwVuWorkOrder::FillOutOrderForm(Variant* jobInfoArgument, const Variant& drawings)
{
    const auto busy = Busy();
    platform::Ptr<IKzwVuJobInfo> jobInfo;
    TRY(JobInfoOf(jobInfoArgument, jobInfo));
    TRY(LoadResourceLibrary());
    const ContextScope scope(Context(jobInfo, &drawings), ShortForm());
    TRY(Prepare());
    TRY(jobInfo->WriteDatFile(DataDir() + "ORDERFORM.DAT", drawings));
    return ShowPage(WorkOrderTitle, "ORDERFORM.HTML");
}

HRESULT KzwVuWorkOrder::AutoPrintOrderReceipt(const Variant& jobInfoArgument,
                                              const Variant& drawings)
{
    platform::Ptr<IKzwVuJobInfo> jobInfo;
    TRY(JobInfoOf(jobInfoArgument, jobInfo));
    TRY(LoadResourceLibrary());
    if (!Printer())
        return ORDERFORMS_TRACE(E_PRINT_THREAD_NOT_STARTED);
    if (!printer_->HasDefaultPrinter())
        return ORDERFORMS_TRACE(E_NO_DEFAULT_PRINTER);
    const ContextScope scope(Context(jobInfo, &drawings), ShortForm());
    TRY(Prepare());
    const std::string data = DataDir() + "ORDERRECEIPT.DAT";
    TRY(jobInfo->WriteReceiptDatFile(data, drawings, true));
    const std::string pageFile = WorkingDir() + UniqueReceiptPageName();
    TRY(MergeTemplate(data, WorkingDir() + "ORDERRECEIPT.HTML", pageFile));
    std::string title;
    if (const HRESULT result = LoadStringResult(title, PrintingTitle); Failed(result)) {
        platform::RemoveFile(pageFile);
        return ORDERFORMS_TRACE(result);
    }
    if (!printer_->Queue({.pageFile = pageFile, .ownerWindow = parentWindow_})) {
        platform::RemoveFile(pageFile);
        return ORDERFORMS_TRACE(E_FAIL);
    }
    return S_OK;
}

HRESULT KzwVuWorkOrder::WriteOrderReceiptToFile(const Variant& jobInfoArgument,
                                                const Variant& drawings, const Variant& fileName)
{
    const auto busy = Busy();
    platform::Ptr<IKzwVuJobInfo> jobInfo;
    TRY(JobInfoOf(jobInfoArgument, jobInfo));
    std::string output;
    TRY(fileName.ConvertTo(output));
    TRY(LoadResourceLibrary());
    const ContextScope scope(Context(jobInfo, &drawings), ShortForm());
    TRY(Prepare());
    const std::string data = DataDir() + "ORDERRECEIPT.DAT";
    TRY(jobInfo->WriteReceiptDatFile(data, drawings, false));
    return MergeTemplate(data, WorkingDir() + "ORDERRECEIPT.HTML", output);
}

HRESULT KzwVuWorkOrder::GetFieldName(const Variant& fieldId, Variant* fieldName)
{
    if (!fieldName)
        return E_POINTER;
    TRY(LoadResourceLibrary());
    std::int32_t number = -1;
    if (const auto* unsignedNumber = fieldId.GetIf<std::uint32_t>())
        number = *unsignedNumber > 72 ? -1 : static_cast<std::int32_t>(*unsignedNumber);
    else if (Failed(fieldId.ConvertTo(number)))
        return E_INVALIDARG;
    if (number < 0 || number >= FieldCount)
        return E_INVALIDARG;
    if (!formModel_ || !formModel_->IsLoaded())
        return E_UNEXPECTED;
    *fieldName = formModel_->Field(number)->title;
    return S_OK;
}

HRESULT KzwVuWorkOrder::GetJobDefaults(Variant* jobInfoArgument)
{
    const auto busy = Busy();
    platform::Ptr<IKzwVuJobInfo> jobInfo;
    TRY(JobInfoOf(jobInfoArgument, jobInfo));
    TRY(LoadResourceLibrary());
    const ContextScope scope(Context(jobInfo, nullptr), ShortForm());
    TRY(Prepare());
    TRY(formModel_->FillJobDefaults(*jobInfo));
    return jobInfo->MergeAddressFields();
}

HRESULT SaveFormCustomizerWork()
{
    const MethodContext* context = CurrentContext();
    if (!context || !context->formModel)
        return ORDERFORMS_TRACE(E_UNEXPECTED);
    WODefaults& model = *context->formModel;
    // Each step runs even when an earlier one failed, so that as much as possible is kept.
    HRESULT first = S_OK;
    for (const HRESULT result :
         {model.StampGuid(nullptr), model.WriteWorkOrderInfo(nullptr),
          model.WriteOrderFormPage(false, false), model.WriteReceiptPage()}) {
        if (Failed(result) && Succeeded(first))
            first = ORDERFORMS_TRACE(result);
    }
    return first;
}

HRESULT SaveDisketteWork(const std::string& folder)
{
    const MethodContext* context = CurrentContext();
    if (!context || !context->formModel)
        return ORDERFORMS_TRACE(E_UNEXPECTED);
    WODefaults& model = *context->formModel;
    TRY(model.WriteWorkOrderInfo(&folder));
    TRY(model.WriteTransferSettings());
    const std::string logo = model.WorkingDirectory() + "logobitmap.gif";
    const std::string target = EnsureTrailingBackslash(folder) + "logobitmap.gif";
    if (platform::SamePath(logo, target))
        return S_OK;
    return CopyFileResult(logo, target);
}

} // namespace orderforms
