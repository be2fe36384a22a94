// The rolls of the simulated plotter, and the status records in which it reports them.
#pragma once

#include "platform/bytes.h"
#include "records/destination.h"
#include "records/media.h"

namespace peers {

struct SimulatedRoll {
    int width = 14400; ///< In 1/400 inch.
    records::Media media = records::Media::Bond;
};

/// "36", "24:vellum", "841mm:film". Throws for anything else.
[[nodiscard]] SimulatedRoll ParseRoll(std::string_view text);

/// The status record of an interface level. Throws for rolls that the level cannot have.
[[nodiscard]] platform::Bytes EncodeMediaStatus(records::Destination level,
                                                std::span<const SimulatedRoll> rolls,
                                                bool stopRequested);

} // namespace peers
