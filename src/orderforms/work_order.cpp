#include "orderforms/work_order.h"

#include "orderforms/context.h"
#include "orderforms/data_file.h"
#include "orderforms/debug_log.h"
#include "orderforms/escapes.h"
#include "orderforms/language.h"
#include "orderforms/variant_objects.h"

namespace orderforms {

using namespace platform::results;
using platform::Failed;
using platform::Succeeded;

namespace {

constexpr std::uint32_t CustomizeTitle = 141, DisketteTitle = 173, WorkOrderTitle = 284;

HRESULT JobInfoOf(const Variant& value, platform::Ptr<IKzwVuJobInfo>& jobInfo)
{
    jobInfo = ObjectOf<IKzwVuJobInfo>(value);
    return jobInfo ? S_OK : ORDERFORMS_TRACE(E_NOINTERFACE);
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

HRESULT WorkOrder::GetText(const std::string& text, Variant* value)
{
    if (!value)
        return E_POINTER;
    *value = text;
    return S_OK;
}

HRESULT WorkOrder::PutText(std::string& text, const Variant& value)
{
    std::string converted;
    if (const HRESULT result = value.ConvertTo(converted); Failed(result))
        return result;
    text = std::move(converted);
    return S_OK;
}

HRESULT WorkOrder::get_ParentHWND(Variant* value)
{
    if (!value)
        return E_POINTER;
    *value = parentWindow_;
    return S_OK;
}

HRESULT WorkOrder::put_ParentHWND(const Variant& value)
{
    const auto* window = value.GetIf<std::uint32_t>();
    if (!window)
        return E_INVALIDARG;
    parentWindow_ = *window;
    return S_OK;
}

HRESULT WorkOrder::put_FM(const Variant& value)
{
    TRY(PutText(fm_, value));
    SetShortFormInUse(ShortForm());
    return S_OK;
}

std::string WorkOrder::WorkingDir() const
{
    return EnsureTrailingBackslash(workingDirectory_);
}

std::string WorkOrder::DataDir() const
{
    return EnsureTrailingBackslash(dataDirectory_);
}

HRESULT WorkOrder::Prepare()
{
    TRY(LoadResourceLibrary());
    if (!formModel_)
        formModel_ = std::make_shared<FormModel>();
    formModel_->SetWorkingDirectory(workingDirectory_);
    TRY(formModel_->PrepareWorkingDirectory());
    return S_OK;
}

HRESULT WorkOrder::ShowPage(std::uint32_t titleText, const std::string& page)
{
    std::string title;
    TRY(LoadStringResult(title, titleText));
    if (!dialog_)
        return ORDERFORMS_TRACE(E_NOTIMPL); // a build without the work-order dialog
    return ResultOfDialog(dialog_(title, "yzo:" + WorkingDir() + page, parentWindow_));
}

HRESULT WorkOrder::Validate()
{
    TRY(LoadResourceLibrary());
    if (!formModel_)
        formModel_ = std::make_shared<FormModel>();
    // Validate works in its own object's form, whatever another object last put.
    const ContextScope scope({.workOrder = this, .formModel = formModel_}, ShortForm());
    formModel_->SetWorkingDirectory(workingDirectory_);
    TRY(formModel_->PrepareWorkingDirectory());
    return S_OK;
}

HRESULT WorkOrder::CustomizeOrderForm()
{
    TRY(LoadResourceLibrary());
    return ORDERFORMS_TRACE(E_NOTIMPL);
}

HRESULT WorkOrder::CustomizeToDisk()
{
    TRY(LoadResourceLibrary());
    return ORDERFORMS_TRACE(E_NOTIMPL);
}

HRESULT WorkOrder::ViewOrderReceipt(const Variant& jobInfoArgument, const Variant& drawings)
{
    platform::Ptr<IKzwVuJobInfo> jobInfo;
    TRY(JobInfoOf(jobInfoArgument, jobInfo));
    TRY(LoadResourceLibrary());
    if (!formModel_)
        formModel_ = std::make_shared<FormModel>();
    const ContextScope scope(
        {.workOrder = this, .formModel = formModel_, .drawings = drawings, .hasDrawings = true},
        ShortForm());
    TRY(Prepare());
    TRY(jobInfo->WriteReceiptDatFile(DataDir() + "ORDERRECEIPT.DAT", drawings, false));
    return ShowPage(WorkOrderTitle, "ORDERRECEIPT.HTML");
}

HRESULT WorkOrder::FillOutOrderForm(Variant* jobInfoArgument, const Variant& drawings)
{
    if (!jobInfoArgument)
        return E_POINTER;
    platform::Ptr<IKzwVuJobInfo> jobInfo;
    TRY(JobInfoOf(*jobInfoArgument, jobInfo));
    TRY(LoadResourceLibrary());
    if (!formModel_)
        formModel_ = std::make_shared<FormModel>();
    const ContextScope scope({.workOrder = this,
                              .formModel = formModel_,
                              .jobInfo = jobInfo,
                              .drawings = drawings,
                              .hasDrawings = true},
                             ShortForm());
    TRY(Prepare());
    TRY(jobInfo->WriteDatFile(DataDir() + "ORDERFORM.DAT", drawings));
    return ShowPage(WorkOrderTitle, "ORDERFORM.HTML");
}

HRESULT WorkOrder::AutoPrintOrderReceipt(const Variant&, const Variant&)
{
    TRY(LoadResourceLibrary());
    return ORDERFORMS_TRACE(E_NOTIMPL);
}

HRESULT WorkOrder::WriteOrderReceiptToFile(const Variant& jobInfoArgument, const Variant& drawings,
                                           const Variant& fileName)
{
    platform::Ptr<IKzwVuJobInfo> jobInfo;
    TRY(JobInfoOf(jobInfoArgument, jobInfo));
    std::string output;
    TRY(fileName.ConvertTo(output));
    TRY(LoadResourceLibrary());
    if (!formModel_)
        formModel_ = std::make_shared<FormModel>();
    const ContextScope scope({.workOrder = this,
                              .formModel = formModel_,
                              .jobInfo = jobInfo,
                              .drawings = drawings,
                              .hasDrawings = true},
                             ShortForm());
    TRY(Prepare());
    const std::string data = DataDir() + "ORDERRECEIPT.DAT";
    TRY(jobInfo->WriteReceiptDatFile(data, drawings, false));
    return MergeTemplate(data, WorkingDir() + "ORDERRECEIPT.HTML", output);
}

HRESULT WorkOrder::GetFieldName(const Variant& fieldId, Variant* fieldName)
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

HRESULT WorkOrder::GetJobDefaults(Variant* jobInfoArgument)
{
    if (!jobInfoArgument)
        return E_POINTER;
    platform::Ptr<IKzwVuJobInfo> jobInfo;
    TRY(JobInfoOf(*jobInfoArgument, jobInfo));
    TRY(LoadResourceLibrary());
    if (!formModel_)
        formModel_ = std::make_shared<FormModel>();
    const ContextScope scope({.workOrder = this, .formModel = formModel_, .jobInfo = jobInfo},
                             ShortForm());
    TRY(Prepare());
    TRY(formModel_->FillJobDefaults(*jobInfo));
    return jobInfo->MergeAddressFields();
}

} // namespace orderforms
