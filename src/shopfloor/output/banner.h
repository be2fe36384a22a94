// The banner sheet of a print run, and the label that goes onto all its drawings.
#pragma once

#include "records/image.h"

namespace shopfloor::output {

class RunContext;

/// The values of `BannerSettings::PrintMode`.
enum class BannerMode { None, BeforeFirstSet, AfterLastSet, BeforeEverySet, AfterEverySet };

/// Null when the run has no banner. A label that cannot be read is told, and gives none.
[[nodiscard]] std::unique_ptr<records::Image> BuildBannerImage(RunContext& run);

/// Makes the run's attach file a member of each marked drawing that does not have it yet. Throws
/// when the file cannot be read.
void AttachBannerFiles(RunContext& run);

} // namespace shopfloor::output
