#include "shopfloor/shell/outputs.h"

#include "controllerlink/settings.h"
#include "platform/registry.h"
#include "records/printer_options.h"
#include "shopfloor/shell/command_ids.h"

namespace shopfloor::shell {
namespace {

using records::Destination;

/// A three-roll plotter answers neither probe of the finishing plotters, and the others do not
/// speak its roll queries: each kind is offered only on a device of its own.
enum class Needs { Nothing, DeviceOfNoProbedKind, DeviceOfItsKind };

struct OutputKind {
    Destination kind;
    const char* file;
    Needs needs;
    int command;
};

constexpr OutputKind OutputKinds[] = {
    {Destination::Xerox, "XEROX.DLL", Needs::DeviceOfNoProbedKind, cmd::PrintDirect},
    {Destination::Wuq, "WUQ.DLL", Needs::Nothing, cmd::PrintWideFormat},
    {Destination::Qyv, "QYV.DLL", Needs::DeviceOfItsKind, cmd::PrintFinishing},
    {Destination::Marjel, "MARJEL.DLL", Needs::DeviceOfItsKind, cmd::PrintOlderFinishing},
    {Destination::RasterFile, "RasterProps.DLL", Needs::Nothing, cmd::PrintRasterFile},
    {Destination::NetworkPlotter, "KzwXes.DLL", Needs::Nothing, cmd::PrintNetworkPlotter},
    {Destination::Controller, "CTLRPROPS.DLL", Needs::Nothing, cmd::PrintController},
    {Destination::Hpgl2, "HPGLOUT.DLL", Needs::Nothing, cmd::PrintHpgl},
    {Destination::PostScript, "VEXPAGE.DLL", Needs::Nothing, cmd::PrintPostScript},
};

bool IsServed(const OutputKind& output, const DeviceProbe& device)
{
    switch (output.needs) {
    case Needs::Nothing: break;
    case Needs::DeviceOfNoProbedKind:
        return device.open && device.interfaceKind == Destination::None;
    case Needs::DeviceOfItsKind: return device.open && device.interfaceKind == output.kind;
    }
    return true;
}

/// The network plotter counts only once its plug-in has accepted the plotter's address.
bool InitializeNetworkPlotter(const platform::Module& plugin)
{
    const platform::RegistryKey settings(platform::RegistryRoot::LocalMachine,
                                         R"(SOFTWARE\quorrel\kzwXeroxPlotter\Settings)");
    const auto address = settings.ReadString("IP Address");
    auto* initialize = plugin.Find<bool(const char*)>("Initialize");
    return address && initialize && initialize(address->c_str());
}

/// Every station has the controller's plug-in, but it counts only where a controller is set up.
bool HasController()
{
    using namespace controllerlink;
    return ReadControllerPrinterSettings(TextSetting::PrinterName).has_value();
}

} // namespace

Outputs::Outputs(DeviceProbe device, const Loader& load) : device_(device)
{
    for (const OutputKind& output : OutputKinds) {
        if (output.kind == Destination::Controller && !HasController())
            continue;
        const auto plugin = load(output.file);
        if (!plugin)
            continue;
        if (output.kind == Destination::NetworkPlotter && !InitializeNetworkPlotter(*plugin))
            continue;
        plugins_.emplace(output.kind, *plugin);
        installed_ |= output.kind;
        if (IsServed(output, device))
            enabled_ |= output.kind;
    }
    if (IsEnabled(Destination::Controller))
        enabled_ |= Destination::AnyControllerModel;
}

std::optional<platform::Module> Outputs::Plugin(Destination kind) const
{
    const auto found = plugins_.find(kind);
    return found == plugins_.end() ? std::nullopt : std::optional(found->second);
}

bool Outputs::OffersCommand(int command) const
{
    if (command == cmd::TogglePaper34is30)
        return IsInstalled(Destination::Xerox);
    const Destination kind = DestinationOfCommand(command);
    return kind == Destination::None || IsEnabled(kind);
}

Destination DestinationOfCommand(int command)
{
    for (const OutputKind& output : OutputKinds) {
        if (output.command == command)
            return output.kind;
    }
    return Destination::None;
}

bool WritesFiles(const records::PrinterOptions& options, Destination destination)
{
    constexpr Destination RollPlotters =
        Destination::Xerox | Destination::Qyv | Destination::Marjel;
    return options.CalsOutMode == records::OutputMode::File && !HasAny(destination, RollPlotters);
}

} // namespace shopfloor::shell
