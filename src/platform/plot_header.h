// Finding the drawing behind the plot-control header that a plot file may start with.
#pragma once

#include "platform/bytes.h"

#include <cstdint>

namespace platform {

/// Where a leading header and the separators after it end, whatever follows. 0 when there is none.
std::size_t PlotControlHeaderEnd(ByteView file);

/// The length of a leading "BEGMF" ... "ENDMF" header with the separators after it. 0 when there
/// is none, or when hardly anything follows it, as in a file that is only a header.
std::size_t PlotControlHeaderLength(ByteView file);

} // namespace platform
