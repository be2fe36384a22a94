// What the finishing sheet learns from the plotter's status record.
#pragma once

#include "graphics/rolls/device_rolls.h"

#include <string>
#include <vector>

namespace plugins {

enum class PlotterModel {
    Q250, ///< Four rolls; the plug-in Qyv.
    Q230, ///< Up to seven rolls and trays; the plug-in Marjel.
};

struct PaperSource {
    std::string text; ///< With its mnemonic.
    bool fitted = true;
};

struct Plotter {
    PlotterModel model = PlotterModel::Q250;
    std::vector<PaperSource> sources;
    graphics::Finisher finisher;
    bool hasOtherDelivery = false; ///< Q230, as is the next.
    bool otherDeliveryIsRack = false;

    [[nodiscard]] bool IsEarlier() const { return model == PlotterModel::Q230; }
};

/// `status` has the size of the model's record. Null counts as a record of zeros.
[[nodiscard]] Plotter ReadPlotter(PlotterModel model, const std::uint8_t* status);

} // namespace plugins
