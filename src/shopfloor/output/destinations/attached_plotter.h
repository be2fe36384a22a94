// The station's own plotter, with what is remembered of it from run to run.
#pragma once

#include "graphics/rolls/finishing.h"
#include "plotengine/device/plotter_device.h"

namespace shopfloor::output {

class AttachedPlotter {
public:
    /// Null when the station has no device.
    [[nodiscard]] static std::unique_ptr<AttachedPlotter> Open();

    explicit AttachedPlotter(std::shared_ptr<plotengine::PlotterDevice> device);

    /// Its status record, of the size that a plotter of this kind has; none when it does not
    /// answer.
    [[nodiscard]] std::optional<platform::Bytes> ReadStatus(records::Destination kind);
    [[nodiscard]] bool Answers() { return ReadStatus(device_->Level()).has_value(); }

    plotengine::PlotterDevice& Device() { return *device_; }
    graphics::DeviceRolls& Rolls() { return rolls_; }
    graphics::FinishingOrders& Finishing() { return finishing_; }

private:
    std::shared_ptr<plotengine::PlotterDevice> device_;
    graphics::DeviceRolls rolls_;
    graphics::FinishingOrders finishing_{rolls_};
};

} // namespace shopfloor::output
