#include "shopfloor/sending/ui/station_send.h"

#include "platform/log.h"
#include "platform/messenger.h"
#include "platform/ui/label.h"
#include "platform/ui/modal.h"
#include "platform/ui/progress_window.h"
#include "shopfloor/delivery/ui/copy_progress_dialog.h"
#include "shopfloor/sending/ui/transfer_wait_dialog.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QThread>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace shopfloor::sending {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

} // namespace

/// What the sending thread and the GUI thread share. The thread only reports into it; the windows
/// are the GUI thread's.
struct StationSend::Transfer final : platform::Progress {
    Transfer(std::unique_ptr<delivery::JobPackage> package, delivery::SendFile send,
             std::string station, std::string folder)
        : package(std::move(package)),
          send(std::move(send)),
          station(std::move(station)),
          folder(std::move(folder))
    {}

    bool Report(const platform::ProgressState& now) override
    {
        const std::scoped_lock lock(mutex);
        // The link asks again while the station keeps it waiting: only a byte or a file counts.
        if (now.totalDone != state.totalDone || now.item != item)
            moved = Clock::now();
        item = now.item;
        state = now;
        state.item = {};
        return !stop;
    }

    platform::ProgressState Seen(std::string& itemCopy) const
    {
        const std::scoped_lock lock(mutex);
        itemCopy = item;
        platform::ProgressState seen = state;
        seen.item = itemCopy;
        return seen;
    }

    [[nodiscard]] bool StalledFor(std::chrono::milliseconds stall) const
    {
        const std::scoped_lock lock(mutex);
        return !done && Clock::now() - moved > stall;
    }

    void Run()
    {
        result = delivery::SendJobToLanServer(*package, send, station, folder, this);
        Outcome running = Outcome::Running;
        if (!outcome.compare_exchange_strong(running, Outcome::Finished) && result.delivered)
            TellLateArrival();
        done = true;
    }

    /// The operator was told that the send stopped, but the station had the whole job by then.
    void TellLateArrival() const
    {
        const std::string text = fmt::format("The job reached {} after all, although sending it "
                                             "was stopped: it may print there.",
                                             station);
        platform::LogWarning(text);
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [text] { platform::Tell(text); }, Qt::QueuedConnection);
    }

    /// Whether the GUI thread takes the result or left the thread to finish alone.
    enum class Outcome { Running, Finished, Abandoned };
    std::atomic<Outcome> outcome = Outcome::Running;

    const std::unique_ptr<delivery::JobPackage> package;
    const delivery::SendFile send;
    const std::string station;
    const std::string folder;

    mutable std::mutex mutex;
    std::string item;
    platform::ProgressState state;
    Clock::time_point moved = Clock::now();

    std::atomic<bool> stop = false;
    /// Once set, `result` holds.
    std::atomic<bool> done = false;
    delivery::LanSendResult result;
};

StationSend::~StationSend()
{
    // A stopped send lets go within a quarter of a second, but the link may still be connecting to
    // a station that went away, or asking it to drop what it had begun to receive, each within its
    // patience. The program says what it waits for as it ends, rather than seem to hang.
    std::erase_if(workers_, [](const Worker& worker) { return worker.transfer->done.load(); });
    if (workers_.empty())
        return;
    std::string stations;
    for (const Worker& worker : workers_)
        stations += (stations.empty() ? "" : ", ") + worker.transfer->station;
    const std::string text = fmt::format("ShopFloor ends once the link has let go of {}, which "
                                         "does not answer; the job is still here.",
                                         stations);
    platform::LogInfo(text);
    if (!platform::ui::OperatorPresent())
        return;
    platform::ui::ProgressWindow window("Ending ShopFloor", "send");
    window.setObjectName("sendsEnding");
    window.AddLine("note", QString("Waiting for the link to let go of:"))
        ->setText(platform::ui::ToQt(stations));
    window.AddBar("bar")->setRange(0, 0);
    window.SetCancellable(false);
    window.SetDelay(0ms);
    while (std::ranges::any_of(workers_, [](const Worker& w) { return !w.transfer->done; })) {
        (void)window.Continue();
        QThread::msleep(10);
    }
}

delivery::LanSendResult StationSend::Send(QWidget* owner,
                                          std::unique_ptr<delivery::JobPackage> package,
                                          delivery::SendFile send, const std::string& station,
                                          const std::string& folder, const std::string& jobPath,
                                          const std::string& jobName)
{
    std::erase_if(workers_, [](const Worker& worker) { return worker.transfer->done.load(); });
    auto transfer =
        std::make_shared<Transfer>(std::move(package), std::move(send), station, folder);
    Worker& worker = workers_.emplace_back(Worker{transfer, {}});
    worker.thread = std::jthread([transfer] { transfer->Run(); });

    delivery::CCopyProgressDlg progress;
    CTransferWaitDlg wait(jobPath, owner,
                          platform::ui::ToQt(station + " does not answer. The job goes on as soon "
                                                       "as it does; stop waiting to keep it "
                                                       "here:"));
    const auto stalled = [&] { return transfer->StalledFor(stall_); };
    bool stopped = false;
    std::string item;
    while (!transfer->done && !stopped) {
        if (stalled()) {
            progress.Window().hide();
            stopped = !wait.WaitWhile(stalled, 50ms);
            continue;
        }
        stopped = !progress.Report(transfer->Seen(item));
        QThread::msleep(10);
    }
    if (stopped) {
        transfer->stop = true;
        Transfer::Outcome running = Transfer::Outcome::Running;
        // The link may wait a while yet for the station; the thread lives on here, not the window.
        // A send that ended meanwhile answers for itself below.
        if (transfer->outcome.compare_exchange_strong(running, Transfer::Outcome::Abandoned)) {
            // The station may log the broken-off job only when it gives up waiting for the rest.
            platform::LogInfo(fmt::format("Sending {} to {} was stopped by the operator; the job "
                                          "is still here.",
                                          jobName.empty() ? "the job" : jobName, station));
            return {.cancelled = true};
        }
    }
    worker.thread.join();
    return transfer->result;
}

} // namespace shopfloor::sending
