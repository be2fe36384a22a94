// Decoding a 44 x 34 inch line drawing at 400 dpi from Group 4, beside libtiff; and vector code.
#include "imaging/rasterdecode/raster_reader.h"
#include "imaging/vectorcode/decoder.h"
#include "imaging/vectorcode/encoder.h"
#include "platform/file.h"
#include "platform/files.h"
#include "support/scratch_station.h"

#include <benchmark/benchmark.h>
#include <random>
#include <tiffio.h>

namespace {

/// A page's shapes beyond a sheet's go to the station's temporary folder.
const bench::ScratchStation scratch("decode_bench");

constexpr int Width = 44 * 400;
constexpr int Height = 34 * 400;
constexpr int BandRows = 256;

/// Long level and upright lines, some slanted ones, and many short strokes like lettering.
records::BandBitmap LineDrawing()
{
    records::BandBitmap sheet(Width, Height);
    std::mt19937 random;
    for (int line = 0; line < 60'000; ++line) {
        const int length = int(line < 1'500 ? random() % 6'000 : random() % 50);
        double x = double(random() % Width);
        double y = double(random() % (Height - 4));
        const double angle = line % 5 < 2   ? 0
                             : line % 5 < 4 ? M_PI / 2
                                            : random() % 90 * M_PI / 180;
        for (int i = 0; i < length && x < Width - 4 && y < Height - 4; ++i) {
            for (int dot = 0; dot < 16; ++dot) {
                const int column = int(x) + dot % 4;
                sheet.Head().Row(int(y) + dot / 4)[column / 8] &= ~(0x80 >> column % 8);
            }
            x += std::cos(angle);
            y += std::sin(angle);
        }
    }
    return sheet;
}

const std::string& DrawingFile()
{
    static const platform::TemporaryPath file = [] {
        auto path = platform::TemporaryPath::NewFile(".tif");
        TIFF* const tiff = TIFFOpen(path.Path().c_str(), "w");
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, Width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, Height);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, Height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        const records::BandBitmap sheet = LineDrawing();
        for (std::uint8_t& byte : sheet.Head().Bytes())
            byte = ~byte;
        for (int y = 0; y < Height; ++y)
            TIFFWriteScanline(tiff, sheet.Head().Row(y), y, 0);
        TIFFClose(tiff);
        return path;
    }();
    return file.Path();
}

void LibtiffIntoBands(benchmark::State& state)
{
    const std::string& path = DrawingFile();
    const records::BandBitmap band(Width, BandRows);
    for (auto _ : state) {
        TIFF* const tiff = TIFFOpen(path.c_str(), "r");
        for (int y = 0; y < Height; ++y) {
            if (TIFFReadScanline(tiff, band.Head().Row(y % BandRows), y, 0) < 0)
                state.SkipWithError("libtiff cannot read the drawing");
        }
        TIFFClose(tiff);
    }
}

void Group4IntoBands(benchmark::State& state, std::uint32_t flags)
{
    const platform::Bytes file = platform::ReadFile(DrawingFile());
    const bool turned = (flags & records::BandFlag::Rotate) != 0;
    const records::BandBitmap bitmap(turned ? Height : Width, BandRows);
    auto band =
        records::Group4Runs::For(bitmap.Head(), bitmap.Head().width, turned ? Width : Height);
    band.flags = flags;
    for (auto _ : state) {
        auto reader = imaging::RasterReader::Open(imaging::ReadTiffInfo(file).value()).value();
        for (band.firstRow = 0; band.firstRow < band.bandHeight; band.firstRow += BandRows) {
            band.bitmap.FillWhite();
            if (!reader.Paint(band))
                state.SkipWithError("the drawing cannot be decoded");
        }
    }
}

void Group4IntoRuns(benchmark::State& state)
{
    const platform::Bytes file = platform::ReadFile(DrawingFile());
    for (auto _ : state) {
        auto reader = imaging::RasterReader::Open(imaging::ReadTiffInfo(file).value()).value();
        for (int y = 0; y < Height; ++y)
            benchmark::DoNotOptimize(reader.Row(y));
    }
}

void HalfAMillionVectors(benchmark::State& state)
{
    imaging::Encoder encoder(400, "", 0);
    std::mt19937 random;
    for (int i = 0; i < 500'000; ++i) {
        if (i % 8 == 0)
            encoder.MoveTo(int(random() % Width), int(random() % Height));
        const auto [x, y] = encoder.Position();
        encoder.DrawTo(x + int(random() % 81) - 40, y + int(random() % 81) - 40);
    }
    const platform::Bytes stream = encoder.Finish();

    struct : imaging::VectorSink {
        void MoveBy(std::int32_t, std::int32_t) override {}
        bool LineBy(std::int32_t, std::int32_t) override { return true; }
    } sink;
    for (auto _ : state)
        benchmark::DoNotOptimize(imaging::Decoder::Open(stream)->Play(sink));
}

BENCHMARK(LibtiffIntoBands)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Group4IntoBands, upright, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Group4IntoBands, flipped, records::BandFlag::Flip)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Group4IntoBands, turned, records::BandFlag::Rotate)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Group4IntoRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(HalfAMillionVectors)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
