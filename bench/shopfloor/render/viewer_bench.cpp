// What the viewer does to show the reference sheet in a window of 1600 by 1200 pixels, beside what
// Ghostscript takes to rasterise the same sheet at the same size.
#include "platform/file.h"
#include "platform/files.h"
#include "platform/process.h"
#include "reference/reference_sheet.h"
#include "shopfloor/render/view_picture.h"
#include "support/scratch_station.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>

namespace {

/// A page's shapes beyond a sheet's go to the station's temporary folder.
const bench::ScratchStation scratch("viewer_bench");

using namespace shopfloor::render;

void ShowSheet(benchmark::State& state)
{
    const auto file =
        platform::TemporaryPath::NewFile(".juv", std::filesystem::temp_directory_path());
    platform::ReplaceFile(file.Path(), bench::ReferenceSheetVectorCode());
    const records::Image drawing = graphics::DrawingOfFile(file.Path());

    Viewport viewport;
    viewport.SetWindowSize({1600, 1200});
    viewport.SetSheet(drawing, {});
    viewport.ZoomToFit(Viewport::Fit::Page);
    viewport.ZoomBy(static_cast<double>(state.range(0)));
    const DisplayOptions options = {.grey = state.range(1) != 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderView(drawing, viewport, options));
}

void GhostscriptShowsSheet(benchmark::State& state)
{
    const auto file =
        platform::TemporaryPath::NewFile(".ps", std::filesystem::temp_directory_path());
    platform::ReplaceFile(file.Path(), bench::ReferenceSheetPostScript());
    const double fitted =
        std::min(1600.0 / bench::SheetLengthInches, 1200.0 / bench::SheetWidthInches);
    const platform::Command gs{.program = "gs",
                               .arguments = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                             "-sDEVICE=pgmraw", fmt::format("-r{:.2f}", fitted),
                                             "-sOutputFile=/dev/null", file.Path()}};
    for (auto _ : state) {
        if (!platform::RunProgram(gs).Succeeded())
            state.SkipWithError("Ghostscript did not rasterise the sheet");
    }
}

BENCHMARK(GhostscriptShowsSheet)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK(ShowSheet)
    ->ArgNames({"zoom", "grey"})
    ->ArgsProduct({{1, 8}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
