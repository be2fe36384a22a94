// Fills the orders to the folder, stamp and stacker in the job record of a plotter.
#pragma once

#include "graphics/rolls/device_rolls.h"

#include <optional>

namespace records {
class Image;
struct DeviceFinishing;
struct DeviceStatusBlock;
struct JOB2;
struct PrinterOptions;
} // namespace records

namespace graphics {

/// Counts jobs and bins, so it lives as long as the program. It goes by the finisher that the
/// rolls last reported, and by their rules. Bins cycle only with a `status` block.
class FinishingOrders {
public:
    explicit FinishingOrders(const DeviceRolls& rolls) : rolls_(rolls) {}

    /// For a four-roll device. A `DrawerMode` that names a roll which the model lacks becomes
    /// automatic.
    void FillOutputFinishing(records::JOB2& job, const records::Image& drawing,
                             records::PrinterOptions& options,
                             const records::DeviceStatusBlock* status = nullptr);

    /// For a seven-drawer device. Gives the drawing its job number. Only the engine's rules know a
    /// `delivery` choice, and a drawing's own finishing.
    void FillFoldParameters(records::JOB2& job, records::Image& drawing,
                            const records::PrinterOptions& options, int delivery = 0,
                            const records::DeviceStatusBlock* status = nullptr);

private:
    void FillBin(records::DeviceFinishing& orders, const Finisher& finisher,
                 const records::PrinterOptions& options, const records::DeviceStatusBlock* status);

    const DeviceRolls& rolls_;
    int binCycle_ = 0;
    std::optional<std::uint16_t> jobNumber_;
};

} // namespace graphics
