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

/// How the station finds and loads its output plug-ins; a test gives its own.
struct OutputPluginFiles {
    std::function<bool(const std::string& file)> present = [](const std::string& file) {
        return platform::Module::Locate(file).has_value();
    };
    std::function<std::optional<platform::Module>(const std::string& file)> load =
        platform::Module::Load;
};

/// From the GUI thread. Each plug-in but the network plotter's is only an options dialog, which
/// brings the window library with it: it is loaded the first time that its dialog is wanted, so
/// that printing, which needs none of them, does not wait for them.
class Outputs {
public:
    /// Finds the output plug-ins that the station has. Only the network plotter's is loaded now:
    /// it counts only once it has accepted the plotter's address.
    explicit Outputs(DeviceProbe device, OutputPluginFiles files = {});

    /// The kinds whose plug-in loaded; always with `Publish`.
    records::Destination Installed() const { return installed_; }
    /// The installed kinds that the operator is offered.
    records::Destination Enabled() const { return enabled_; }
    bool IsInstalled(records::Destination kind) const { return HasAny(installed_, kind); }
    bool IsEnabled(records::Destination kind) const { return HasAny(enabled_, kind); }
    const DeviceProbe& Device() const { return device_; }

    /// The plug-in of an installed kind, loaded now unless it was before; look its entry points up
    /// with `Find`. None when it does not load, which the next call tries again.
    std::optional<platform::Module> Plugin(records::Destination kind) const;

    /// False for a print command whose destination this station does not offer.
    bool OffersCommand(int command) const;

private:
    DeviceProbe device_;
    records::Destination installed_ = records::Destination::Publish;
    records::Destination enabled_ = records::Destination::Publish;
    OutputPluginFiles files_;
    mutable std::map<records::Destination, platform::Module> plugins_;
};

/// The destination that a print command prints to; `None` for any other command.
records::Destination DestinationOfCommand(int command);

/// Each drawing goes into a file of its own, so sets and copies mean nothing. The roll plotters
/// print whatever the options' output mode says.
[[nodiscard]] bool WritesFiles(const records::PrinterOptions& options,
                               records::Destination destination);

} // namespace shopfloor::shell
