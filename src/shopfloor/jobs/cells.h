// What a cell of the job's grid says, and the values that the operator can choose for it.
#pragma once

#include "records/image.h"
#include "shopfloor/jobs/columns.h"

#include <memory>

namespace shopfloor::jobs {

class DrawingEdit;
class JobContext;

[[nodiscard]] std::string CellText(const records::Image& drawing, Column column,
                                   const Configuration& configuration);

/// Whether the column means anything for the drawing. Never so for its name.
[[nodiscard]] bool IsEditable(const records::Image& drawing, Column column,
                              const JobContext& context);

/// "36.00 x 24.00 in", or the same in millimetres.
[[nodiscard]] std::string SizeText(double widthInches, double heightInches, bool metric);

struct CellChoice {
    /// All but `Edit` need a window.
    enum class Action { Edit, OpenProperties, ChoosePenSet, OpenPenSet };

    std::string text;
    Action action = Action::Edit;
    std::shared_ptr<const DrawingEdit> edit;
    bool isCurrent = false;
};

/// Empty for the name and the copies, which are typed. A station with a printer controller offers
/// only the media that the controller knows.
[[nodiscard]] std::vector<CellChoice> ChoicesOf(const records::Image& drawing, Column column,
                                                const Configuration& configuration,
                                                bool hasController);

} // namespace shopfloor::jobs
