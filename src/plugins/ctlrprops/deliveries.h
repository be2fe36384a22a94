// The places to which the controller's printer can deliver a sheet.
#pragma once

#include "plugins/ctlrprops/equipment.h"

namespace plugins {

struct Delivery {
    int code; ///< A controllerlink::Deposit, with the bin's index added.
    std::string name;
};

enum class SheetForm { Flat, FirstFoldOnly, Folded, FoldedAndPunched };

[[nodiscard]] std::vector<Delivery> DeliveriesFor(const Equipment& equipment, SheetForm form);

} // namespace plugins
