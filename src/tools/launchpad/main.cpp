// LaunchPad: starts the print host and ShopFloor.

#include "platform/error.h"
#include "platform/ui/application.h"
#include "tools/launchpad/launcher.h"

int main(int argc, char** argv)
{
    // The arguments are the job program's, so Qt gets none of them.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    int ownCount = 1;
    const platform::ui::Application application(ownCount, argv, "LaunchPad");

    return static_cast<int>(platform::Guarded(launchpad::LaunchResult::JobProgramFailed,
                                              [&] { return launchpad::Launch(arguments); }));
}
