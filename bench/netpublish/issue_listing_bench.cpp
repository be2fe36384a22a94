// Listing an issue of 2,000 drawings into the navigation tree, thumbnails off, against one of
// 200, from the document service stand-in on loopback. The larger may take at most twelve times
// as long.
#include "netpublish/qlns_navigate.h"
#include "qlnsclient/stand_in.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>

using platform::Variant;

namespace {

/// Issues "small" (200 drawings) and "large" (2,000) under one project, four levels down.
void WriteStore(std::ostream& store)
{
    store << R"({"containers": {
        "V": {"ID": "V", "parent": "", "Type": "Vault", "UserDefinedID": "Vault"},
        "A": {"ID": "A", "parent": "V", "Type": "Account", "UserDefinedID": "Account"},
        "C": {"ID": "C", "parent": "A", "Type": "Client", "UserDefinedID": "Client"},
        "P": {"ID": "P", "parent": "C", "Type": "Project", "UserDefinedID": "Project"},
        "small": {"ID": "small", "parent": "P", "Type": "Issue", "UserDefinedID": "Small"},
        "large": {"ID": "large", "parent": "P", "Type": "Issue", "UserDefinedID": "Large"}},
        "documents": {)";
    const std::string pages = R"([{"Page": 1, "thumbnail": {"Width": 64, "Height": 48},
                                   "drawing": {"ModifiedDate": 46000.5}}])";
    bool first = true;
    for (const auto& [parent, count] : {std::pair{"small", 200}, {"large", 2'000}})
        for (int i = 0; i < count; ++i, first = false)
            store << fmt::format(
                R"({}"{}{}": {{"ID": "{}{}", "Sheet": "A-{}", "PrintSequence": {},
                    "Description": "Sheet of the bridge", "Discipline": "Civil", "Revision": "B",
                    "parent": "{}", "pages": {}}})",
                first ? "" : ",", parent, i, parent, i, i, (i + 1) * 100, parent, pages);
    store << "}}";
}

bench::StandIn& TheService()
{
    static bench::StandIn service(WriteStore);
    return service;
}

double SecondsToList(const char* issue, std::size_t expected)
{
    netpublish::QLNSNavigate navigator;
    navigator.SetSession(TheService().session);
    for (const char* level : {"", "V", "A", "C", "P"})
        if (platform::Failed(navigator.NavigateTo(Variant(level))))
            throw std::runtime_error("cannot walk down to the issues");
    const auto start = std::chrono::steady_clock::now();
    if (navigator.NavigateTo(Variant(issue)) != platform::S_OK ||
        static_cast<std::size_t>(navigator.Find(issue)->childCount) != expected)
        throw std::runtime_error("the issue was not listed");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void TenTimesTheDrawings(benchmark::State& state)
{
    for ([[maybe_unused]] auto iteration : state) {
        const double small = SecondsToList("small", 200);
        const double large = SecondsToList("large", 2'000);
        state.counters["small_s"] = small;
        state.counters["large_s"] = large;
        state.counters["ratio"] = large / small;
        if (large > 12 * small)
            state.SkipWithError("the larger issue took more than twelve times as long");
    }
}
BENCHMARK(TenTimesTheDrawings)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
