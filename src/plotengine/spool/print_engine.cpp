#include "plotengine/spool/print_engine.h"

namespace plotengine {

PrintEngine::PrintEngine(EngineOptions options, CPrintingThread::ScanSettingsHandler onScanSettings)
    : queue_({}, CSetPrinting::EngineIds),
      printer_(std::move(options), messages_),
      copies_(queue_, printer_.Options().device),
      threads_(printer_, messages_, queue_, std::move(onScanSettings))
{}

void PrintEngine::Print8845(const std::string& path)
{
    constexpr int Shift = -800;
    records::Image drawing = InitRefImage();
    drawing.FileName = path;
    // A file that does not open is queued all the same, and fails where the operator can see it.
    platform::Guarded(
        [&] { graphics::OpenDrawing(drawing, {.formats = graphics::FormatSupport::Rendered}); });
    records::Image& shifted = drawing.AddMember(std::make_unique<records::Image>(drawing));
    shifted.XOffset = shifted.YOffset = Shift;

    records::PRINTING_SET set;
    set.SetCopies = 1;
    set.JobInfo.Contact = "Operator";
    set.JobPath = "A good job";
    set.Options = DefaultPrintOptions();
    const SetId id = queue_.StartSet(set);
    if (id == NoSet || !queue_.AddImage(drawing, id) || !queue_.AddImage(drawing, id) ||
        !queue_.EndSet(id)) {
        queue_.CancelSet(id);
        throw platform::Error(fmt::format("{} cannot be printed: the print queue is full.", path));
    }
}

} // namespace plotengine
