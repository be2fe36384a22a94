// The two kinds of file that tell the CAD product's batch-plot program what to plot. That program
// reads them, so every blank is as it must be.
#pragma once

#include "records/image.h"

#include <string>

namespace shopfloor {

/// The drawing's native path with another extension.
[[nodiscard]] std::string BatchPlotPath(const records::Image& drawing, std::string_view extension);

inline constexpr std::string_view PenConfigurationExtension = ".PCP";
inline constexpr std::string_view PlotFileExtension = ".PLT";
inline constexpr std::string_view BatchListExtension = ".BP2";

/// Both throw for a name that would break out of its line or its quotes.
[[nodiscard]] std::string PenConfigurationText(const records::Image& drawing);
/// `drawings` is not empty.
[[nodiscard]] std::string BatchListText(std::span<records::Image* const> drawings);

} // namespace shopfloor
