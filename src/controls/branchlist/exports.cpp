// The tree-list control's library: it serves the control's class, and a host in the process takes
// the control from the object it creates (controls/hosting/ui/hosted_control.h).
#include "controls/branchlist/ui/branch_list_ctrl.h"
#include "controls/branchlist/ui/branch_list_prop_page.h"
#include "controls/hosting/control_classes.h"
#include "controls/hosting/ui/hosted_control.h"
#include "platform/export.h"

namespace {

using namespace controls::branchlist;

const platform::ClassServer& Server()
{
    static const platform::ClassServer server = controls::ServeControl(
        {.library = "BranchList",
         .control = ClassId,
         .progId = ProgId,
         .create = &controls::CreateHostedControl<[] { return new CBranchListCtrl; }>,
         .page = PropertyPageId,
         .pageProgId = PropertyPageProgId,
         .createPage = &controls::CreateHostedControl<[] { return new CBranchListPropPage; }>});
    return server;
}

} // namespace

SHOPFLOOR_SERVE_CLASSES(Server)

/// Hands a message to the library's message filter. There is none: no message is taken.
SHOPFLOOR_EXPORT int FilterDllMsg(void*)
{
    return 0;
}
