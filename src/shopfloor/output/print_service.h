// Prints jobs. A program has one, for its job windows and all its queues; it has no windows itself.
//
//     output::PrintService printing(station);   // in the program: PrintFeature::Of(workspace)
//     output::PrintResult result = printing.Print(job,
//     printing.RequestFor(Destination::RasterFile));
#pragma once

#include "shopfloor/output/print_request.h"

namespace shopfloor::jobs {
class Job;
}

namespace shopfloor::shell {
class Station;
}

namespace shopfloor::output {

class PrintService {
public:
    explicit PrintService(shell::Station& station);
    ~PrintService();

    /// With the station's own printer options, and no banner.
    [[nodiscard]] PrintRequest RequestFor(records::Destination destination) const;

    /// Converts, prints, logs and accounts the marked drawings. Failures are told, not thrown.
    [[nodiscard]] PrintResult Print(jobs::Job& job, const PrintRequest& request);
};

} // namespace shopfloor::output
