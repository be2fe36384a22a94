// The order of a job between its header and the work-order library's job-information object. One
// table of fields (job_info_fields.cpp) serves both directions, so that what goes out is exactly
// what comes back.
#pragma once

#include "orderforms/interfaces.h"
#include "records/job_header.h"

#include <string>

namespace shopfloor::workorders {

using platform::HRESULT;

/// The two words that stand for yes and no in the order's choices.
struct YesNoWords {
    std::string yes;
    std::string no;
};
[[nodiscard]] YesNoWords LoadYesNoWords();

/// Puts every order field of `header` into `jobInfo`; the separate address fields only for a
/// header of Version 1, and last the Version. Each text is cut to its field in the job file.
void FillJobInfoObject(const records::JobHeader& header, orderforms::IKzwVuJobInfo& jobInfo);

/// Lays the work order's defaults over an order, as the form does for an order that nobody has
/// filled in yet: each property for which `defaults` holds a text other than a new order's, and
/// not an empty one, replaces that of `order`. The rest of `order` stays.
HRESULT TakeJobDefaults(orderforms::IKzwVuJobInfo& defaults, orderforms::IKzwVuJobInfo& order);

/// Replaces the order fields of `header` with what `jobInfo` holds, and nothing else: the fields
/// that the order does not own keep their values. The first-set medium also sets `FirstMedia` to
/// "by name" (-1), and `EdgingMark` becomes 255. A failing get leaves `header` as it was and gives
/// the failure.
HRESULT ReadJobInfoObject(orderforms::IKzwVuJobInfo& jobInfo, records::JobHeader& header);

} // namespace shopfloor::workorders
