// Listing an issue of 2,000 drawings into the navigation tree, thumbnails off, against one of
// 200, from the document service stand-in on loopback. The larger may take at most twelve times
// as long.
#include "netpublish/issue_store.h"
#include "netpublish/qlns_navigate.h"

#include <benchmark/benchmark.h>

#include <chrono>

using platform::Variant;

namespace {

double SecondsToList(const char* issue, int expected)
{
    netpublish::QLNSNavigate navigator;
    navigator.SetSession(bench::IssueService().session);
    for (const char* level : {"", "V", "A", "C", "P"})
        if (platform::Failed(navigator.NavigateTo(Variant(level))))
            throw std::runtime_error("cannot walk down to the issues");
    const auto start = std::chrono::steady_clock::now();
    if (navigator.NavigateTo(Variant(issue)) != platform::S_OK ||
        navigator.Find(issue)->childCount != expected)
        throw std::runtime_error("the issue was not listed");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void TenTimesTheDrawings(benchmark::State& state)
{
    bench::CompareIssueListings(state, SecondsToList);
}
BENCHMARK(TenTimesTheDrawings)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
