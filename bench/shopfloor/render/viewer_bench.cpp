// What the viewer does to show the reference sheet in a window of 1600 by 1200 pixels.
#include "platform/file.h"
#include "platform/files.h"
#include "reference/reference_sheet.h"
#include "shopfloor/render/view_picture.h"

#include <benchmark/benchmark.h>

namespace {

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

BENCHMARK(ShowSheet)
    ->ArgNames({"zoom", "grey"})
    ->ArgsProduct({{1, 8}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
