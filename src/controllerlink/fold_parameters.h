// How a sheet must be turned for the controller's folder to leave its title block on top.
#pragma once

#include "records/controller_handoff.h"
#include "records/controller_status.h"

namespace controllerlink {

/// `FILE_ENTRY_STRUCT::FoldMethod`; any other value is the standard method.
enum FoldMethod : int { StandardFold, CustomerFold, AfnorFold };

struct FoldParameters {
    bool portrait = false;
    int rotation = 0; ///< Degrees.

    bool operator==(const FoldParameters&) const = default;
};

/// `status` may be null.
[[nodiscard]] FoldParameters
Determine_WJT_Folding_Parameters(const records::FILE_ENTRY_STRUCT& file,
                                 const records::ZkpControllerStatus* status);

} // namespace controllerlink
