#include "shopfloor/output/destinations/engine_destination.h"

#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "records/printing_set.h"
#include "shopfloor/jobs/job.h"

namespace shopfloor::output {
namespace {

using plotengine::NoSet;
using records::Destination;
using records::Image;

[[noreturn]] void ThrowQueueFull()
{
    throw platform::Error("The print engine takes no more drawings. Check that it is printing.");
}

/// The engine opens drawings by name. The folder is emptied at the next start.
void GiveFile(Image& drawing, const std::string& folder)
{
    if (!drawing.IsInMemory() || !drawing.Buffer)
        return;
    auto file = platform::TemporaryPath::NewFile(".tmp", folder);
    platform::ReplaceFile(file.Path(), *drawing.Buffer);
    drawing.FileName = file.Release();
}

} // namespace

std::optional<platform::WindowId> FindEngineWindow(Destination destination)
{
    const auto host = platform::FindWindowByTag(platform::PrintHostTag);
    return host || destination != Destination::NetworkPlotter
               ? host
               : platform::FindWindowByTag(platform::AlternativeEngineTag);
}

EngineDestination::EngineDestination(RunContext& run, plotengine::PostingPatience patience)
    : run_(run), queue_(patience)
{}

void EngineDestination::Print(Image& drawing, const SheetOrder& order)
{
    if (!FindEngineWindow(run_.Request().destination))
        throw platform::Error("The print host is not running. Start it, and print again.");
    const Image sheet = SheetToPost(drawing, order);
    run_.Monitor().BeginSheet(drawing, sheet.PaperWidth, sheet.PaperHeight, order.copies);

    // Without collation a set is only a row of drawings, so several can as well be one.
    using enum SetPosition;
    const bool oneSet = run_.Options().NotifyWindow != 0 && !run_.Options().DigitalCollation &&
                        !run_.GoesTo(Destination::Controller);
    const bool alone = !oneSet && (order.position == Ordinary || order.position == Only);
    if (openSet_ == NoSet || alone || (!oneSet && order.position == First))
        StartJobSet(order, !(order.banner && alone));
    if (!queue_.AddImage(sheet, openSet_))
        ThrowQueueFull();
    run_.GetTally().Hold({&drawing, order});
    if (alone || (!oneSet && order.position == Last))
        EndCurrentSet();
}

void EngineDestination::EndRun(bool complete)
{
    if (complete)
        EndCurrentSet();
    else
        CancelCurrentSet();
}

Image EngineDestination::SheetToPost(Image& drawing, const SheetOrder& order)
{
    Image sheet = TakesAsItIs(drawing) ? drawing : run_.Convert(drawing);
    sheet.Copies = order.copies;
    sheet.MinPenWidth = run_.Request().minPenWidth.value_or(sheet.MinPenWidth);
    GiveFile(sheet, run_.Values().Folders.Converted);
    for (const auto& member : sheet.Members())
        GiveFile(*member, run_.Values().Folders.Converted);
    return sheet;
}

void EngineDestination::StartJobSet(const SheetOrder& order, bool notifies)
{
    EndCurrentSet();
    const WorkingValues& values = run_.Values();
    const jobs::Job& job = run_.GetJob();
    records::PRINTING_SET set;
    set.PerDrawingCopies = !run_.Options().DigitalCollation;
    set.SetCopies = order.copies;
    set.NoRotationWhenFolding = values.Job.FoldEnabled;
    set.AllowRotation = order.autoRotate;
    set.Unattended = platform::IsUnattended();
    set.XShift = values.Print.XRtlAdjust;
    set.SecondFillSwitch = values.Print.WindowsPrinterSimple;
    set.FullScale = values.Print.WindowsPrinterFullScale;
    set.BandMemory = values.General.BandSize;
    set.Invert = values.Job.InvertImage;
    set.DitherMode = values.Print.UseOldPatterns;
    // Never cut: the engine keeps its locks in the job's folder. A path too long to store fails
    // the set before anything of it is posted.
    set.JobPath = job.Path().size() < 2 ? run_.JobName() : job.Path();
    set.JobInfo = job.Header;
    set.Options = run_.Options();
    if (!notifies)
        set.Options.ClearNotification();

    openSet_ = queue_.StartSet(set);
    if (openSet_ == NoSet)
        ThrowQueueFull();
}

void EngineDestination::EndCurrentSet()
{
    if (openSet_ == NoSet)
        return;
    if (!queue_.EndSet(openSet_)) {
        CancelCurrentSet();
        ThrowQueueFull();
    }
    openSet_ = NoSet;
    run_.GetTally().Commit();
    run_.HandedOver = true;
}

void EngineDestination::CancelCurrentSet()
{
    if (openSet_ != NoSet)
        queue_.CancelSet(std::exchange(openSet_, NoSet));
}

} // namespace shopfloor::output
