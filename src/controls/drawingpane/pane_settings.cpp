#include "controls/drawingpane/pane_settings.h"

#include "platform/error.h"
#include "platform/registry.h"
#include "platform/station.h"

namespace controls::drawingpane {

std::string PenSetPath()
{
    const std::string standard = platform::ProgramFolder() + "/STANDARD.PEN";
    return platform::Guarded(standard, [&] {
        const auto set = platform::RegistryKey(platform::RegistryRoot::LocalMachine, SettingsKey)
                             .ReadString(PenSetValue);
        return set && !set->empty() ? *set : standard;
    });
}

} // namespace controls::drawingpane
