#include "plotengine/print/device_job.h"

#include "platform/clock.h"
#include "platform/paths.h"

namespace plotengine {
namespace {

using records::Destination;

constexpr int MostCopies = 999;
constexpr int MostVolumeCopies = 99;

int VolumeCopies(const PlacedSheet& sheet, int copies)
{
    const int least = sheet.options.UseVolume ? sheet.options.VolumeCount : 0;
    return sheet.roll->manualFeed ? 1 : std::clamp(std::max(copies, least), 1, MostVolumeCopies);
}

} // namespace

records::JOB2 MakeDeviceJob(PlacedSheet& sheet, Destination output, int copies,
                            records::DeviceJobFlags position, graphics::FinishingOrders& finishing)
{
    records::Image& drawing = sheet.drawing;
    records::PrinterOptions& options = sheet.options;
    if (sheet.roll->manualFeed || copies < 1 || copies > MostCopies)
        copies = 1;

    records::JOB2 job;
    job.Copies = job.JobNumber = copies;
    job.Drawer = sheet.roll->drawer;
    job.Length = sheet.pageLength;
    job.BytesPerLine = sheet.bytesPerLine;
    job.StartTime = platform::FormatTime(platform::LocalNow(), "%I:%M:%S %p");
    job.FileName = drawing.FileName;
    if (options.FoldMode == 1 || options.FoldMode == 2)
        job.Flags = static_cast<records::DeviceJobFlags>(options.FoldMode);

    if (output == Destination::Xerox) {
        job.CopyOptions = VolumeCopies(sheet, copies);
        return job;
    }
    job.Flags |= position;
    if (output == Destination::Qyv) {
        finishing.FillOutputFinishing(job, drawing, options);
        return job;
    }

    job.CopyOptions = (static_cast<std::uint32_t>(drawing.Media) << 16) + options.UseDropDown;
    if (drawing.OwnFinishing != 0)
        job.FileName = platform::StemOf(drawing.FileName);
    // The device lists 0 where it has no finished job.
    while (job.Finishing.JobNumber == 0)
        finishing.FillFoldParameters(job, drawing, options, sheet.delivery);
    return job;
}

} // namespace plotengine
