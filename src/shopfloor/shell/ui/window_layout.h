// How the documents' windows share the workspace.
#pragma once

#include <QRect>

#include <vector>

namespace shopfloor::shell {

/// The places of `lists` windows (jobs, queues), followed by those of `viewers` windows. They fill
/// `area`: the lists above, and the viewers side by side below, in the larger part where the lists
/// can still show some rows.
[[nodiscard]] std::vector<QRect> ShareArea(QSize area, int lists, int viewers);

} // namespace shopfloor::shell
