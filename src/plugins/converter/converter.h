// The entry points of the plug-ins that turn a plot file into a vector-code file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plugins {

/// Receives the percentage done; a nonzero answer stops the conversion. A stopped conversion
/// answers Stopped and writes nothing.
using ConverterProgress = int (*)(int percent);

inline constexpr std::size_t ConverterPathSize = 260;

enum ConverterResult : int {
    Converted = 0,
    BadInput = 1,  ///< unreadable, damaged, or without anything to draw
    Stopped = 1,   ///< the progress callback asked to stop; shares the code of a failure
    BadOutput = 2, ///< the result could not be written
};

/// "ProcessHpgl" of "HPGL.DLL". The first plot goes to `output`, a buffer of ConverterPathSize
/// bytes. Further plots go to files that end in ".P01", ".P02" and so on, and the buffer then names
/// the last of them. The options mean nothing to our converter.
using ProcessHpglFunction = int(ConverterProgress progress, const char* input, char* output,
                                std::int32_t resolution, std::uint8_t optionC, std::uint8_t optionA,
                                std::uint8_t optionB);

/// "ProcessCalcomp" of "CcPlot.DLL".
using ProcessCalcompFunction = int(ConverterProgress progress, const char* input,
                                   const char* output, std::int32_t resolution, int endOfRecord,
                                   int sync, int doubleSync, int lookAhead);

} // namespace plugins
