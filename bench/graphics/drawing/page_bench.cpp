// The reference sheet from vector code to delivered bands, by the number of threads.
#include "graphics/drawing/band_loop.h"
#include "reference/reference_sheet.h"

#include <benchmark/benchmark.h>

namespace {

void ReferenceSheetToBands(benchmark::State& state)
{
    records::Image sheet;
    sheet.SetBuffer(bench::ReferenceSheetVectorCode());
    sheet.PaperWidth = bench::SheetLengthInches * graphics::DefaultResolution;
    sheet.PaperHeight = bench::SheetWidthInches * graphics::DefaultResolution;
    sheet.Scale = 1;
    graphics::DetectImageFile(sheet);

    for ([[maybe_unused]] auto iteration : state) {
        graphics::Page page(graphics::PaperView(sheet));
        page.Add(sheet);
        graphics::RenderBands(
            page, [](const records::BitmapHead& band, int) { benchmark::DoNotOptimize(band.bits); },
            {.threads = static_cast<int>(state.range(0))});
    }
}

BENCHMARK(ReferenceSheetToBands)
    ->Arg(1)
    ->Arg(2)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
