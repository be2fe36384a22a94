// The export shell of OrderForms: its four classes, and WorkOrderInit.
#include "orderforms/interfaces.h"
#include "orderforms/order_data.h"
#include "orderforms/page_protocol.h"
#include "orderforms/ui/receipt_printer.h"
#include "orderforms/ui/work_order_dialog.h"
#include "orderforms/work_order.h"
#include "platform/class_table.h"
#include "platform/error.h"
#include "platform/export.h"

namespace {

using namespace orderforms;

platform::Ptr<platform::IUnknown> CreateWorkOrder()
{
    return platform::MakeObject<KzwVuWorkOrder>(&ui::ShowWorkOrderDialog, &ui::MakeReceiptPrinter,
                                                &ui::ShowWaitCursor)
        .As<platform::IUnknown>();
}

const platform::ClassServer& Server()
{
    static const platform::ClassServer server(
        "OrderForms", platform::liveObjectsOfModule,
        {{.clsid = CLSID_KzwVuWorkOrder,
          .progId = std::string(WorkOrderProgId),
          .versionIndependentProgId = "OrderForms.WorkOrder",
          .description = "WorkOrder Class",
          .create = &CreateWorkOrder,
          .threadingModel = "Apartment",
          .programmable = true,
          .typeLib = LIBID_ORDERFORMSLib},
         {.clsid = CLSID_KzwVuJobInfo,
          .progId = std::string(JobInfoProgId),
          .versionIndependentProgId = "OrderForms.WorkOrderData",
          .description = "WorkOrderData Class",
          .create = &platform::CreateObject<KzwVuJobInfo>,
          .threadingModel = "Apartment",
          .programmable = true,
          .typeLib = LIBID_ORDERFORMSLib},
         {.clsid = CLSID_KzwVuDrawingInfo,
          .progId = std::string(DrawingInfoProgId),
          .versionIndependentProgId = "OrderForms.KzwVuDrawingInfo",
          .description = "KzwVuDrawingInfo Class",
          .create = &platform::CreateObject<KzwVuDrawingInfo>,
          .threadingModel = "Apartment",
          .programmable = true,
          .typeLib = LIBID_ORDERFORMSLib},
         {.clsid = CLSID_YzoPlugProt,
          .progId = std::string(ProtocolProgId),
          .versionIndependentProgId = "Yzo.PluggableProtocol",
          .description = "Varnlow PluggableProtocol",
          .create = &platform::CreateObject<YzoPlugProt>,
          .threadingModel = "Apartment",
          .protocol = "yzo"}});
    return server;
}

} // namespace

SHOPFLOOR_SERVE_CLASSES(Server)

/// Prepares a working directory without the main program, for installation tools.
SHOPFLOOR_EXPORT platform::HRESULT WorkOrderInit(const char* workingDirectory,
                                                 std::int32_t shortForm)
{
    return platform::Guarded(platform::E_FAIL, [&] {
        if (!workingDirectory)
            return platform::E_POINTER;
        const auto workOrder = platform::MakeObject<KzwVuWorkOrder>();
        platform::HRESULT result = workOrder->put_WorkingDirectory(std::string(workingDirectory));
        if (platform::Succeeded(result))
            result = workOrder->put_FM(shortForm ? "TRUE" : "FALSE");
        if (platform::Succeeded(result))
            result = workOrder->Validate();
        return result;
    });
}
