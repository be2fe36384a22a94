// The function in which the builds of the engine's library differ.
#pragma once

#include "plotengine/print/engine_options.h"

namespace plotengine {

/// Sets `options.build`, just before the engine starts.
void ConfigureBuild(EngineOptions& options);

} // namespace plotengine
