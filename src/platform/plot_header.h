// Finding the drawing behind the plot-control header that a plot file may start with.
#pragma once

#include "platform/bytes.h"

#include <cstdint>

namespace platform {

/// How far a reader looks for a header. "BEGMF" always starts within the first 20 bytes.
struct PlotHeaderSearch {
    /// "ENDMF" starts within this many bytes of the file, or of a header that follows another.
    std::size_t endsBefore = 4000;
    /// Whether a further header that starts within 20 bytes behind a header is skipped too.
    bool following = false;
};

/// Where a leading header and the separators after it end, whatever follows. 0 when there is none.
std::size_t PlotControlHeaderEnd(ByteView file, const PlotHeaderSearch& search = {});

/// The length of a leading "BEGMF" ... "ENDMF" header with the separators after it. 0 when there
/// is none, or when hardly anything follows it, as in a file that is only a header.
std::size_t PlotControlHeaderLength(ByteView file, const PlotHeaderSearch& search = {});

} // namespace platform
