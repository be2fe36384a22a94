#include "peers/simulator/simulated_plotter.h"

#include "graphics/output/forms/raster_file_writer.h"
#include "graphics/rolls/band_layout.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "plotengine/device/page_transfer.h"

#include <fmt/format.h>

namespace peers {
namespace {

using plotengine::PageMarginLines;
using plotengine::PlotterStatusWord;
using records::Destination;
using records::DeviceJobFlags;
using records::JOB2;

constexpr int Resolution = 400;
constexpr std::size_t ShortestHalf = 40;

records::BitmapHead RowsOf(std::uint8_t* bits, std::size_t rowBytes, std::size_t count)
{
    return {static_cast<int>(rowBytes * 8), static_cast<int>(count), static_cast<int>(rowBytes),
            bits};
}

} // namespace

SimulatedPlotter::SimulatedPlotter(PlotterOptions options)
    : options_(std::move(options)),
      statusMemory_(plotengine::PlotterDeviceName, PlotterStatusWord::MemorySize),
      status_(statusMemory_.block)
{
    static_cast<void>(MediaStatus()); // refuses rolls that the level cannot report
}

platform::Bytes SimulatedPlotter::MediaStatus() const
{
    return EncodeMediaStatus(options_.level, options_.rolls,
                             pagesTaken_ + 1 == options_.stopAtPage);
}

void SimulatedPlotter::GetBuffer(int opener, JOB2& job)
{
    DropPage(opener);
    const std::size_t rowBytes = job.BytesPerLine;
    const std::size_t lines = rowBytes == 0 ? 0 : options_.memory / rowBytes;
    if (lines < 2 * (ShortestHalf + PageMarginLines) || job.Length == 0 || rowBytes % 4 != 0) {
        job.Answer = JOB2::Refused;
    } else if (job.Length > lines - 2 * PageMarginLines) {
        job.Answer = JOB2::BandThePage;
        job.HalfBandLength = static_cast<std::uint32_t>(lines / 2 - PageMarginLines);
    } else {
        const platform::DeviceMemory memory(plotengine::PlotterDeviceName,
                                            (job.Length + 2 * PageMarginLines) * rowBytes);
        job.Answer = memory.handle;
        pages_.emplace(opener, Page{memory, job});
    }
}

void SimulatedPlotter::HandOver(int opener, const JOB2& job)
{
    Page& page = pages_.at(opener);
    page.job = job;
    if (!HasAny(page.request.Flags, DeviceJobFlags::Banded)) {
        TakeBand(page, page.request.Length);
        Print(opener);
    }
}

void SimulatedPlotter::FollowBand(int opener, JOB2& job)
{
    // A record that still says "busy" only asks again.
    if (HasAny(job.Flags, DeviceJobFlags::Busy)) {
        job.Flags &= ~DeviceJobFlags::Busy;
        return;
    }
    Page& page = pages_.at(opener);
    if (!page.job || job.Length > page.request.Length / 2)
        throw platform::Error("The plotter was sent a band that it did not expect.");
    TakeBand(page, job.Length);
    if (HasAny(job.Flags, DeviceJobFlags::LastBand))
        Print(opener);
    else if (page.bands == 2) // both halves are full, and the paper is only starting to move
        job.Flags |= DeviceJobFlags::Busy;
}

void SimulatedPlotter::ClearJob(int opener)
{
    DropPage(opener);
    if (pagesTaken_ + 1 == options_.stopAtPage)
        options_.stopAtPage = 0;
}

void SimulatedPlotter::TakeBand(Page& page, std::size_t length) const
{
    const std::size_t rowBytes = page.request.BytesPerLine;
    const std::size_t first = PageMarginLines + page.bands % 2 * (page.request.Length / 2);
    const records::BitmapHead band =
        RowsOf(&page.memory.block.Data()[first * rowBytes], rowBytes, length);
    if (page.bands > 0 && options_.level == Destination::Qyv)
        graphics::DeinterleaveBandRows(band);
    else if (page.bands > 0 && options_.level == Destination::Marjel)
        graphics::InvertBand(band);
    const platform::ByteView bytes = band.Bytes();
    page.rows.insert(page.rows.end(), bytes.begin(), bytes.end());
    ++page.bands;
}

void SimulatedPlotter::Print(int opener)
{
    Page page = std::move(pages_.extract(opener).mapped());
    if (++pagesTaken_ == options_.jamAtPage) {
        // The other levels cannot report a lost page afterwards.
        if (options_.level != Destination::Marjel)
            throw platform::Error("Paper jam.");
        status_.Clear(PlotterStatusWord::AllDone);
        status_.Set(PlotterStatusWord::PagesLost);
    }
    if ((status_.Read() & PlotterStatusWord::PagesLost) != 0)
        return;
    Save(page);
    if (!options_.reportsFinished)
        return;
    std::shift_right(finished_.begin(), finished_.end(), 1);
    finished_.front() = static_cast<std::uint16_t>(page.job->Finishing.JobNumber);
    status_.Set(PlotterStatusWord::AllDone);
}

void SimulatedPlotter::Save(Page& page)
{
    std::string path;
    do {
        path =
            platform::JoinPath(options_.folder, fmt::format("sheet-{:04}.tif", ++lastFileNumber_));
    } while (platform::FileExists(path));

    const std::size_t rowBytes = page.request.BytesPerLine;
    const records::BitmapHead sheet =
        RowsOf(page.rows.data(), rowBytes, page.rows.size() / rowBytes);
    const std::unique_ptr<graphics::Channel> file = graphics::OpenFileChannel(path);
    graphics::RasterFileWriter writer(
        *file, {.width = sheet.width, .length = sheet.height, .resolution = Resolution});
    writer.Write(sheet);
    writer.Finish();
    file->Finish();

    const JOB2& job = *page.job;
    platform::AppendToFile(platform::JoinPath(options_.folder, "sheets.txt"),
                           fmt::format("{}\troll {}\tcopies {}\tfold {}\t{}\n",
                                       platform::FileNameOf(path), job.Drawer + 1, job.Copies,
                                       job.Finishing.Fold,
                                       platform::WithoutControlCharacters(job.FileName)));
    sheets_.push_back({path, job});
}

} // namespace peers
