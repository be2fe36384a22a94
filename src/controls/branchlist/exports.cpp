// The tree-list control's library: it serves the control's class, and a host in the process takes
// the control from the object it creates (controls/hosting/ui/hosted_control.h).
#include "controls/branchlist/ui/branch_list_ctrl.h"
#include "controls/branchlist/ui/branch_list_prop_page.h"
#include "controls/hosting/ui/hosted_control.h"
#include "platform/class_table.h"
#include "platform/error.h"
#include "platform/export.h"

namespace {

using namespace controls::branchlist;

platform::Ptr<platform::IUnknown> CreateControl()
{
    return platform::MakeObject<controls::HostedControlObject>([] { return new CBranchListCtrl; })
        .As<platform::IUnknown>();
}

platform::Ptr<platform::IUnknown> CreatePropertyPage()
{
    return platform::MakeObject<controls::HostedControlObject>(
               [] { return new CBranchListPropPage; })
        .As<platform::IUnknown>();
}

const platform::ClassServer& Server()
{
    static const platform::ClassServer server(
        "BranchList", platform::liveObjectsOfModule,
        {{.clsid = ClassId,
          .progId = ProgId,
          .versionIndependentProgId = "BRANCHLIST.BranchListCtrl",
          .description = "BranchList Control",
          .create = &CreateControl,
          .threadingModel = "Apartment"},
         {.clsid = PropertyPageId,
          .progId = PropertyPageProgId,
          .description = "BranchList Property Page",
          .create = &CreatePropertyPage,
          .threadingModel = "Apartment"}});
    return server;
}

} // namespace

SHOPFLOOR_SERVE_CLASSES(Server)

/// Hands a message to the library's message filter. There is none: no message is taken.
SHOPFLOOR_EXPORT int FilterDllMsg(void*)
{
    return 0;
}
