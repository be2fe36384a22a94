#include "shopfloor/webproject/ui/web_project_feature.h"

#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_grid.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/queues/test_queues.h"
#include "shopfloor/queues/ui/queue_command_ids.h"
#include "shopfloor/queues/ui/queue_feature.h"
#include "shopfloor/queues/ui/queue_window.h"
#include "shopfloor/settings/queue_list.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/main_frame.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/shell.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace shopfloor::webproject {
namespace {

using testing::ElementsAre;

class WebProjectWindows : public testing::Test {
protected:
    WebProjectWindows()
    {
        for (const platform::Guid& clsid : {CLSID_KesterlySession, CLSID_KesterlyTransfer})
            platform::RegistryKey(platform::RegistryRoot::ClassesRoot,
                                  "CLSID\\" + clsid.ToBracedString() + "\\InprocServer32")
                .WriteString("", test::BinaryPath("libWebProjectStore.so").string());
        platform::CreateFolders(store + "/Bridge");
    }

    std::string Put(const std::string& name, std::string_view content)
    {
        const std::string path = platform::JoinPath(store, name);
        platform::CreateFolders(platform::FolderOf(path));
        platform::ReplaceFile(path, content);
        return path;
    }

    /// Until the transfer's results have been taken in; gives whether it succeeded.
    bool Ended(QSignalSpy& ended)
    {
        EXPECT_TRUE(ended.count() > 0 || ended.wait(10'000));
        return !ended.isEmpty() && ended.takeFirst().at(0).toBool();
    }

    test::RecordingSink sink;
    const std::string store = platform::JoinPath(platform::StationFolder(), "webproject");
    shell::Station station;
    shell::MainFrame frame{station};
    WebProjectFeature& feature = WebProjectFeature::Of(frame.GetWorkspace());
    QSignalSpy ended{&feature, &WebProjectFeature::TransferEnded};
};

TEST_F(WebProjectWindows, AFetchedFolderAddsItsFilesToTheJob)
{
    const std::string a = Put("Bridge/sheets/a.plt", "IN;SP1;PU0,0;PD100,100;");
    const std::string b = Put("Bridge/sheets/b.plt", "IN;SP1;PU0,0;PD200,100;");
    Put("fetch.txt", "Bridge/sheets");
    jobs::JobWindow& window = jobs::JobFeature::Of(frame.GetWorkspace()).GetCurrentJobView();
    ASSERT_TRUE(window.Commands().Run(cmd::FetchIntoJob));
    ASSERT_TRUE(Ended(ended));
    std::vector<std::string> files;
    for (const auto& drawing : window.GetJob().Drawings())
        files.push_back(drawing->FileName);
    EXPECT_THAT(files, ElementsAre(a, b));
    EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(WebProjectWindows, AWindowThatClosedBeforeTheFetchEndedIsNoFault)
{
    Put("Bridge/a.plt", "IN;");
    Put("fetch.txt", "Bridge/a.plt");
    {
        auto job =
            std::make_unique<jobs::Job>(jobs::JobFeature::Of(frame.GetWorkspace()).Context());
        jobs::JobWindow& window = jobs::JobFeature::Of(frame.GetWorkspace()).Show(std::move(job));
        ASSERT_EQ(feature.StartFetch(window), StartResult::Started);
        // It goes as the workspace closes it, so that the workspace holds no window that has gone.
        const QPointer<jobs::JobWindow> closed(&window);
        frame.GetWorkspace().Discard(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(closed.isNull());
    }
    feature.WaitForTransfers();
    EXPECT_TRUE(Ended(ended));
    EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(WebProjectWindows, OnlyAStoredPublishIsRecordedAndKeptInTheHistory)
{
    const std::string drawing = test::WriteScratch("out/plan.plt", "IN;").string();
    const std::string archive = test::WriteScratch("out/job.zip", "PK").string();
    int recorded = 0;
    // No project chosen: the web project stores nothing, and the job's archive goes all the same.
    ASSERT_EQ(feature.StartPublish(TransferMode::PublishArchiveToProject, archive, {},
                                   [&] { ++recorded; }),
              StartResult::Started);
    EXPECT_FALSE(Ended(ended));
    EXPECT_EQ(recorded, 0);
    EXPECT_THAT(sink.Numbers(), ElementsAre(63890));
    EXPECT_TRUE(station.Values().Kesterly.Projects.empty());
    EXPECT_FALSE(platform::FileExists(archive));

    ASSERT_EQ(feature.StartPublish(TransferMode::PublishFile, drawing, {}, [&] { ++recorded; }),
              StartResult::Started);
    EXPECT_TRUE(Ended(ended));
    EXPECT_EQ(recorded, 1);
    EXPECT_EQ(test::Slurp(store + "/Bridge/plan.plt"), "IN;");
    EXPECT_TRUE(platform::FileExists(drawing));
    EXPECT_THAT(station.Values().Kesterly.Projects, ElementsAre("Bridge"));
    KesterlyHistory stored;
    LoadKesterlyHistory(station.Tree(), stored);
    EXPECT_THAT(stored.Projects, ElementsAre("Bridge"));
}

TEST_F(WebProjectWindows, TheDrawingMenuOfTheGridPublishesTheCurrentDrawingsFile)
{
    const std::string drawing = test::WriteScratch("out/plan.plt", "IN;").string();
    jobs::JobWindow& window = jobs::JobFeature::Of(frame.GetWorkspace()).GetCurrentJobView();
    window.GetJob().AddFile(drawing);
    window.RefreshDrawings();
    jobs::CGrid& grid = window.Grid();
    grid.setCurrentIndex(grid.model()->index(0, 0));
    QContextMenuEvent click(QContextMenuEvent::Keyboard, {}, {});
    QApplication::sendEvent(&grid, &click);
    auto* menu = grid.findChild<QMenu*>("popup");
    ASSERT_TRUE(menu);
    QAction* publish = nullptr;
    for (QAction* line : menu->actions()) {
        if (line->text() == "Publish to Web Pro&ject")
            publish = line;
    }
    ASSERT_TRUE(publish);
    menu->close();
    publish->trigger();
    ASSERT_TRUE(Ended(ended));
    EXPECT_EQ(test::Slurp(store + "/Bridge/plan.plt"), "IN;");
}

TEST_F(WebProjectWindows, AZipAndAPdfFetchedIntoAQueueBecomeTwoWholeJobsThatTheQueuePrints)
{
    // A job archive of two plots, and a drawing of one page.
    jobs::Job job(jobs::JobFeature::Of(frame.GetWorkspace()).Context());
    for (const char* plot : {"pack/first.plt", "pack/second.plt"})
        job.AddFile(queues::Plot(plot));
    job.Save(test::Scratch("pack/deck.job"));
    platform::CreateFolders(store + "/Bridge/jobs");
    test::Shell("zip -qj '" + store + "/Bridge/jobs/deck.zip' pack/*");
    {
        QPdfWriter pdf(QString::fromStdString(store + "/Bridge/jobs/sheet.pdf"));
        QPainter painter(&pdf);
        painter.drawRect(100, 100, 2000, 1000);
    }
    Put("fetch.txt", "Bridge/jobs");

    queues::QueueFeature::Of(frame.GetWorkspace());
    auto& queue = dynamic_cast<queues::QueueWindow&>(
        *frame.GetWorkspace().Open(queues::MakeQueue("in", {.AutoPrint = true, .Scan = true})));
    const auto printed = [] {
        return platform::FolderExists(test::Scratch("out"))
                   ? platform::ListFolder(test::Scratch("out"), "*", platform::Listing::Files)
                         .size()
                   : 0;
    };
    // The queue looks at its folder all the while: a folder is taken only once it is whole.
    ASSERT_TRUE(queue.Commands().Run(cmd::FetchIntoQueue));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            queue.Runner().Poll();
            return !ended.isEmpty() && printed() >= 3;
        },
        30'000));
    EXPECT_TRUE(Ended(ended));
    EXPECT_EQ(printed(), 3u);
    // Each in a numbered folder of its own.
    EXPECT_THAT(test::Slurp(platform::LogPath()),
                testing::ContainsRegex("in/00000001/deck.job was printed.*\n.*"
                                       "in/00000002/00000002.JOB was printed"));
    EXPECT_TRUE(sink.Boxes().empty());
}

} // namespace
} // namespace shopfloor::webproject
