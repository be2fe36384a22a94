// The figures of the viewer's status line, in the drawing's display units and with the
// operator's decimal separator.
#pragma once

#include "records/stored_image.h"

#include <QSize>

namespace shopfloor::render {

[[nodiscard]] std::string ZoomText(double zoom);
[[nodiscard]] std::string UnitName(records::Units units);

/// A size or a position in paper dots, as "8.5x11.0" (or "8,5x11,0").
[[nodiscard]] std::string PairText(QSize dots, const records::StoredImage& drawing);
/// A width in paper dots, with its unit.
[[nodiscard]] std::string LengthText(int dots, const records::StoredImage& drawing);

} // namespace shopfloor::render
