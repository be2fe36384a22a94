#include "shopfloor/output/print_service.h"

#include "platform/error.h"
#include "platform/log.h"
#include "platform/messenger.h"
#include "platform/text.h"
#include "shopfloor/output/controller/controller_destination.h"
#include "shopfloor/output/destinations/device_destination.h"
#include "shopfloor/output/destinations/engine_destination.h"
#include "shopfloor/output/destinations/stream_destination.h"
#include "shopfloor/output/print_run.h"
#include "shopfloor/output/publishing/layered_publish.h"
#include "shopfloor/settings/folders.h"
#include "shopfloor/shell/station.h"

namespace shopfloor::output {

using records::Destination;

PrintService::PrintService(shell::Station& station)
    : station_(station), handoff_(std::make_unique<ControllerHandoff>())
{
    using Made = std::unique_ptr<SheetDestination>;
    const auto stream = [](RunContext& run) { return std::make_unique<StreamDestination>(run); };
    const auto engine = [](RunContext& run) { return std::make_unique<EngineDestination>(run); };
    const auto device = [this](RunContext& run) {
        AttachedPlotter* plotter = Plotter();
        if (plotter == nullptr)
            throw platform::Error("This station has no plotter, or it is switched off.");
        // Each kind reads the rolls and hands over sheets in its own form; another kind of plotter
        // would answer with rolls that it does not have.
        const Destination kind = run.Request().destination;
        if (const Destination level = plotter->Device().Level(); level != kind)
            throw platform::Error(fmt::format(
                "This station's plotter is a {}, which does not answer as a {}. Choose its own "
                "output in File > Print To.",
                platform::ToLower(records::LoadPlotterTypeName(level)),
                platform::ToLower(records::LoadPlotterTypeName(kind))));
        return std::make_unique<DeviceDestination>(run, *plotter);
    };

    for (const Destination kind :
         {Destination::RasterFile, Destination::Hpgl2, Destination::PostScript, Destination::Wuq})
        SetDestination(kind, stream);
    SetDestination(Destination::Xerox, device);
    SetDestination(Destination::Qyv, device);
    SetDestination(Destination::NetworkPlotter, engine);
    SetDestination(Destination::Controller, [this](RunContext& run) {
        return std::make_unique<ControllerDestination>(run, *handoff_);
    });
    SetDestination(Destination::Marjel, [=](RunContext& run) {
        return FindEngineWindow(Destination::Marjel) ? Made(engine(run)) : Made(device(run));
    });
}

PrintService::~PrintService() = default;

PrintRequest PrintService::RequestFor(Destination destination) const
{
    return {.destination = destination, .options = station_.Values().Printer};
}

PrintResult PrintService::Print(jobs::Job& job, const PrintRequest& request)
{
    if (IsPrinting() && !request.fromQueue)
        return {.problem = "Another job is being printed."};

    const shell::LongOperation operation(station_.LongOperations());
    ++runs_;
    PrintResult result;
    std::string name;
    try {
        RunContext run(station_, job, request, MakeDisplay ? MakeDisplay() : nullptr);
        name = run.JobName();
        result = Run(run);
    } catch (const platform::Cancelled&) {
        result.outcome = RunOutcome::Cancelled;
    } catch (...) {
        const platform::Message failure = platform::CurrentFailure();
        result.problem = failure.text;
        platform::LogError(
            fmt::format("{} was not printed: {}", name.empty() ? "The job" : name, failure.text));
        platform::Tell(failure);
    }
    --runs_;
    return result;
}

PrintResult PrintService::Run(RunContext& run)
{
    const Destination kind = run.Request().destination;
    if (kind == Destination::None && PrintToSystemPrinter)
        return PrintToSystemPrinter(run);
    // Layered documents are published as a whole, in a run of their own.
    if (kind == Destination::Publish)
        return PublishToLayeredDocuments(run);
    const auto maker = destinations_.find(kind);
    if (maker == destinations_.end())
        throw platform::Error(
            fmt::format("This station cannot print to output {:#x}.", Bits(kind)));
    ProtectPrintedFiles(station_.Values().Folders, run.Options());
    return PrintSets(run, *maker->second(run));
}

void PrintService::SetDestination(Destination kind, DestinationMaker make)
{
    destinations_[kind] = std::move(make);
}

AttachedPlotter* PrintService::Plotter()
{
    // A plotter that was switched off and on again answers only to a new opener.
    if (plotter_ && runs_ <= 1 && !plotter_->Answers())
        plotter_.reset();
    if (!plotter_)
        plotter_ = AttachedPlotter::Open();
    return plotter_.get();
}

} // namespace shopfloor::output
