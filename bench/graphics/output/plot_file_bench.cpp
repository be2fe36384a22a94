// The whole road of the reference sheet at 400 dpi, from its HP-GL/2 plot file to a Group 4 TIFF
// (conversion, rendering on several threads, encoding, the file), beside what Ghostscript takes to
// make a Group 4 TIFF of the PostScript twin. The argument is the length in reference sheets.
#include "graphics/output/plot_output.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/process.h"
#include "plugins/converter/converter.h"
#include "plugins/hpgl/interpreter.h"
#include "reference/reference_sheet.h"
#include "support/scratch_station.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>

namespace {

/// A page's shapes beyond a sheet's go to the station's temporary folder.
const bench::ScratchStation scratch("plot_file_bench");

constexpr int Dpi = 400;
/// The converter keeps the plotter's own units.
constexpr int PlotterUnitsPerInch = 1016;

/// The peak resident memory of this process, in megabytes.
double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void PlotFileToGroup4Tiff(benchmark::State& state)
{
    const auto folder = platform::TemporaryPath::NewFolder();
    const std::string plot = folder.Path() + "/sheet.plt";
    platform::ReplaceFile(
        plot, bench::ReferenceSheetHpgl({.length = static_cast<double>(state.range(0))}));
    const auto convert = platform::Module::Load("HPGL.DLL")
                             .value()
                             .Find<plugins::ProcessHpglFunction>("ProcessHpgl");

    graphics::OutputSettings settings;
    settings.destination = records::Destination::RasterFile;
    settings.printer.CalsOutMode = records::OutputMode::File;
    settings.printer.CalsOutDirectory = folder.Path() + "/out";
    settings.printer.CalsOutResolution = Dpi;
    settings.compression = graphics::Compression::Group4;

    for (auto _ : state) {
        std::string code = folder.Path() + "/sheet.JUV";
        code.resize(plugins::ConverterPathSize);
        if (convert(nullptr, plot.c_str(), code.data(), PlotterUnitsPerInch, 0, 0, 0) !=
            plugins::Converted) {
            state.SkipWithError("The plot file was not converted");
            break;
        }
        records::Image drawing = graphics::DrawingOfFile(code.c_str());
        const graphics::PlotResult result = graphics::PlotOutput(settings).PlotImageToOutput(
            drawing, {drawing.Width, drawing.Height});
        if (!result.printed) {
            state.SkipWithError("The sheet was not printed");
            break;
        }
        state.PauseTiming();
        state.counters["bytes"] = static_cast<double>(platform::GetFileInfo(result.file)->size);
        platform::RemoveFile(result.file);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = PeakMegabytes();
}

/// The conversion alone, which is what the operator waits for before the sheet shows.
void PlotFileToVectorCode(benchmark::State& state)
{
    const std::string plot =
        bench::ReferenceSheetHpgl({.length = static_cast<double>(state.range(0))});
    for (auto _ : state) {
        std::size_t size = 0;
        plugins::hpgl::Interpret({plot, "sheet.plt", PlotterUnitsPerInch},
                                 [&](platform::Bytes code) { size += code.size(); });
        benchmark::DoNotOptimize(size);
    }
}

void GhostscriptToGroup4Tiff(benchmark::State& state)
{
    const auto folder = platform::TemporaryPath::NewFolder();
    const std::string plot = folder.Path() + "/sheet.ps";
    platform::ReplaceFile(
        plot, bench::ReferenceSheetPostScript({.length = static_cast<double>(state.range(0))}));
    // A TIFF device needs a file that it can seek in.
    const platform::Command gs{.program = "gs",
                               .arguments = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                             "-sDEVICE=tiffg4", fmt::format("-r{}", Dpi),
                                             "-sOutputFile=" + folder.Path() + "/sheet.tif", plot}};
    for (auto _ : state) {
        if (!platform::RunProgram(gs).Succeeded())
            state.SkipWithError("Ghostscript did not rasterise the sheet");
    }
}

BENCHMARK(PlotFileToGroup4Tiff)->Arg(1)->Arg(10)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlotFileToVectorCode)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(GhostscriptToGroup4Tiff)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
