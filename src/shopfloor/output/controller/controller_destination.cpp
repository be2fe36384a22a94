#include "shopfloor/output/controller/controller_destination.h"

#include "controllerlink/codes.h"
#include "controllerlink/settings.h"
#include "controllerlink/status_record.h"
#include "platform/error.h"
#include "shopfloor/output/banner.h"
#include "shopfloor/output/controller/controller_records.h"
#include "shopfloor/shell/station.h"
#include "uistrings/common.h"
#include "uistrings/controller.h"

#include <thread>

namespace shopfloor::output {
namespace {

using platform::Icon;
using records::ControllerHandoffBlock;
using records::Destination;
using records::Image;

Destination OutputOfModel(int model)
{
    switch (model) {
    case controllerlink::Klv150: return Destination::ControllerModelC;
    case controllerlink::Klv120: return Destination::ControllerModelA;
    case controllerlink::Klv130:
    case controllerlink::Klv156: return Destination::ControllerModelB;
    default: return Destination::None;
    }
}

platform::Box Warning(platform::Message message, std::string caption = {})
{
    return {.message = std::move(message), .icon = Icon::Warning, .caption = std::move(caption)};
}

records::StoredImage WithLengthInThousandths(records::StoredImage banner)
{
    banner.BannerLength = static_cast<int>(std::int64_t{banner.BannerLength} * 1000 /
                                           std::max(banner.PaperHorzDPI, 1));
    return banner;
}

} // namespace

bool ControllerHandoff::IsPending() const
{
    return block_ && ControllerHandoffBlock::IsPending(block_->Data());
}

void ControllerHandoff::Offer(ControllerHandoffBlock job)
{
    job.Header.Pending = true;
    const auto bytes = job.Encode();
    if (!IsPending() && (!block_ || block_->Data().size() < bytes.size()))
        Grow(bytes.size());
    if (IsPending())
        throw platform::Error("The printer controller has yet to take the previous job.");
    std::ranges::copy(bytes, block_->Data().begin());
}

void ControllerHandoff::Withdraw()
{
    ControllerHandoffBlock::SetPending(block_->Data(), false);
}

/// The engine may hold the smaller block for a moment longer, and its name with it.
void ControllerHandoff::Grow(std::size_t size)
{
    constexpr int Attempts = 200;
    constexpr std::chrono::milliseconds Pause(10);
    block_.reset();
    for (int attempt = 1; !block_; ++attempt) {
        try {
            block_.emplace(ControllerHandoffBlock::BlockName, size);
        } catch (const platform::Error&) {
            if (attempt == Attempts)
                throw;
            std::this_thread::sleep_for(Pause);
        }
    }
}

std::optional<platform::Box> FindControllerObstacle(const shell::Station& station)
{
    const auto status = controllerlink::ReadStatusRecord();
    if (!status || !FindEngineWindow(Destination::Controller))
        return Warning(msg::ControllerNotReady);
    if (!station.GetOutputs().IsEnabled(OutputOfModel(status->PrinterModel)))
        return Warning(msg::ControllerModelNotInstalled, msg::ControllerModelCaption().text);
    if (status->SystemAttribute == status->RefusesJobs)
        return Warning(msg::ControllerRefusesJobs, msg::ErrorCaption().text);
    return std::nullopt;
}

ControllerDestination::ControllerDestination(RunContext& run, ControllerHandoff& handoff)
    : EngineDestination(run), handoff_(handoff)
{
    using namespace controllerlink;
    if (const auto obstacle = FindControllerObstacle(run.GetStation()))
        throw platform::Error(obstacle->message);
    records::PrinterOptions& options = run.Options();
    options.MetricUnits = run.Values().IsMetric();
    options.CalsOutMode = records::OutputMode::File;
    options.UseJobFoldSettings = options.SendAsRtl;
    options.PrinterPort = ReadControllerPrinterSettings(TextSetting::PrinterName).value_or("");
}

void ControllerDestination::BeginRun(std::span<Image* const> drawings, Image* banner)
{
    ControllerHandoffBlock job = Describe(drawings, banner);
    run_.GetTally().Accounting().UseSetIdentifier(job.Header.SetIdentifier);
    handoff_.Offer(std::move(job));
}

ControllerHandoffBlock ControllerDestination::Describe(std::span<Image* const> drawings,
                                                       const Image* banner) const
{
    const FinishingDefaults defaults = {.deliveries = run_.Request().foldDefaults,
                                        .rollWidth =
                                            GetMaxViewerPaperWidth(run_.GetStation(), true)};
    ControllerHandoffBlock job;
    int mostCopies = 1;
    for (const Image* drawing : drawings) {
        job.Files.push_back(BuildImageFinishing(*drawing, run_.Options(), defaults, false));
        mostCopies = std::max(mostCopies, drawing->Copies);
    }

    // The run is a single set, so it prints its banner once in any of the modes.
    const auto mode = static_cast<BannerMode>(run_.Request().banner.PrintMode);
    const bool leads = mode == BannerMode::BeforeFirstSet || mode == BannerMode::BeforeEverySet;
    const bool trails = mode == BannerMode::AfterLastSet || mode == BannerMode::AfterEverySet;
    if (banner && (leads || trails)) {
        job.Files.insert(
            leads ? job.Files.begin() : job.Files.end(),
            BuildImageFinishing(WithLengthInThousandths(*banner), run_.Options(), defaults, true));
    }
    job.Header = WriteSharedPrintHeader(run_, static_cast<int>(job.Files.size()),
                                        std::max(run_.Request().options.Sets, 1), mostCopies);
    return job;
}

void ControllerDestination::Print(Image& drawing, const SheetOrder& order)
{
    // In sets of their own, the sheets after one that failed would start a job with a wrong ticket.
    SheetOrder inOneSet = order;
    inOneSet.position = posted_ ? SetPosition::Further : SetPosition::First;
    EngineDestination::Print(drawing, inOneSet);
    posted_ = true;
}

void ControllerDestination::EndRun(bool complete)
{
    // Otherwise the engine releases the block, also when the set is cancelled.
    if (!posted_)
        handoff_.Withdraw();
    EngineDestination::EndRun(complete);
}

} // namespace shopfloor::output
