// What the tree-list control takes to insert rows, find each by its handle and sort them.
#include "controls/branchlist/ui/branch_list_ctrl.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using controls::branchlist::CBranchListCtrl;

void InsertFindAndSort(benchmark::State& state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        auto made = std::make_unique<CBranchListCtrl>();
        CBranchListCtrl& control = *made;
        control.InsertColumn(0, "Name", 0, 200, 0);
        control.InsertColumn(1, "Size", 0, 80, 1);
        std::vector<int> handles;
        handles.reserve(std::size_t(rows));
        for (int row = 0; row < rows; ++row) {
            // Names out of order, so that the sort has work to do.
            const int handle = control.InsertItem(QString("Drawing %1").arg((row * 7919) % rows));
            control.SetItemText(handle, 1, QString::number(row));
            handles.push_back(handle);
        }
        for (const int handle : handles)
            benchmark::DoNotOptimize(control.GetItemText(handle, 0));
        control.SortChildren(control.GetRootItem(), 0, true);
        // After the sort each row must still be found at once.
        for (const int handle : handles)
            benchmark::DoNotOptimize(control.GetItemText(handle, 1));
        if (control.GetCount() != rows)
            state.SkipWithError("Rows went missing");
        state.PauseTiming();
        made.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(InsertFindAndSort)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
