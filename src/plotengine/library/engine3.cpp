#include "plotengine/library/configure_build.h"

namespace plotengine {

void ConfigureBuild(EngineOptions& options)
{
    options.build = EngineBuild();
}

} // namespace plotengine
