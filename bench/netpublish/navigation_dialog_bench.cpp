// Listing an issue of 2,000 drawings in the navigation dialog, thumbnails off, against one of 200:
// from the moment the user has chosen to start at the issue last used until the dialog shows its
// documents. The larger may take at most twelve times as long.
#include "netpublish/issue_store.h"
#include "netpublish/settings.h"
#include "netpublish/ui/navigation_dialog.h"
#include "netpublish/ui/windows.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <chrono>

using platform::Variant;

namespace {

/// Opens the dialog at the issue and gives the seconds from the start choice to the listing.
double SecondsToList(const char* issue, int expected)
{
    using namespace netpublish;
    Settings() = {};
    Settings().lastContainer = issue;
    Settings().lastUser = "alice";
    Settings().navigationRadio = 1;
    Settings().showThumbnails = false;
    const NavigationResult input{
        .session = bench::IssueService().session, .filePath = "bridge.dwg", .userName = "alice"};
    PublishContext output;

    std::chrono::steady_clock::time_point chosen;
    double seconds = -1;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal->objectName() == "navigationOptions") {
            chosen = std::chrono::steady_clock::now();
            static_cast<QDialog*>(modal)->accept();
            return;
        }
        auto* dialog = qobject_cast<ui::CNetPublishDlg*>(modal);
        if (!dialog || !dialog->Started())
            return;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - chosen).count();
        const auto* model = dialog->findChild<QTreeView*>("details")->model();
        if (model->rowCount() != expected)
            seconds = -1;
        dialog->reject();
    });
    poll.start();
    ui::NetPublishWindows windows;
    (void)windows.RunNavigation(0, input, output);
    if (seconds < 0)
        throw std::runtime_error("the issue was not listed in the dialog");
    return seconds;
}

void TenTimesTheDrawings(benchmark::State& state)
{
    bench::CompareIssueListings(state, SecondsToList);
}
BENCHMARK(TenTimesTheDrawings)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
