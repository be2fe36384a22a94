// The names of values that both the cells of the grid and their lists of choices show.
#pragma once

#include "records/stored_image.h"
#include "shopfloor/settings/paper_sizes.h"

namespace shopfloor::jobs {

struct NamedScale {
    double scale;
    std::string name;
};

struct NamedAlignment {
    records::Alignment alignment;
    std::string name;
};

/// Half, full and double size.
[[nodiscard]] const std::vector<NamedScale>& ScalesWithPaper();
[[nodiscard]] const std::vector<NamedAlignment>& Alignments();
[[nodiscard]] std::string RotationName(int degrees);
[[nodiscard]] std::string YesOrNo(bool yes);
/// For a width in 1/400 inch.
[[nodiscard]] std::string BorderName(int width, bool metric);

// As the list of paper sizes measures them.
[[nodiscard]] DeviceSize DrawingSizeOf(const records::StoredImage& drawing);
[[nodiscard]] DeviceSize PaperSizeOf(const records::StoredImage& drawing);

} // namespace shopfloor::jobs
