// One scan of a queue folder, compared with the last: what every polling step costs before it
// prints. A queue folder holds tens of job folders; 500 may take at most twenty times as long
// as 50.
#include "platform/files.h"
#include "shopfloor/queues/folder_snapshot.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>

#include <unistd.h>

namespace {

constexpr int FilesPerJob = 5;

void ScanQueueFolder(benchmark::State& state)
{
    const std::filesystem::path queue =
        std::filesystem::temp_directory_path() /
        fmt::format("snapshot-bench-{}-{}", getpid(), state.range(0));
    std::filesystem::remove_all(queue);
    for (std::int64_t job = 0; job < state.range(0); ++job) {
        const std::filesystem::path folder = queue / fmt::format("{:08}", job);
        std::filesystem::create_directories(folder);
        for (int file = 0; file < FilesPerJob; ++file)
            platform::AppendToFile(fmt::format("{}/sheet{}.plt", folder.string(), file),
                                   "IN;SP1;PD;");
    }

    shopfloor::queues::FolderSnapshot snapshot;
    for ([[maybe_unused]] auto round : state)
        benchmark::DoNotOptimize(snapshot.DiffFolderSnapshot(queue.string()));
    std::filesystem::remove_all(queue);
}

BENCHMARK(ScanQueueFolder)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
