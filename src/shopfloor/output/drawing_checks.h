// What is asked of a job's drawings before they are printed.
#pragma once

#include "platform/message.h"
#include "records/image.h"

#include <optional>

namespace shopfloor::jobs {
class Job;
}

namespace shopfloor::output {

/// The first marked CAD drawing for which the station has no converter, or null.
[[nodiscard]] const records::Image* FindDrawingWithoutCadLibrary(const jobs::Job& job);

/// Asks the operator about an open drawing that uses pens without a width. Throws
/// platform::Cancelled when it is then not to be printed.
void ConfirmPens(records::Image& drawing);

/// Where an open drawing reaches beyond the paper of `onPaperOf`, which its sheet then cuts off, as
/// the operator is told it; nothing when it lies on its paper.
[[nodiscard]] std::optional<platform::Message> OutsideOfPaper(const records::Image& drawing,
                                                              const records::Image& onPaperOf);

/// Converts a drawing with its members, and asks the operator about pens without a width and about
/// a drawing that leaves its paper. True when it may print.
bool CheckDrawing(jobs::Job& job, records::Image& drawing);
/// All of them; then tells the operator that it is done.
void CheckDrawings(jobs::Job& job);

/// False for what is, or is bound up with, a layered document.
[[nodiscard]] bool CanPrintImageAlone(const records::Image& drawing);

} // namespace shopfloor::output
