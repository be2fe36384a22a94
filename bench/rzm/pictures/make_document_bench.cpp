// Making a container of a drawing: rendering its preview and title block, scaling the thumbnail,
// coding the pictures and storing it all. For the sample scan and the reference sheet.
#include "platform/files.h"
#include "reference/reference_sheet.h"
#include "rzm/library/make_document.h"
#include "rzm/pictures/module_defaults.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

std::string Scratch(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

void MakeContainer(benchmark::State& state, const std::string& drawing, bool titleBlock)
{
    rzm::PictureSettings& pictures = rzm::Defaults().pictures;
    pictures.titleBlockSourceWidth = 657;
    pictures.titleBlockSourceHeight = 438;
    pictures.titleBlockArea = {500, 340, 656, 437};
    const std::string target = Scratch("make_document_bench.rzm");
    for (auto _ : state) {
        platform::RemoveFile(target);
        if (!rzm::MakeRZM(target, drawing, "", "", 0, titleBlock))
            state.SkipWithError("no container was made");
    }
    platform::RemoveFile(target);
}

void Scan(benchmark::State& state)
{
    MakeContainer(state, SAMPLE_SCAN, state.range(0) != 0);
}

void ReferenceSheet(benchmark::State& state)
{
    const std::string sheet = Scratch("make_document_bench.juv");
    const std::vector<std::uint8_t> code = bench::ReferenceSheetVectorCode();
    platform::ReplaceFile(sheet, platform::ByteView(code));
    MakeContainer(state, sheet, state.range(0) != 0);
    platform::RemoveFile(sheet);
}

BENCHMARK(Scan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
