// The record that announces a page to the plotter.
#pragma once

#include "graphics/rolls/finishing.h"
#include "plotengine/print/sheet_layout.h"

namespace plotengine {

/// For `Marjel`, the record has a job number, which is never 0.
[[nodiscard]] records::JOB2 MakeDeviceJob(PlacedSheet& sheet, records::Destination output,
                                          int copies, records::DeviceJobFlags position,
                                          graphics::FinishingOrders& finishing);

} // namespace plotengine
