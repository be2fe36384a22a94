// The text that frames a job for the printer controller: its ticket, then a data marker before each
// drawing's raster, then the end marker.
#pragma once

#include "records/controller_handoff.h"
#include "records/controller_status.h"

#include <optional>

namespace controllerlink {

inline constexpr std::string_view JobBeginMarker = "*WuqJobBegin\n";
inline constexpr std::string_view JobDataMarker = "*WuqJobData\n\n";
inline constexpr std::string_view JobEndMarker = "*WuqJobEnd\n\n";

enum class TicketDialect { Version133, Version200 };

/// What a ticket depends on beside its job.
struct TicketSettings {
    TicketDialect dialect = TicketDialect::Version200;
    /// The controller may turn the sheets that it folds.
    bool autoRotate = true;
    /// The engine is to use the fill patterns that come with the job.
    bool copyPatterns = false;
    /// Where the site keeps lines of its own for the ticket; may be empty.
    std::string fragmentFolder{};
    std::optional<records::ZkpControllerStatus> status{};

    /// From the registry and the published status record.
    [[nodiscard]] static TicketSettings OfStation();
};

[[nodiscard]] std::string ComposeTicket(const records::ControllerHandoffBlock& job,
                                        std::string_view jobName, const TicketSettings& settings);

} // namespace controllerlink
