// Opening a job in its window, sorting it and saving it. 2,000 drawings may take at most twelve
// times as long as 200.
#include "platform/files.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/main_frame.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace {

using namespace shopfloor;

/// The names come in no order.
std::string MakeJob(jobs::JobContext& context, const std::string& folder, std::int64_t drawings)
{
    constexpr int Stride = 7919;
    std::string plot = "IN;SP1;";
    for (int line = 0; line < 20; ++line)
        plot += fmt::format("PU0,{0};PD9000,{0};", 400 * line);

    jobs::Job job(context);
    for (std::int64_t index = 0; index < drawings; ++index) {
        const std::string path =
            fmt::format("{}/sheet {:04}.plt", folder, index * Stride % drawings);
        platform::AppendToFile(path, plot);
        job.AddFile(path);
    }
    job.Save(folder + "/unsorted.job");
    return job.Path();
}

void OpenSortAndSave(benchmark::State& state)
{
    const QTemporaryDir folder;
    qputenv("SHOPFLOOR_HOME", folder.filePath("station").toUtf8());
    shell::Station station;
    shell::MainFrame frame(station);
    shell::Workspace& workspace = frame.GetWorkspace();
    const std::string path = MakeJob(jobs::JobFeature::Of(workspace).Context(),
                                     folder.path().toStdString(), state.range(0));
    frame.show();

    for ([[maybe_unused]] auto round : state) {
        shell::DocumentWindow& window = *workspace.Open(path);
        QApplication::processEvents();
        window.Commands().Run(cmd::SortByName);
        QApplication::processEvents();
        window.SaveTo(folder.filePath("sorted.job").toStdString());
        workspace.Close(window);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

BENCHMARK(OpenSortAndSave)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
