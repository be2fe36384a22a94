#include "platform/ui/application.h"
#include "shopfloor/app/shopfloor_app.h"
#include "shopfloor/shell/install_info.h"
#include "shopfloor/workorders/work_order_objects.h"

int main(int argc, char** argv)
{
    // The work-order pages have an address scheme of their own, which must be known before the
    // application object exists.
    shopfloor::workorders::LoadWorkOrderLibrary();
    platform::ui::Application application(argc, argv,
                                          platform::ui::ToQt(shopfloor::shell::ProgramName));
    return shopfloor::RunShopFloor(application, {argv + 1, argv + argc});
}
