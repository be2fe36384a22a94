// Where the sheets of a print run go. The run decides on their order, copies and banners.
#pragma once

#include "records/image.h"

#include <span>

namespace shopfloor::output {

/// Where a sheet stands in a set that the printer keeps in its memory. The numbers go to the
/// device.
enum class SetPosition : std::uint32_t {
    Ordinary = 0,
    First = 1, ///< Its copies are the number of sets.
    Further = 2,
    Last = 4,
    Only = 5, ///< First and last.
};

struct SheetOrder {
    int copies = 1;
    SetPosition position = SetPosition::Ordinary;
    bool autoRotate = false;
    bool banner = false;
    /// A further call for the same drawing, whose copies are sent one at a time.
    bool repeat = false;
};

/// One is made for each run. It enters what it has put out into the run's `Tally`. A failure is a
/// platform::Error, and a stop by the operator platform::Cancelled.
class SheetDestination {
public:
    virtual ~SheetDestination() = default;

    /// True for a drawing that is not to be converted first.
    [[nodiscard]] virtual bool TakesAsItIs(const records::Image&) const { return false; }

    /// False when the sheets are only passed on, so that the printer's delay is not ours to keep.
    [[nodiscard]] virtual bool FeedsPrinter() const { return true; }

    /// `drawings` are converted, and in the order of printing; `banner` may be null.
    virtual void BeginRun(std::span<records::Image* const> /*drawings*/, records::Image* /*banner*/)
    {}
    /// For the destinations that are sent one set whatever the number of sets.
    virtual void BeforeLastSheet() {}
    /// Leaves the drawing as it is, but for its conversion.
    virtual void Print(records::Image& drawing, const SheetOrder& order) = 0;
    /// Follows a `BeginRun` that returned, also when the run has stopped.
    virtual void EndRun(bool /*complete*/) {}
};

} // namespace shopfloor::output
