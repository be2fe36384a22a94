// The station's plotter and scanner device, simulated. It exists for every process of the station
// for as long as the object lives: in the program PlotterSim, or inside a test.
#pragma once

#include "peers/simulator/simulated_plotter.h"
#include "peers/simulator/simulated_scanner.h"

namespace peers {

class DeviceSimulator final : private platform::DeviceDriver {
public:
    /// Throws when the options make no device, or the station has one already.
    explicit DeviceSimulator(PlotterOptions plotter, ScannerOptions scanner = {});

    /// Lays an original on the scanner's feed table.
    void Feed(const std::string& path, const records::SCAN_DEVICE_STATUS& panel = DefaultPanel());

    /// What has come out so far, in order.
    [[nodiscard]] std::vector<PrintedSheet> Sheets() const;

private:
    std::optional<std::size_t> Control(int opener, std::uint32_t code,
                                       platform::ByteSpan buffer) override;
    void Closed(int opener) override;
    records::JOB2 OnJob(int opener, std::uint32_t code, records::JOB2 job);

    mutable std::mutex mutex_;
    SimulatedPlotter plotter_;
    SimulatedScanner scanner_;
    std::optional<int> scanning_; ///< The opener that has started a sheet.
    platform::DeviceServer server_;
};

} // namespace peers
