#include "shopfloor/output/destinations/attached_plotter.h"

#include "graphics/rolls/status_codec.h"

namespace shopfloor::output {

using records::Destination;

std::unique_ptr<AttachedPlotter> AttachedPlotter::Open()
{
    auto device = plotengine::PlotterDevice::Open();
    return device ? std::make_unique<AttachedPlotter>(std::move(device)) : nullptr;
}

AttachedPlotter::AttachedPlotter(std::shared_ptr<plotengine::PlotterDevice> device)
    : device_(std::move(device)), rolls_(device_.get(), device_->Level())
{}

std::optional<platform::Bytes> AttachedPlotter::ReadStatus(Destination kind)
{
    platform::Bytes status(kind == Destination::Marjel  ? graphics::SevenDrawerStatusSize
                           : kind == Destination::Xerox ? graphics::ThreeRollStatusSize
                                                        : graphics::FourRollStatusSize);
    if (!device_->Control(graphics::PlotterControl::ReadStatus, status))
        return std::nullopt;
    return status;
}

} // namespace shopfloor::output
