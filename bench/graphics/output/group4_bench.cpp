// Group 4 encoding of the reference sheet: ours on one thread and on the coding pool, and libtiff's
// of the same bands.
#include "graphics/output/encode/band_encoder.h"
#include "graphics/rolls/band_layout.h"
#include "graphics/vector/band_renderer.h"
#include "reference/reference_sheet.h"
#include "support/scratch_station.h"

#include <benchmark/benchmark.h>
#include <tiffio.h>

namespace {

/// A page's shapes beyond a sheet's go to the station's temporary folder.
const bench::ScratchStation scratch("group4_bench");

using namespace graphics;

constexpr int Dpi = 400;
constexpr int Width = bench::SheetWidthInches * Dpi;
constexpr int Length = bench::SheetLengthInches * Dpi;
constexpr int BandRows = 256;

records::BandBitmap RenderSheet()
{
    const auto code = bench::ReferenceSheetVectorCode();
    VectorScene scene{.code = code, .clip = {0, 0, Width, Length}};
    scene.transform.placement.flags = records::BandFlag::Rotate | records::BandFlag::Mirror;
    records::BandBitmap sheet(Width, Length);
    DecodeForBands(scene, {}).Render(Canvas(sheet.Head(), 0));
    return sheet;
}

struct CountingSink final : ByteSink {
    void Write(platform::ByteView bytes) override { count += bytes.size(); }
    std::size_t count = 0;
};

void Encode(benchmark::State& state, Coding coding)
{
    const records::BandBitmap sheet = RenderSheet();
    for (auto _ : state) {
        CountingSink out;
        const auto encoder =
            MakeBandEncoder(Compression::Group4, Width, out, EndPadding::Long, coding);
        for (int row = 0; row < Length; row += BandRows)
            encoder->Write(sheet.Head().Rows(row, std::min(BandRows, Length - row)));
        encoder->Finish();
        state.counters["bytes"] = static_cast<double>(out.count);
    }
}

void Libtiff(benchmark::State& state)
{
    const records::BandBitmap sheet = RenderSheet();
    InvertBand(sheet.Head()); // to libtiff a set bit is black
    for (auto _ : state) {
        TIFF* const file = TIFFOpen("/dev/null", "w");
        TIFFSetField(file, TIFFTAG_IMAGEWIDTH, Width);
        TIFFSetField(file, TIFFTAG_IMAGELENGTH, Length);
        TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, Length);
        TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(file, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        const auto bits = sheet.Head().Bytes();
        if (TIFFWriteEncodedStrip(file, 0, bits.data(), std::ssize(bits)) < 0)
            state.SkipWithError("libtiff could not encode the sheet");
        state.counters["bytes"] = static_cast<double>(TIFFGetStrileByteCount(file, 0));
        TIFFClose(file);
    }
}

void ShopFloor(benchmark::State& state)
{
    Encode(state, Coding::OneThread);
}

void ShopFloorParallel(benchmark::State& state)
{
    Encode(state, Coding::Parallel);
}

BENCHMARK(ShopFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(ShopFloorParallel)->Unit(benchmark::kMillisecond);
BENCHMARK(Libtiff)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
