// Rows as lists of runs: the form in which every decoder delivers and the painter takes them.
#pragma once

#include "imaging/bit_reader.h"

#include <vector>

namespace imaging {

/// The black runs of a row as pairs of start and end (the first pixel after the run), ascending.
using Runs = std::span<const std::int32_t>;

/// The widest row that is decoded, in pixels.
inline constexpr int MaxRowWidth = 400'000;

/// Replaces `runs` by the runs of set bits among the first `width` bits of a row.
void BitsToRuns(ByteView bits, int width, std::vector<std::int32_t>& runs,
                BitOrder order = BitOrder::HighFirst);

/// Replaces `inverted` by the gaps between the runs of a row.
void InvertRuns(Runs runs, int width, std::vector<std::int32_t>& inverted);

} // namespace imaging
