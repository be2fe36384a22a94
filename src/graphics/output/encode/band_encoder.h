// Turns the rows of a 1-bit image into coded bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "graphics/output/channel/byte_sink.h"
#include "graphics/output/encode/band_sink.h"
#include "graphics/output/encode/compression.h"

namespace graphics {

/// Where the rows are coded. The code is the same either way.
enum class Coding {
    Parallel,  ///< Group 4 of a wide image on the threads of a pool, each band on its own
    OneThread, ///< all on the caller's thread
};

/// An encoder of exactly the first `width` pixels of each row, which writes to `out` in large
/// pieces. `Finish` ends the coded data and leaves `out` open.
[[nodiscard]] std::unique_ptr<BandSink> MakeBandEncoder(Compression compression, int width,
                                                        ByteSink& out,
                                                        EndPadding padding = EndPadding::Long,
                                                        Coding coding = Coding::Parallel);

} // namespace graphics
