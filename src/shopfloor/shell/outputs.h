// What this station can print to: the output plug-ins that it has, and the plotter device.
#pragma once

#include "platform/module.h"
#include "records/destination.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace records {
struct PrinterOptions;
}

namespace shopfloor::shell {

/// What the plotter device answered at start-up.
struct DeviceProbe {
    bool open = false;
    /// `Marjel` or `Qyv` for the interface that the device speaks, else `None`: a three-roll
    /// plotter answers no probe.
    records::Destination interfaceKind = records::Destination::None;
};

class Outputs {
public:
    using Loader = std::function<std::optional<platform::Module>(const std::string& file)>;

    /// Loads every output plug-in that the station has.
    explicit Outputs(DeviceProbe device, const Loader& load = platform::Module::Load);

    /// The kinds whose plug-in loaded; always with `Publish`.
    records::Destination Installed() const { return installed_; }
    /// The installed kinds that the operator is offered.
    records::Destination Enabled() const { return enabled_; }
    bool IsInstalled(records::Destination kind) const { return HasAny(installed_, kind); }
    bool IsEnabled(records::Destination kind) const { return HasAny(enabled_, kind); }
    const DeviceProbe& Device() const { return device_; }

    /// The plug-in of one kind; look its entry points up with `Find`.
    std::optional<platform::Module> Plugin(records::Destination kind) const;

    /// False for a print command whose destination this station does not offer.
    bool OffersCommand(int command) const;

private:
    DeviceProbe device_;
    records::Destination installed_ = records::Destination::Publish;
    records::Destination enabled_ = records::Destination::Publish;
    std::map<records::Destination, platform::Module> plugins_;
};

/// The destination that a print command prints to; `None` for any other command.
records::Destination DestinationOfCommand(int command);

/// Each drawing goes into a file of its own, so sets and copies mean nothing. The roll plotters
/// print whatever the options' output mode says.
[[nodiscard]] bool WritesFiles(const records::PrinterOptions& options,
                               records::Destination destination);

} // namespace shopfloor::shell
