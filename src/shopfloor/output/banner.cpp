#include "shopfloor/output/banner.h"

#include "platform/error.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "shopfloor/jobs/drawing_source.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/output/run_context.h"
#include "uistrings/drawing.h"

namespace shopfloor::output {
namespace {

using records::Image;

constexpr int OwnSize = 1;

bool HasMember(const Image& drawing, const std::string& file)
{
    return std::ranges::any_of(drawing.Members(), [&](const auto& member) {
        const auto source = jobs::ConversionSourceOf(*member);
        return platform::SamePath(member->FileName, file) ||
               (source && platform::SamePath(source->path, file));
    });
}

} // namespace

std::unique_ptr<Image> BuildBannerImage(RunContext& run)
{
    const records::BannerSettings& settings = run.Request().banner;
    if (!settings.Enabled)
        return nullptr;

    const Image& first = *run.GetJob().Drawings().front();
    auto banner = std::make_unique<Image>();
    banner->FileName = settings.BannerFile;
    banner->FileFormat = records::FileFormat::Label;
    banner->HorzDPI = banner->VertDPI = records::BaseDpi;
    banner->Visible = true;
    banner->Copies = 1;
    banner->Scale = banner->RenderScale = 1;
    banner->Units = run.Values().Drawing.Units;
    banner->PenSetFileName = run.Values().Drawing.PenSet;
    banner->Media = settings.Media;
    banner->Fold = first.Fold;
    banner->BannerLength = settings.TrailingEdge;
    banner->PaperRule = records::PaperRule::Keep;

    const bool ownSize = settings.SizeMode == OwnSize;
    banner->PaperWidth = ownSize ? settings.Width : first.PaperWidth;
    banner->PaperHeight = ownSize ? settings.Height : first.PaperHeight;
    banner->PaperHorzDPI = ownSize ? records::BaseDpi : first.PaperHorzDPI;
    banner->PaperVertDPI = ownSize ? records::BaseDpi : first.PaperVertDPI;
    SetPaperResolution(*banner, records::BaseDpi);

    try {
        graphics::OpenToRender(*banner, run.PageOptionsFor(*banner).open);
    } catch (const platform::Error& failure) {
        platform::Tell(msg::CannotProcessFile(settings.BannerFile + "\n" + failure.what()));
        return nullptr;
    }
    if (const auto* label = banner->DecoderState.Get<records::LABEL_INFO>())
        banner->Alignment = records::AlignmentOfPosition(label->Position);
    // A banner that has a plot-control header is finished as the first drawing is.
    if (banner->Data.size() != banner->DataSize) {
        banner->PlotControlFileName = first.FileName;
        banner->PlotControlFlag = !run.Values().Job.IgnoreJdx;
    }
    banner->Close();
    return banner;
}

void AttachBannerFiles(RunContext& run)
{
    const records::BannerSettings& settings = run.Request().banner;
    if (!settings.AttachEnabled)
        return;
    jobs::Job& job = run.GetJob();
    for (const auto& drawing : job.Drawings()) {
        if (!drawing->Visible || HasMember(*drawing, settings.AttachFile))
            continue;
        Image* member = job.AddFile(settings.AttachFile, jobs::Place::MemberOf(*drawing));
        if (member == nullptr)
            throw platform::Error(fmt::format("Nothing was printed, because {}, which belongs on "
                                              "every sheet, cannot be read.",
                                              settings.AttachFile));
        if (!job.Context().Rules().CanChangeImageLayout(*drawing)) {
            member->Visible = false;
            job.DrawingChanged(*member);
        }
    }
}

} // namespace shopfloor::output
