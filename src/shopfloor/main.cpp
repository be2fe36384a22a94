#include "platform/ui/application.h"
#include "shopfloor/app/shopfloor_app.h"
#include "shopfloor/shell/install_info.h"

int main(int argc, char** argv)
{
    platform::ui::Application application(argc, argv,
                                          platform::ui::ToQt(shopfloor::shell::ProgramName));
    return shopfloor::RunShopFloor(application, {argv + 1, argv + argc});
}
