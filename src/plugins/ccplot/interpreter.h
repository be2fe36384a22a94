// Reads the delta-move code of CalComp pen plotters.
#pragma once

#include "imaging/vectorcode/code_sink.h"
#include "plugins/ccplot/record_reader.h"

namespace plugins::calcomp {

struct Job {
    platform::ByteView data;
    std::string sourceName;
    int stepsPerInch = 0;
    Framing framing;
    ConverterProgress progress = nullptr;
};

/// Writes the plot to `sink` as vector code while it reads it. Throws platform::FormatError when
/// the data is no such plot, and platform::Cancelled when asked to stop.
void Interpret(const Job& job, imaging::CodeSink& sink);
/// The same, in memory.
[[nodiscard]] platform::Bytes Interpret(const Job& job);

} // namespace plugins::calcomp
