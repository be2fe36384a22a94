// The driver installer's library, which the outside installer calls.
#include "platform/error.h"
#include "platform/export.h"
#include "tools/driverinstall/install_script.h"

/// Copies the plotter driver as the INF script `infName` of `folder` describes it, and shows the
/// outcome. Always 0: the installer learns the outcome from the user.
SHOPFLOOR_EXPORT int ExecuteWzxPloviInstallScript(const char* folder, const char* infName,
                                                  const char* className)
{
    platform::Guarded(0, [&] {
        driverinstall::ExecuteInstallScript(folder ? folder : "", infName ? infName : "",
                                            className);
        return 0;
    });
    return 0;
}
