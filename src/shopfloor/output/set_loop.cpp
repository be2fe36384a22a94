#include "shopfloor/output/set_loop.h"

#include "platform/error.h"
#include "platform/registry.h"

namespace shopfloor::output {
namespace {

using namespace std::chrono_literals;
using records::Destination;
using records::Image;

/// The longest side of a sheet of which a plotter can make copies by itself.
constexpr int LongestCopiedSide = 38400;
/// Lets the printer close a set before a banner follows it.
constexpr auto SetClosingTime = 1s;

bool PreventsAutoRotateOnFold()
{
    const platform::RegistryKey key(platform::RegistryRoot::LocalMachine,
                                    R"(SOFTWARE\Wuq\WZX\PLOVIDESK)");
    return key.ReadDword("PreventAutoRotateOnFold").value_or(0) != 0;
}

} // namespace

bool UsesPrinterSetMemory(const records::PrinterOptions& options, Destination destination)
{
    return destination == Destination::Marjel ||
           (destination == Destination::Qyv && options.UseSetMemory);
}

bool PrinterMakesSets(const records::PrinterOptions& options, Destination destination)
{
    return UsesPrinterSetMemory(options, destination) ||
           HasAny(destination, Destination::Wuq | Destination::NetworkPlotter) ||
           (destination == Destination::PostScript && !options.UseCopiesField);
}

SetLoop::SetLoop(RunContext& run, SheetDestination& destination, const RunPlan& plan)
    : run_(run),
      destination_(destination),
      plan_(plan),
      options_(run.Options()),
      bannerMode_(plan.banner ? static_cast<BannerMode>(run.Request().banner.PrintMode)
                              : BannerMode::None),
      setMemory_(UsesPrinterSetMemory(options_, run.Request().destination)),
      printerMakesSets_(PrinterMakesSets(options_, run.Request().destination)),
      preventAutoRotateOnFold_(PreventsAutoRotateOnFold())
{}

void SetLoop::Run()
{
    if (printerMakesSets_)
        PrintOneSetForAll();
    else
        PrintEachSet();
    current_ = nullptr;
}

void SetLoop::PrintOneSetForAll()
{
    const bool bannerClosesSet = bannerMode_ == BannerMode::AfterEverySet;
    PrintLeadingBanner();
    PrintDrawings(!bannerClosesSet);
    if (bannerClosesSet) {
        destination_.BeforeLastSheet();
        PrintBanner(run_.GoesTo(Destination::PostScript) ? SetPosition::Ordinary
                                                         : SetPosition::Last);
    } else if (bannerMode_ == BannerMode::AfterLastSet) {
        run_.Monitor().Wait(setMemory_ ? SetClosingTime : 0s);
        PrintBanner(SetPosition::Ordinary);
    }
}

void SetLoop::PrintEachSet()
{
    while (options_.Sets > 0) {
        PrintLeadingBanner();
        try {
            PrintDrawings(false);
        } catch (const platform::Error&) {
            // The banner parts what did come out from the next job; the failure stays the first.
            const Image* const failed = current_;
            if (run_.Monitor().Requested() < StopRequest::Pause)
                platform::Guarded([this] { PrintTrailingBanner(); });
            current_ = failed;
            throw;
        }
        PrintTrailingBanner();
        run_.Monitor().SetDone();
        ++setsDone_;
        if (!options_.DigitalCollation)
            return;

        next_ = 0;
        current_ = nullptr;
        if (--options_.Sets > 0 && run_.Monitor().Requested() != StopRequest::None)
            throw platform::Cancelled();
    }
}

void SetLoop::PrintDrawings(bool closesSet)
{
    for (; next_ < plan_.drawings.size(); ++next_) {
        Image& drawing = *plan_.drawings[next_];
        current_ = &drawing;
        if (const auto failure = plan_.failures.find(&drawing); failure != plan_.failures.end())
            std::rethrow_exception(failure->second);

        const bool last = next_ + 1 == plan_.drawings.size();
        const SetPosition position = PositionOfDrawing(last);
        const int copies = CopiesOf(drawing, position);
        if (copies == 0)
            continue;
        PrintSetItem(drawing, {.copies = copies, .position = position}, last && closesSet);
        run_.Monitor().SheetDone();
        ++handedOver_;
    }
}

void SetLoop::PrintLeadingBanner()
{
    if (bannerMode_ == BannerMode::BeforeEverySet)
        PrintBanner(setMemory_ ? NextPosition() : SetPosition::Ordinary);
    else if (bannerMode_ == BannerMode::BeforeFirstSet && setsDone_ == 0)
        PrintBanner(SetPosition::Ordinary);
}

void SetLoop::PrintTrailingBanner()
{
    const bool lastSet = options_.Sets == 1 || !options_.DigitalCollation;
    if (bannerMode_ == BannerMode::AfterEverySet ||
        (bannerMode_ == BannerMode::AfterLastSet && lastSet))
        PrintBanner(SetPosition::Ordinary);
}

/// A banner is one sheet, unless it is part of a set that the printer multiplies.
void SetLoop::PrintBanner(SetPosition position)
{
    const bool inKeptSet =
        position != SetPosition::Ordinary && (options_.DigitalCollation || options_.UseSetMemory);
    const int copies = inKeptSet ? CopiesOf(*plan_.banner, position) : 1;
    current_ = plan_.banner.get();
    PrintSetItem(*plan_.banner,
                 {.copies = std::max(copies, 1), .position = position, .banner = true});
}

void SetLoop::PrintSetItem(Image& drawing, SheetOrder order, bool closesSet)
{
    order.autoRotate = MayRotate(drawing);
    const int calls =
        NeedsSingleCopies(drawing) ? std::exchange(order.copies, 1) : std::min(order.copies, 1);
    const int delay = destination_.FeedsPrinter() ? run_.Values().Print.PrinterDelay : 0;
    for (int call = 0; call < calls; ++call) {
        run_.Monitor().Wait(std::chrono::seconds(delay));
        if (closesSet && call + 1 == calls)
            destination_.BeforeLastSheet();
        order.repeat = call > 0;
        destination_.Print(drawing, order);
    }
}

SetPosition SetLoop::NextPosition()
{
    return std::exchange(setOpen_, true) ? SetPosition::Further : SetPosition::First;
}

SetPosition SetLoop::PositionOfDrawing(bool last)
{
    const bool network = run_.GoesTo(Destination::NetworkPlotter);
    if (network && options_.UseCopiesField)
        return SetPosition::Only;
    if (!setMemory_ && !network)
        return last && run_.GoesTo(Destination::Wuq) ? SetPosition::Only : SetPosition::Ordinary;
    if (!last || bannerMode_ == BannerMode::AfterEverySet)
        return NextPosition();
    return setOpen_ ? SetPosition::Last : SetPosition::Only;
}

int SetLoop::CopiesOf(const Image& drawing, SetPosition position) const
{
    if (!options_.DigitalCollation)
        return CountOf(drawing);
    if (printerMakesSets_)
        return position == SetPosition::First || position == SetPosition::Only ? options_.Sets : 1;
    // The sets count down, so a drawing with fewer copies joins the later ones.
    return CountOf(drawing) >= options_.Sets ? 1 : 0;
}

int SetLoop::CountOf(const Image& drawing) const
{
    const auto count = plan_.counts.find(&drawing);
    if (count != plan_.counts.end())
        return count->second;
    return options_.UseCopiesField ? drawing.Copies : options_.Sets;
}

SheetCounts SetLoop::CameOut() const
{
    // Only what the tally has came out; a sheet that was under way, or held for a document or a
    // set that never went, has not. A printer that makes the sets prints what it was sent whole.
    SheetCounts out;
    for (const OutputSheet& sheet : run_.GetTally().Delivered()) {
        if (!sheet.order.banner)
            out[sheet.drawing] += printerMakesSets_ ? CountOf(*sheet.drawing) : sheet.order.copies;
    }
    return out;
}

bool SetLoop::NeedsSingleCopies(const Image& drawing) const
{
    // These carry their count of copies in what is sent, whatever the sheet's size.
    if (options_.DigitalCollation ||
        run_.GoesTo(Destination::PostScript | Destination::ServedByEngine))
        return false;
    if (run_.GoesTo(Destination::Wuq))
        return options_.UseCopiesField;
    return std::max(drawing.PaperWidth, drawing.PaperHeight) > LongestCopiedSide ||
           run_.GoesTo(Destination::Hpgl2) ||
           (run_.GoesTo(Destination::AnyRasterFile) &&
            options_.CalsOutMode != records::OutputMode::File);
}

bool SetLoop::MayRotate(const Image& drawing) const
{
    const bool folded =
        (options_.UseJobFoldSettings ? drawing.Fold.FolderOptions : options_.FolderOptions) != 0;
    return run_.Values().Job.AllowAutoRotate && !run_.GoesTo(Destination::Controller) &&
           !(preventAutoRotateOnFold_ && folded);
}

} // namespace shopfloor::output
