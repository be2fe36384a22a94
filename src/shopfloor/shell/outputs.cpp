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

/// The network plotter counts only once its plug-in has accepted the plotter's address. Without an
/// address the answer is no, so the plug-in is not loaded then.
std::optional<platform::Module> BindNetworkPlotter(const OutputPluginFiles& files, const char* file)
{
    const platform::RegistryKey settings(platform::RegistryRoot::LocalMachine,
                                         R"(SOFTWARE\quorrel\kzwXeroxPlotter\Settings)");
    const auto address = settings.ReadString("IP Address");
    if (!address)
        return std::nullopt;
    const auto plugin = files.load(file);
    auto* initialize = plugin ? plugin->Find<bool(const char*)>("Initialize") : nullptr;
    if (!initialize || !initialize(address->c_str()))
        return std::nullopt;
    return plugin;
}

const OutputKind* KindOf(Destination kind)
{
    for (const OutputKind& output : OutputKinds) {
        if (output.kind == kind)
            return &output;
    }
    return nullptr;
}

/// Every station has the controller's plug-in, but it counts only where a controller is set up.
bool HasController()
{
    using namespace controllerlink;
    return ReadControllerPrinterSettings(TextSetting::PrinterName).has_value();
}

} // namespace

Outputs::Outputs(DeviceProbe device, OutputPluginFiles files)
    : device_(device), files_(std::move(files))
{
    for (const OutputKind& output : OutputKinds) {
        if (output.kind == Destination::Controller && !HasController())
            continue;
        if (output.kind == Destination::NetworkPlotter) {
            const auto plugin = BindNetworkPlotter(files_, output.file);
            if (!plugin)
                continue;
            plugins_.emplace(output.kind, *plugin);
        } else if (!files_.present(output.file)) {
            continue;
        }
        installed_ |= output.kind;
        if (IsServed(output, device))
            enabled_ |= output.kind;
    }
    if (IsEnabled(Destination::Controller))
        enabled_ |= Destination::AnyControllerModel;
}

std::optional<platform::Module> Outputs::Plugin(Destination kind) const
{
    if (const auto found = plugins_.find(kind); found != plugins_.end())
        return found->second;
    const OutputKind* output = KindOf(kind);
    if (!output || !IsInstalled(kind))
        return std::nullopt;
    const auto plugin = files_.load(output->file);
    if (plugin)
        plugins_.emplace(kind, *plugin);
    return plugin;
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
