// Writing the receipt of a job to a file: the order and each drawing go into the receipt data
// file, which is merged into the receipt page. Ten times the drawings must cost no more than
// twelve times as much, so no placeholder may scan the whole page again.
#include "orderforms/interfaces.h"
#include "platform/class_table.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace orderforms;

struct Station {
    fs::path root = fs::temp_directory_path() / ("receipt-bench-" + std::to_string(getpid()));
    platform::Ptr<IKzwVuWorkOrder> workOrder;

    Station()
    {
        fs::create_directories(root / "station");
        fs::create_directories(root / "work");
        setenv("SHOPFLOOR_HOME", (root / "station").c_str(), 1);
        if (platform::Failed(platform::CreateInstance(CLSID_KzwVuWorkOrder, workOrder)) ||
            platform::Failed(workOrder->put_WorkingDirectory((root / "work").string())) ||
            platform::Failed(workOrder->put_DataDirectory((root / "work").string())) ||
            platform::Failed(workOrder->put_FM("FALSE")) || platform::Failed(workOrder->Validate()))
            workOrder = nullptr;
    }
    ~Station() { fs::remove_all(root); }
};

void WriteReceipt(benchmark::State& state)
{
    static Station station;
    platform::Ptr<IKzwVuJobInfo> job;
    if (!station.workOrder || platform::Failed(platform::CreateInstance(CLSID_KzwVuJobInfo, job))) {
        state.SkipWithError("the work-order library did not start");
        return;
    }
    (void)job->put_Company("Anderson & Sons {Architects}");
    Variant::Array drawings;
    for (int i = 0; i < state.range(0); ++i) {
        platform::Ptr<IKzwVuDrawingInfo> drawing;
        (void)platform::CreateInstance(CLSID_KzwVuDrawingInfo, drawing);
        (void)drawing->put_FileName("sheet-" + std::to_string(i) + " $$ZOOM_LIST$$.plt");
        (void)drawing->put_Copies("2");
        (void)drawing->put_PaperSize("ARCH D");
        (void)drawing->put_Media("Bond");
        (void)drawing->put_Zoom("100");
        drawings.emplace_back(drawing.As<platform::IDispatch>());
    }
    const Variant drawingList(std::move(drawings));
    const std::string output = (station.root / "receipt.html").string();
    for ([[maybe_unused]] auto iteration : state) {
        if (platform::Failed(station.workOrder->WriteOrderReceiptToFile(
                Variant(job.As<platform::IDispatch>()), drawingList, output))) {
            state.SkipWithError("the receipt was not written");
            return;
        }
    }
}

} // namespace

BENCHMARK(WriteReceipt)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
