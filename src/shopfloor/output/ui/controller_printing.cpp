#include "shopfloor/output/ui/controller_printing.h"

#include "controllerlink/status_record.h"
#include "platform/station.h"
#include "plugins/sheets/entry_points.h"
#include "shopfloor/output/controller/controller_destination.h"
#include "shopfloor/output/controller/controller_options.h"
#include "shopfloor/output/ui/job_printing.h"
#include "shopfloor/output/ui/print_feature.h"
#include "shopfloor/shell/station.h"
#include "uistrings/controller.h"

namespace shopfloor::output {
namespace {

using records::Destination;
using records::PrinterOptions;

std::string MenuText(const shell::Outputs& outputs)
{
    return fmt::format("{} {}...", msg::PrintToController().text,
                       outputs.IsEnabled(Destination::ControllerModelA) ? "KLV120" : "KLV130");
}

bool ShowSheet(shell::Station& station, const PrintFeature::PropertiesCall& call)
{
    const auto plugin = station.GetOutputs().Plugin(Destination::Controller);
    auto* show =
        plugin ? plugin->Find<plugins::ViewControllerProperties>("ViewProperties3") : nullptr;
    const auto status = controllerlink::ReadStatusRecord();
    if (!show || !status) {
        platform::Tell(msg::ControllerNotReady);
        return false;
    }
    call.options.MetricUnits = station.Values().IsMetric();
    return show(call.owner, &call.options, records::Encode(*status).data(),
                platform::ProgramFolder().c_str(), call.bannerPage, call.configuration.c_str(),
                &call.foldDefaults);
}

} // namespace

void InstallControllerPrinting(PrintFeature& feature, shell::Station& station)
{
    PrintFeature::OutputHooks& hooks = feature.Hooks(Destination::Controller);
    hooks.text = [&station] { return MenuText(station.GetOutputs()); };
    hooks.properties = [&station](const auto& call) { return ShowSheet(station, call); };
    // Before the order form, which the operator would fill out for nothing.
    hooks.ready = [&feature] {
        if (!FindEngineWindow(Destination::Controller)) {
            platform::Tell(msg::ControllerNotReady, platform::Icon::Warning);
            return false;
        }
        return !feature.Service().Handoff().IsPending();
    };
    hooks.print = [&](JobPrinting& printing) {
        if (const auto obstacle = FindControllerObstacle(station))
            platform::Show(*obstacle);
        else if (!feature.Service().Handoff().IsPending())
            printing.PrintWithStationOptions(Destination::Controller);
    };

    // At their first use they start from the general options.
    hooks.options = [&station, own = std::optional<PrinterOptions>()]() mutable -> PrinterOptions& {
        if (!own) {
            own = station.Values().Printer;
            own->MetricUnits = station.Values().IsMetric();
            LoadKlv150Settings(station.Tree(), *own);
        }
        return *own;
    };
    hooks.storeOptions = [&station](const PrinterOptions& options) {
        SaveKlv150Settings(station.Tree(), options);
    };
}

} // namespace shopfloor::output
