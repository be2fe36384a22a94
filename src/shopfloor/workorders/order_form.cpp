#include "shopfloor/workorders/order_form.h"

#include "platform/class_table.h"
#include "platform/error.h"
#include "platform/log.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/queues/queue_context.h"
#include "shopfloor/workorders/drawing_info.h"
#include "shopfloor/workorders/field_definitions.h"
#include "shopfloor/workorders/job_info_fields.h"
#include "shopfloor/workorders/work_order_objects.h"
#include "uistrings/print_progress.h"

#include <fmt/format.h>

namespace shopfloor::workorders {
namespace {

using platform::Failed;
using platform::S_FALSE;
using platform::S_OK;
using platform::Variant;

/// Says which step of which call failed, for whoever follows the log.
HRESULT Trace(std::string_view call, std::string_view step, HRESULT result)
{
    platform::LogDebug(
        fmt::format("{} : Failed {} (0x{:08X})", call, step, static_cast<std::uint32_t>(result)));
    return result;
}

/// Clears a flag on every way out.
class ActiveScope {
public:
    explicit ActiveScope(bool& active) : active_(active) { active_ = true; }
    ActiveScope(const ActiveScope&) = delete;
    ActiveScope& operator=(const ActiveScope&) = delete;
    ~ActiveScope() { active_ = false; }

private:
    bool& active_;
};

/// Runs `make` on the receipt of the job stored at `jobPath`.
HRESULT ReceiptOfJobFile(WorkOrderObjects& objects, jobs::JobContext& context,
                         const std::string& jobPath,
                         const std::function<HRESULT(JobOrderForm&)>& make)
{
    HRESULT result = platform::E_FAIL;
    platform::Guarded([&] {
        // Taken in as a copy: the job is only read, and its folder stays as it is.
        jobs::Job job(context);
        job.Merge(jobPath);
        JobOrderForm form(objects, job, {});
        result = make(form);
    });
    return result;
}

} // namespace

void ConnectQueueReceipts(WorkOrderObjects& objects, queues::QueueContext& queues)
{
    queues.PrintOrderReceipt = [&objects, &queues](const std::string& jobPath) {
        AutoPrintOrderReceiptOfJobFile(objects, queues.Jobs(), jobPath);
    };
    queues.WriteOrderReceipt = [&objects, &queues](const std::string& jobPath,
                                                   const std::string& receipt) {
        return platform::Succeeded(
            WriteOrderReceiptOfJobFile(objects, queues.Jobs(), jobPath, receipt));
    };
}

void ConnectQueueListing(const FieldDefinitions& definitions, queues::QueueContext& queues)
{
    queues.OrderFieldCaption = [&definitions](std::string_view section, std::string_view builtIn) {
        return OrderFieldCaption(definitions, section, builtIn);
    };
}

HRESULT AutoPrintOrderReceiptOfJobFile(WorkOrderObjects& objects, jobs::JobContext& context,
                                       const std::string& jobPath)
{
    return ReceiptOfJobFile(objects, context, jobPath,
                            [](JobOrderForm& form) { return form.AutoPrintOrderReceipt(); });
}

HRESULT WriteOrderReceiptOfJobFile(WorkOrderObjects& objects, jobs::JobContext& context,
                                   const std::string& jobPath, const std::string& receipt)
{
    return ReceiptOfJobFile(objects, context, jobPath, [&receipt](JobOrderForm& form) {
        return form.WriteOrderReceiptToFile(receipt);
    });
}

JobOrderForm::JobOrderForm(WorkOrderObjects& objects, jobs::Job& job, Hooks hooks)
    : objects_(objects), job_(job), hooks_(std::move(hooks))
{}

HRESULT JobOrderForm::Prepare(std::string_view destination, Variant& jobInfo, Variant& drawings)
{
    constexpr std::string_view call = "FillOutOrderForm";
    orderforms::IKzwVuJobInfo* info = objects_.JobInfo();
    orderforms::IKzwVuWorkOrder* workOrder = objects_.WorkOrder();
    if (!info || !workOrder)
        return Trace(call, "no work-order objects", platform::E_UNEXPECTED);

    // The object serves every job: nothing of the one before may stay in it.
    info->Clear();
    FillJobInfoObject(job_.Header, *info);
    if (!PImageToKzwVuDrawingInfo(job_, drawings))
        return Trace(call, "PImageToKzwVuDrawingInfo", platform::E_FAIL);
    if (const HRESULT result = info->put_JobDestination(std::string(destination)); Failed(result))
        return Trace(call, "put_JobDestination", result);
    if (const HRESULT result = SetFlags(call, *workOrder); Failed(result))
        return result;
    const platform::Ptr<platform::IUnknown> unknown = platform::Ptr(info).As<platform::IUnknown>();
    if (!unknown)
        return Trace(call, "Query IUnknown", platform::E_NOINTERFACE);
    jobInfo = Variant(unknown);
    return S_OK;
}

HRESULT JobOrderForm::SetFlags(std::string_view call, orderforms::IKzwVuWorkOrder& workOrder)
{
    const std::uint32_t parent = hooks_.parentWindow ? hooks_.parentWindow() : 0;
    if (const HRESULT result =
            SetDrawingInfoFlags(workOrder, WorkOrderFolder(job_.Context().Config().Tree),
                                WorkOrderDataFolder(), parent);
        Failed(result))
        return Trace(call, "SetDrawingInfoFlags", result);
    return S_OK;
}

bool JobOrderForm::OfferOrderForm(int command)
{
    // A job whose first drawing a plot-control file or a ticket has set up (its paper rule)
    // brings its own instructions.
    if (active_ || job_.IsEmpty() ||
        job_.Drawings().front()->PaperRule != records::PaperRule::Default)
        return false;
    mode_ = SendCode::PrintByCommand;
    if (!job_.Context().Values().Job.PreventBlankJobInfo)
        return false;
    FillOutOrderForm(msg::ProgressOutput().text, command);
    return true;
}

HRESULT JobOrderForm::FillOutOrderForm(std::string_view destination, int command)
{
    if (active_)
        return Trace("FillOutOrderForm", "a form is shown already", platform::E_PENDING);
    const ActiveScope scope(active_);
    Variant jobInfo, drawings;
    if (const HRESULT result = Prepare(destination, jobInfo, drawings); Failed(result))
        return result;
    // The form shows the order that the job holds, as its status pane does and as a print without
    // the form books it: a new order's page would show its blank fields empty and its defaults
    // instead, none of which the job would be booked with unless the form is confirmed.
    if (const HRESULT result = objects_.JobInfo()->put_HasBeenEdited(Variant(std::string("TRUE")));
        Failed(result))
        return Trace("FillOutOrderForm", "put_HasBeenEdited", result);

    const HRESULT filled = objects_.WorkOrder()->FillOutOrderForm(&jobInfo, drawings);
    if (Failed(filled))
        return Trace("FillOutOrderForm", "FillOutOrderForm", filled);
    if (filled == S_FALSE) {
        mode_ = SendCode::Cancelled;
        return S_FALSE;
    }
    if (const HRESULT result = ReadJobInfoObject(*objects_.JobInfo(), job_.Header); Failed(result))
        return Trace("FillOutOrderForm", "ReadJobInfoObject", result);

    if (mode_ == SendCode::EditOnly)
        job_.SetModified();
    else if (hooks_.sendJob)
        hooks_.sendJob(command);
    return S_OK;
}

HRESULT JobOrderForm::EditOrderForm()
{
    mode_ = SendCode::EditOnly;
    return FillOutOrderForm({}, NoCommand);
}

HRESULT JobOrderForm::ViewOrderReceipt()
{
    Variant jobInfo, drawings;
    if (const HRESULT result = Prepare({}, jobInfo, drawings); Failed(result))
        return result;
    return objects_.WorkOrder()->ViewOrderReceipt(jobInfo, drawings);
}

HRESULT JobOrderForm::AutoPrintOrderReceipt()
{
    Variant jobInfo, drawings;
    if (const HRESULT result = Prepare({}, jobInfo, drawings); Failed(result))
        return result;
    return objects_.WorkOrder()->AutoPrintOrderReceipt(jobInfo, drawings);
}

HRESULT JobOrderForm::WriteOrderReceiptToFile(const std::string& path)
{
    Variant jobInfo, drawings;
    if (const HRESULT result = Prepare({}, jobInfo, drawings); Failed(result))
        return result;
    return objects_.WorkOrder()->WriteOrderReceiptToFile(jobInfo, drawings, Variant(path));
}

HRESULT JobOrderForm::FillJobWithDefaults()
{
    constexpr std::string_view call = "FillJobWithDefaults";
    if (active_)
        return Trace(call, "a form is shown already", platform::E_PENDING);
    const ActiveScope scope(active_);
    orderforms::IKzwVuJobInfo* info = objects_.JobInfo();
    orderforms::IKzwVuWorkOrder* workOrder = objects_.WorkOrder();
    // Without work orders there are no defaults to give; an order that has been filled in is the
    // customer's, which no default replaces.
    if (!info || !workOrder || job_.Header.HasBeenEdited)
        return S_FALSE;
    if (const HRESULT result = SetFlags(call, *workOrder); Failed(result))
        return result;

    // The library gives every shown field's default, empty ones too: they go into an order of
    // their own, and only those that say something are laid over the job's.
    platform::Ptr<orderforms::IKzwVuJobInfo> defaults;
    if (const HRESULT made = platform::CreateInstance(orderforms::CLSID_KzwVuJobInfo, defaults);
        Failed(made))
        return Trace(call, "CreateInstance", made);
    const platform::Ptr<platform::IUnknown> unknown = defaults.As<platform::IUnknown>();
    if (!unknown)
        return Trace(call, "Query IUnknown", platform::E_NOINTERFACE);
    Variant argument(unknown);
    if (const HRESULT result = workOrder->GetJobDefaults(&argument); Failed(result)) {
        mode_ = SendCode::Cancelled;
        // The trace keeps the wording that readers of the log look for.
        return Trace(call, "FillOutOrderForm", result);
    }
    info->Clear();
    FillJobInfoObject(job_.Header, *info);
    if (const HRESULT result = TakeJobDefaults(*defaults, *info); Failed(result))
        return Trace(call, "TakeJobDefaults", result);
    return ReadJobInfoObject(*info, job_.Header);
}

} // namespace shopfloor::workorders
