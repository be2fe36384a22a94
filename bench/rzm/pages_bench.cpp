// Adding pages to a layered document: each page gets a drawing, a preview and a thumbnail. The
// cost of a page must not grow with the pages already there, so 500 pages take at most twelve
// times as long as 50.
#include "platform/files.h"
#include "rzm/container/rzm_document.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

platform::Bytes Drawing()
{
    std::mt19937 random(7);
    platform::Bytes bytes(40'000);
    for (std::size_t n = 0; n < bytes.size(); ++n)
        bytes[n] = static_cast<std::uint8_t>(n % 11 == 0 ? random() : 'A' + n % 20);
    return bytes;
}

struct PageData {
    platform::Bytes drawing = Drawing();
    platform::Bytes picture = platform::Bytes(3'000, 0x55);
};

void AddPage(CRZM& document, std::uint32_t page, const PageData& data)
{
    document.SetDrawing(page, nullptr, data.drawing.data(), data.drawing.size(), 1, 0);
    document.SetPreview(page, 60, 40, nullptr, data.picture.data(), data.picture.size());
    document.SetThumbnail(page, 15, 10, nullptr, data.picture.data(), 1'000);
}

void AddPages(benchmark::State& state)
{
    const auto pages = static_cast<std::uint32_t>(state.range(0));
    const PageData data;
    const std::string path = (std::filesystem::temp_directory_path() / "pages_bench.rzm").string();
    for (auto _ : state) {
        platform::RemoveFile(path);
        CRZM document(path.c_str(), nullptr, 1);
        for (std::uint32_t page = 0; page < pages; ++page)
            AddPage(document, page, data);
        if (!document.Close())
            state.SkipWithError("The document did not close whole.");
    }
    platform::RemoveFile(path);
    state.SetItemsProcessed(state.iterations() * pages);
}

// The same, with the document opened and closed for every page, as callers that add one page at a
// time do. A session keeps for undoing only the bytes it overwrites (here the directory), not the
// document; what grows with the pages is reading and writing the directory itself.
void AddPagesOneSessionEach(benchmark::State& state)
{
    const auto pages = static_cast<std::uint32_t>(state.range(0));
    const PageData data;
    const std::string path =
        (std::filesystem::temp_directory_path() / "pages_session_bench.rzm").string();
    for (auto _ : state) {
        platform::RemoveFile(path);
        for (std::uint32_t page = 0; page < pages; ++page) {
            CRZM document(path.c_str(), nullptr, 1);
            AddPage(document, page, data);
            if (!document.Close())
                state.SkipWithError("The document did not close whole.");
        }
    }
    platform::RemoveFile(path);
    state.SetItemsProcessed(state.iterations() * pages);
}

BENCHMARK(AddPages)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(AddPagesOneSessionEach)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
