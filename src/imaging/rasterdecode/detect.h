// Tells a file's format from its first bytes.
#pragma once

#include "imaging/bit_reader.h"
#include "records/file_format.h"

namespace imaging {

/// Detection looks at no more than this many bytes of a file.
inline constexpr std::size_t DetectionReach = 16'000;

/// Where the content begins behind a leading plot-control header; 0 without one.
std::size_t PlotControlHeaderSize(ByteView file);

/// The format of the content; unknown when nothing matches. The file's name plays no part.
records::FileFormat DetectFormat(ByteView file);

} // namespace imaging
