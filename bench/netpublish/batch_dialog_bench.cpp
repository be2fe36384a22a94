// Opening the batch publishing dialog over 50 and over 500 layered documents: reading each file,
// showing its row in the tree-list control, and the duplicate check of OK. The larger may take
// at most twelve times as long.
#include "netpublish/ui/batch_publish_dialog.h"
#include "rzm/container/rzm_document.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

void OpenAndCheck(benchmark::State& state)
{
    const auto rows = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    QStringList files;
    for (int row = 0; row < rows; ++row) {
        const std::string path = folder.filePath(QString("sheet-%1.rzm").arg(row)).toStdString();
        CRZM document(path.c_str(), "", 1);
        (void)document.AddNewPageToFile();
        document.SetDirSheet(("S-" + std::to_string(row)).c_str());
        (void)document.Close();
        files.push_back(QString::fromStdString(path));
    }
    for (auto _ : state) {
        netpublish::BatchPublish model;
        if (!model.Open())
            state.SkipWithError("The dialog did not open");
        netpublish::ui::BatchPublishDialog dialog(model);
        dialog.AddFiles(files);
        benchmark::DoNotOptimize(model.DuplicateRepublish());
        if (dialog.List().GetCount() != rows)
            state.SkipWithError("Rows went missing");
    }
}

} // namespace

BENCHMARK(OpenAndCheck)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
