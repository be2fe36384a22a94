// Delivers a whole page as 1-bit bands, top to bottom, while the next ones are being drawn.
#pragma once

#include "graphics/drawing/page.h"

namespace platform {
class Progress;
}

namespace graphics {

struct BandOptions {
    /// The height of every band but the last.
    int rows = 256;
    /// How many threads draw. 0 chooses by the machine, and 1 does all on the caller's thread.
    int threads = 0;
    /// Hears of the rows delivered, after each band, and may stop the page.
    platform::Progress* progress = nullptr;
};

/// The band is the consumer's, to read or change, until it returns.
using BandConsumer = std::function<void(const records::BitmapHead& band, int firstRow)>;

/// Calls `consume` on the caller's thread, and holds only a few bands at a time. A failure to
/// decode, an exception of the consumer and a stop by the operator all end the page and are thrown;
/// bands before them may have been delivered.
void RenderBands(const Page& page, const BandConsumer& consume, const BandOptions& options = {});

/// The whole page in one bitmap.
[[nodiscard]] records::BandBitmap RenderBitmap(const Page& page);

} // namespace graphics
