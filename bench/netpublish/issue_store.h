// The document service stand-in that the issue listing benchmarks run against: issues "small"
// (200 drawings) and "large" (2,000) under one project, four levels below the top.
#pragma once

#include "qlnsclient/stand_in.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <ostream>
#include <string>
#include <utility>

namespace bench {

inline void WriteIssueStore(std::ostream& store)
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

/// One service for the whole run, started at its first use.
inline StandIn& IssueService()
{
    static StandIn service(WriteIssueStore);
    return service;
}

/// Lists both issues with `secondsToList(issue, drawings)` and fails the run when the larger
/// takes more than twelve times as long as the smaller.
inline void CompareIssueListings(benchmark::State& state,
                                 double (*secondsToList)(const char* issue, int drawings))
{
    for ([[maybe_unused]] auto iteration : state) {
        const double small = secondsToList("small", 200);
        const double large = secondsToList("large", 2'000);
        state.counters["small_s"] = small;
        state.counters["large_s"] = large;
        state.counters["ratio"] = large / small;
        if (large > 12 * small)
            state.SkipWithError("the larger issue took more than twelve times as long");
    }
}

} // namespace bench
