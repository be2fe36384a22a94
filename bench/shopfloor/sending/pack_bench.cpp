// Packing a job for its transfer program: 200 drawings of 500 MB in all into "sjob.zip". It may
// take at most 1.5 times as long as Info-ZIP's "zip -q" on the same files, which the "ratio"
// counter gives; both run in the same process, one after the other, on files in the cache.
#include "../../support/scratch_station.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "shopfloor/sending/job_archive.h"
#include "shopfloor/settings/working_values.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <random>

namespace {

constexpr int Drawings = 200;
constexpr std::size_t DrawingSize = 2'500'000;

/// Plotter commands with coordinates that wander, as drawings have: they pack as drawings pack.
std::string DrawingText(std::mt19937& random)
{
    std::string text = "\x1b%-1BBPIN;SP1;";
    std::uniform_int_distribution<int> step(-400, 400);
    int x = 20000, y = 10000;
    while (text.size() < DrawingSize) {
        x = std::clamp(x + step(random), 0, 40000);
        y = std::clamp(y + step(random), 0, 30000);
        text += fmt::format("PD{},{};", x, y);
    }
    return text;
}

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PackJob(benchmark::State& state)
{
    const bench::ScratchStation station("pack-bench");
    std::mt19937 random(7);
    std::vector<std::string> files;
    for (int drawing = 0; drawing < Drawings; ++drawing) {
        files.push_back(station.Path(fmt::format("job/sheet{:03}.plt", drawing)));
        platform::CreateFolders(platform::FolderOf(files.back()));
        platform::ReplaceFile(files.back(), DrawingText(random));
    }
    const std::string list = station.Path("list.txt");
    std::string names;
    for (const std::string& file : files)
        names += file + "\n";
    platform::ReplaceFile(list, names);

    const shopfloor::TerminalSettings terminal;
    double ours = 0;
    double theirs = 0;
    for ([[maybe_unused]] auto round : state) {
        ours += Seconds([&] {
            benchmark::DoNotOptimize(shopfloor::sending::PackageJobFiles(files, {}, terminal));
        });
        const std::string zip = station.Path("info.zip");
        platform::RemoveFile(zip);
        theirs += Seconds([&] {
            const std::string command = fmt::format("zip -q -j '{}' -@ < '{}'", zip, list);
            if (std::system(command.c_str()) != 0)
                state.SkipWithError("zip did not run");
        });
    }
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

BENCHMARK(PackJob)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
