// Taking a 36 by 48 inch sheet at 400 dpi out of the simulated scanner's ring into a Group 4 TIFF,
// row conversion and encoding together, against tiffcp coding the same picture from an
// uncompressed TIFF as a whole process.
#include "graphics/rolls/band_layout.h"
#include "graphics/vector/band_renderer.h"
#include "peers/simulator/device_simulator.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/process.h"
#include "reference/reference_sheet.h"
#include "shopfloor/scan/sheet_scanner.h"
#include "support/scratch_station.h"

#include <benchmark/benchmark.h>
#include <tiffio.h>

namespace {

using namespace shopfloor::scan;
using namespace std::chrono_literals;

constexpr int Dpi = 400;
constexpr int Width = 36 * Dpi;
constexpr int Length = 48 * Dpi;

const bench::ScratchStation& Scratch()
{
    static const bench::ScratchStation scratch("scan_bench");
    return scratch;
}

/// The reference drawing on a 36 by 48 inch sheet, as an uncompressed 1-bit TIFF.
const std::string& PlainOriginal()
{
    static const std::string path = [] {
        const auto code = bench::ReferenceSheetVectorCode();
        graphics::VectorScene scene{.code = code, .clip = {0, 0, Width, Length}};
        scene.transform.placement.flags = records::BandFlag::Rotate | records::BandFlag::Mirror;
        records::BandBitmap sheet(Width, Length);
        graphics::DecodeForBands(scene, {}).Render(graphics::Canvas(sheet.Head(), 0));
        graphics::InvertBand(sheet.Head()); // to a TIFF of min-is-white a set bit is black

        std::string file = Scratch().Path("plain.tif");
        TIFF* const tiff = TIFFOpen(file.c_str(), "w");
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, Width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, Length);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 64);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(Dpi));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(Dpi));
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        const records::BitmapHead head = sheet.Head();
        for (int y = 0; y < Length; ++y) {
            if (TIFFWriteScanline(tiff, head.Row(y), std::uint32_t(y), 0) < 0)
                throw platform::Error("The original cannot be written.");
        }
        TIFFClose(tiff);
        return file;
    }();
    return path;
}

class Quiet final : public ScanSink {
public:
    void Show(ScanField, std::string) override {}
    void ShowRatio(int) override {}
    void ShowRows(const records::BitmapHead&) override {}
    void SheetStarted() override {}
    void SheetEnded() override {}
    void SheetScanned(const ScannedFile& file) override { scanned = file; }
    void Beep(bool) override {}
    void SessionEnded() override {}

    std::optional<ScannedFile> scanned;
};

void ScanToGroup4Tiff(benchmark::State& state)
{
    const std::string original = PlainOriginal();
    for (auto _ : state) {
        state.PauseTiming();
        peers::DeviceSimulator device({.level = records::Destination::Qyv, .rolls = {{Width}}},
                                      {.kind = plotengine::ScannerKind::Halving});
        device.Feed(original, peers::DefaultPanel());
        Quiet sink;
        const std::atomic<bool> stop = false;
        SheetChoices choices{.folder = Scratch().Path("scans"),
                             .format = plotengine::ScanFormat::TiffGroup4,
                             .resolution = Dpi,
                             .loopTime = 0ms,
                             .recheckTime = 0ms};
        platform::CreateFolders(choices.folder);
        SheetScanner scanner(plotengine::PlotterDevice::Open(), plotengine::ScannerKind::Halving,
                             {}, choices, {}, sink, stop);
        int counter = 0;
        state.ResumeTiming();
        if (scanner.ScanSheet(counter) != SheetResult::NextSheet || !sink.scanned)
            state.SkipWithError("the sheet did not come out");
        state.PauseTiming();
        if (sink.scanned) {
            state.counters["rows"] = sink.scanned->rows;
            state.counters["bytes"] = double(sink.scanned->fileSize);
            platform::RemoveFile(sink.scanned->path);
        }
        state.ResumeTiming();
    }
}

void TiffcpGroup4(benchmark::State& state)
{
    const std::string original = PlainOriginal();
    const std::string out = Scratch().Path("tiffcp.tif");
    for (auto _ : state) {
        const platform::RunResult result =
            platform::RunProgram({.program = "tiffcp", .arguments = {"-c", "g4", original, out}});
        if (!result.Succeeded())
            state.SkipWithError("tiffcp failed");
    }
}

BENCHMARK(ScanToGroup4Tiff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TiffcpGroup4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
