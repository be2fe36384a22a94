// The two renderers of vector code on the reference sheet, on one thread.
#include "graphics/vector/band_renderer.h"
#include "graphics/vector/device_renderer.h"
#include "graphics/vector/painter/painter_sink.h"
#include "reference/reference_sheet.h"
#include "support/scratch_station.h"

#include <benchmark/benchmark.h>

namespace {

/// A page's shapes beyond a sheet's go to the station's temporary folder.
const bench::ScratchStation scratch("vector_bench");

using namespace graphics;

constexpr int Dpi = 400;
constexpr int SheetLength = bench::SheetLengthInches * Dpi;
constexpr int SheetWidth = bench::SheetWidthInches * Dpi;

/// The sheet as it is printed: its length runs down the page.
VectorScene Lengthwise(std::span<const std::uint8_t> code, int length)
{
    VectorScene scene{.code = code, .clip = {0, 0, SheetWidth, length * SheetLength}};
    scene.transform.placement.flags = records::BandFlag::Rotate | records::BandFlag::Mirror;
    return scene;
}

void DecodePage(benchmark::State& state)
{
    const auto code = bench::ReferenceSheetVectorCode({.length = double(state.range(0))});
    const VectorScene scene = Lengthwise(code, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeForBands(scene, {}));
}

void RenderBands(benchmark::State& state)
{
    const auto code = bench::ReferenceSheetVectorCode({.length = double(state.range(0))});
    const VectorScene scene = Lengthwise(code, int(state.range(0)));
    const DisplayList list = DecodeForBands(scene, {});
    const records::BandBitmap band(SheetWidth, int(state.range(1)));
    for (auto _ : state) {
        for (int row = 0; row < scene.clip.bottom; row += band.Head().height) {
            band.Head().FillWhite();
            list.Render(Canvas(band.Head(), row));
        }
    }
}

void PaintWindow(benchmark::State& state)
{
    QImage window(1600, 1200, QImage::Format_RGB32);
    const auto code = bench::ReferenceSheetVectorCode();
    VectorScene scene{.code = code, .clip = {0, 0, window.width(), window.height()}};
    scene.transform.placement.flags = records::BandFlag::Scale;
    scene.transform.pixelsPerUnit = double(state.range(0)) * window.height() / SheetWidth;
    for (auto _ : state) {
        window.fill(Qt::white);
        PainterSink sink(window);
        RenderJUVToDC(scene, {}, sink);
    }
}

BENCHMARK(DecodePage)->ArgName("length")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderBands)
    ->ArgNames({"length", "rows"})
    ->Args({1, 40})
    ->Args({1, 256})
    ->Args({10, 256})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PaintWindow)->ArgName("zoom")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
