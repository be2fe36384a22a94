// Turns scanned sheets into sets of the engine's own, when the scanner works as a copier.
#pragma once

#include "plotengine/queue/set_printing.h"
#include "records/roll_table.h"
#include "records/scan.h"

#include <memory>

namespace plotengine {

class PlotterDevice;

/// The drawing that prints a scan of `width` by `length` dots of 1/400 inch as the panel says.
[[nodiscard]] records::Image CopyDrawing(const std::string& path,
                                         const records::SCAN_DEVICE_STATUS& panel, int width,
                                         int length, const records::RollTable& rolls);

/// For the scanner's thread.
class CopyJobs {
public:
    /// `device` tells which rolls there are, and may be null.
    CopyJobs(CSetPrinting& queue, std::shared_ptr<PlotterDevice> device)
        : queue_(queue), device_(std::move(device))
    {}

    /// Does nothing when the panel asks for no copy. Throws when the queue takes no more.
    void Add(const std::string& path, const records::SCAN_DEVICE_STATUS& panel, int width,
             int length);
    void EndCopySet();
    void CancelCopySet();

private:
    CSetPrinting& queue_;
    std::shared_ptr<PlotterDevice> device_;
    SetId openSet_ = NoSet;
};

} // namespace plotengine
