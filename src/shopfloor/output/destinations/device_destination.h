// Drives the station's own plotter, without the print engine.
#pragma once

#include "records/device_job.h"
#include "shopfloor/output/destinations/attached_plotter.h"
#include "shopfloor/output/destinations/roll_placement.h"

namespace graphics {
class Sheet;
}

namespace shopfloor::output {

class DeviceDestination final : public SheetDestination {
public:
    DeviceDestination(RunContext& run, AttachedPlotter& plotter);

    void Print(records::Image& drawing, const SheetOrder& order) override;

private:
    [[nodiscard]] bool NeedsPrePrint(const records::Image& sheet, const SheetOrder& order) const;
    [[nodiscard]] records::Image PrePrint(const records::Image& sheet, const std::string& file);
    [[nodiscard]] int PageLength(const records::Image& sheet,
                                 const graphics::RollChoice& roll) const;
    [[nodiscard]] records::JOB2 JobRecord(records::Image& sheet, records::PrinterOptions& options,
                                          const graphics::RollChoice& roll, int copies,
                                          SetPosition position);
    void Send(graphics::Sheet& page, const records::JOB2& job);
    void StopIfPlotterAsks();

    RunContext& run_;
    AttachedPlotter& plotter_;
    RollPlacement placement_;
};

} // namespace shopfloor::output
