// Reads HP-GL, HP-GL/2 and HP RTL, bare or wrapped in PJL and PCL.
#pragma once

#include "plugins/converter/converter.h"
#include "plugins/hpgl/sheet.h"

#include <functional>

namespace plugins::hpgl {

struct Job {
    std::string_view data;
    std::string sourceName;
    int unitsPerInch = 1016;
    ConverterProgress progress = nullptr;
    /// Hears now and then how far `data` has been read, so that what lies behind can leave memory.
    std::function<void(std::size_t)> passedTo;
};

/// Writes each plot that draws something to `target`, as vector code. Throws
/// platform::FormatError for damaged raster data and platform::Cancelled when asked to stop.
void Interpret(const Job& job, PlotTarget& target);
/// The same, each plot handed to `receiver` in memory.
void Interpret(const Job& job, Sheet::PlotReceiver receiver);

} // namespace plugins::hpgl
