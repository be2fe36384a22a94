// The destination that the plain print command goes to until the operator chooses one.
#pragma once

#include "records/destination.h"

namespace shopfloor::output {

/// `remembered` when it is `offered`, else the first offered in a fixed order that begins with the
/// station's own finishing plotter; `None`, the system printer, when there is none.
[[nodiscard]] records::Destination ChooseDefaultDestination(records::Destination offered,
                                                            records::Destination remembered);

} // namespace shopfloor::output
