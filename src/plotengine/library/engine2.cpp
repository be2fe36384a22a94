// All that sets PlotEngine2, the earlier build of the engine, apart.

#include "controllerlink/control/jvx_control.h"
#include "plotengine/library/configure_build.h"

void plotengine::ConfigureBuild(EngineOptions& options)
{
    options.build = {.fixedResolution = 400,
                     .largestControllerBandMemory = 32 << 20,
                     .declineDropsKeptSheets = false};
}

controllerlink::ControlBuild controllerlink::ControlBuild::OfThisLibrary()
{
    return {.newestModel = Klv130, .tracesNotifications = true};
}
