// Document lists of 2,000 and of 20,000 documents, three pages each, read from the document
// service stand-in on loopback. The larger one may take at most twelve times as long, and the
// client's memory grows only by the finished objects.
#include "qlnsclient/stand_in.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <fstream>

using platform::Variant;

namespace {

/// Container "small" holds 2,000 documents and "large" 20,000.
void WriteStore(std::ostream& store)
{
    store << R"({"containers": {}, "documents": {)";
    const std::string pages =
        R"([{"Name": 1, "Page": 1, "Guid": "g1", "thumbnail": {"Width": 64},
             "drawing": {"Width": 3000}, "stamps": [{"Index": 1, "Name": "ok"}]},
            {"Name": 2, "Page": 2, "Guid": "g2"}, {"Name": 3, "Page": 3, "Guid": "g3"}])";
    bool first = true;
    for (const auto& [parent, count] : {std::pair{"small", 2'000}, {"large", 20'000}})
        for (int i = 0; i < count; ++i, first = false)
            store << fmt::format(
                R"({}"{}{}": {{"ID": "{}{}", "Name": "Drawing {}", "PrintSequence": {},
                    "Description": "Sheet of the bridge", "parent": "{}", "pages": {}}})",
                first ? "" : ",", parent, i, parent, i, i, count - i, parent, pages);
    store << "}}";
}

bench::StandIn& TheService()
{
    static bench::StandIn service(WriteStore);
    return service;
}

double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

double SecondsToList(const char* container, std::size_t expected, double* megabytes)
{
    bench::StandIn& service = TheService();
    const double before = ResidentMegabytes();
    const auto start = std::chrono::steady_clock::now();
    Variant documents;
    if (service.session->GetDocumentList(Variant(container), &documents) != platform::S_OK ||
        documents.GetIf<Variant::Array>()->size() != expected)
        throw std::runtime_error("the document list failed");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *megabytes = ResidentMegabytes() - before;
    return seconds;
}

void TenTimesTheDocuments(benchmark::State& state)
{
    for ([[maybe_unused]] auto iteration : state) {
        double smallMemory = 0, largeMemory = 0;
        const double small = SecondsToList("small", 2'000, &smallMemory);
        const double large = SecondsToList("large", 20'000, &largeMemory);
        state.counters["small_s"] = small;
        state.counters["large_s"] = large;
        state.counters["ratio"] = large / small;
        state.counters["large_MB"] = largeMemory;
        if (large > 12 * small)
            state.SkipWithError("the larger list took more than twelve times as long");
    }
}
BENCHMARK(TenTimesTheDocuments)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
