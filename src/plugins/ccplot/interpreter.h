// Reads the delta-move code of CalComp pen plotters.
#pragma once

#include "plugins/ccplot/record_reader.h"

namespace plugins::calcomp {

struct Job {
    platform::ByteView data;
    std::string sourceName;
    int stepsPerInch = 0;
    Framing framing;
    ConverterProgress progress = nullptr;
};

/// The plot as vector code. Throws platform::FormatError when the data is no such plot, and
/// platform::Cancelled when asked to stop.
[[nodiscard]] platform::Bytes Interpret(const Job& job);

} // namespace plugins::calcomp
