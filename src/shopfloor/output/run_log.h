// Enters a printed job into the accounts, the job log and its own file.
#pragma once

#include "shopfloor/output/run_context.h"

namespace shopfloor::output {

struct RunCounts {
    int setsDone = 0;
    int handedOver = 0; ///< Each drawing once for each set.
    bool stopped = false;
    /// The run's: those ordered, or for a resumed run the most that it has left of a drawing.
    int sets = 0;
    /// The most times that the run prints one drawing.
    int mostCopies = 1;
};

/// The job's drawings without their members, in order: as the job log takes them.
[[nodiscard]] std::vector<const records::StoredImage*> JobLogDrawings(const jobs::Job& job);

/// For a run of sets, with what its tally holds. Nothing when no sheet came out.
void LogRun(RunContext& run, const RunCounts& counts);

/// Notes the time in the job's header and in its file, of which nothing else is changed. Gives a
/// job without a project its own name as one.
void StampLastPrintTime(jobs::Job& job, const std::string& projectName);

} // namespace shopfloor::output
