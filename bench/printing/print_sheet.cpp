// print_sheet IN OUT.tif: converts and prints the first page of one drawing to a Group 4 TIFF, by a
// real print run in a scratch station, with the pens of `./run --print`. To be timed as a whole
// process.
#include "graphics/pens/pen_document.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/output/print_service.h"
#include "shopfloor/shell/station.h"
#include "support/scratch_station.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace shopfloor;

/// The pen set of `./run --print` (scripts/station.py): the station's standard set, but with
/// black pens as wide as the drawing asks, up to an inch, as its peers draw it.
void DrawAsTheFileAsks(shell::Station& station, const std::string& path)
{
    constexpr int WidestPen = 398;
    graphics::CPenDoc pens({});
    if (!pens.OnOpenDocument(station.Values().Drawing.PenSet))
        throw platform::Error(station.Values().Drawing.PenSet + " is no pen set.");
    pens.Edit().MappingFlags &= ~records::PenMapping::ColoursToPatterns;
    pens.Edit().MaxWidth = WidestPen;
    if (!pens.OnSaveDocument(path))
        throw platform::Error("The pen set " + path + " could not be written.");
    station.Values().Drawing.PenSet = path;
}

void PrintSheet(const std::string& input, const std::string& output)
{
    constexpr int Group4Tiff = 1;
    const bench::ScratchStation scratch("print_sheet");
    shell::Station station({.alwaysUnattended = true});
    station.Values().Job.AutoPaperSize = true;
    DrawAsTheFileAsks(station, scratch.Path("AS_DRAWN.PEN"));
    jobs::JobContext context(station.Config(), station.Input());
    jobs::Job job(context);

    records::Image* first = job.AddFile(input);
    if (records::Image* converted = first; !first || !job.ConvertImage(converted).ready)
        throw platform::Error(input + " is no drawing that can be printed.");
    for (const auto& page : job.Drawings())
        page->Visible = page.get() == first;

    output::PrintService printing(station);
    output::PrintRequest request = printing.RequestFor(records::Destination::RasterFile);
    request.options.CalsOutMode = records::OutputMode::File;
    request.options.CalsOutDirectory = platform::JoinPath(scratch.Folder(), "output");
    request.options.CalsOutResolution = records::BaseDpi;
    request.options.FileFormat = Group4Tiff;
    const output::PrintResult result = printing.Print(job, request);
    if (!result.Succeeded())
        throw platform::Error(result.problem);
    platform::MoveFile(result.files.at(0), output);
}

} // namespace

int main(int count, char** arguments)
{
    if (count != 3) {
        fmt::print(stderr, "usage: print_sheet IN OUT.tif\n");
        return 2;
    }
    try {
        PrintSheet(std::filesystem::absolute(arguments[1]),
                   std::filesystem::absolute(arguments[2]));
        return EXIT_SUCCESS;
    } catch (...) {
        fmt::print(stderr, "{}\n", platform::CurrentFailure().text);
        return EXIT_FAILURE;
    }
}
