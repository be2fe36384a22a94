#include "plotengine/ui/window_display.h"

#include "platform/text.h"
#include "plotengine/ui/busy_dialog.h"
#include "plotengine/ui/print_job_window.h"
#include "plotengine/ui/stack_gauge.h"
#include "uistrings/output_sheets.h"
#include "uistrings/print_progress.h"

#include <QApplication>
#include <QPointer>
#include <QTime>

#include <atomic>

namespace plotengine {
namespace {

std::string RollText(std::optional<int> roll)
{
    return !roll        ? std::string()
           : *roll == 0 ? msg::ManualFeedWord().text
                        : fmt::format("{} {}", msg::RollSource.wording, *roll);
}

void Show(const PrintProgress& progress, CPrintJob& window)
{
    using enum CPrintJob::Slot;
    const SetProgress& set = progress.set;
    window.SetModeAndType(static_cast<int>(progress.stage), progress.output);
    window.SetSlot(File, progress.file);
    window.SetSlot(Job, progress.job);
    window.SetSlot(Media, records::LoadMediaTypeName(progress.media));
    window.SetSlot(Roll, RollText(progress.roll));
    window.SetSlot(Copies, QString::number(progress.copies));
    window.SetSlot(Width, platform::LocalNumber(progress.width, 1) + "in");
    window.SetSlot(Length, platform::LocalNumber(progress.length, 1) + "in");
    window.SetSlot(Sets, QString::number(set.setsDone));
    window.SetSlot(Sheets, QString::number(set.sheetsDone));
    window.SetSlot(StartTime, set.startTime);
    window.SetSlot(ElapsedTime, set.elapsedTime);
    window.SetSlot(RemainingTime, set.remainingTime);
    window.SetSlot(CurrentTime, QTime::currentTime().toString("HH:mm:ss"));

    const double sheets = std::max(1.0, static_cast<double>(set.sheetsDone) + set.sheetsLeft);
    const int done = static_cast<int>(CStackGauge::MaxLevel * (set.sheetsDone / sheets));
    window.UpdateGauges({set.setsLeft, set.setsDone}, {set.sheetsLeft, set.sheetsDone},
                        {CStackGauge::MaxLevel - done, done});
}

class WindowDisplay final : public QObject, public EngineDisplay {
public:
    WindowDisplay(QWidget* owner, std::string pictureFolder)
        : owner_(owner), pictureFolder_(std::move(pictureFolder))
    {}
    ~WindowDisplay() override
    {
        delete window_;
        delete busy_;
    }

    void MakePrintDialog() override
    {
        Later([this, showing = ++showing_] {
            if (!window_)
                window_ = new CPrintJob(owner_, pictureFolder_);
            window_->disconnect(this);
            connect(window_, &CPrintJob::StopRequested, this,
                    [this, showing] { stopped_ = showing; });
            window_->show();
        });
    }

    void KillPrintDialog() override
    {
        ++showing_;
        Later([this] { delete window_; });
    }

    bool UpdatePrintJob(const PrintProgress& progress) override
    {
        // However fast the reports come, only the newest waits to be shown.
        const std::scoped_lock lock(mutex_);
        if (!std::exchange(newest_, progress))
            Later([this] { ShowNewest(); });
        return stopped_ != showing_;
    }

    void ShowSending(const std::string& job) override
    {
        Later([this, job] {
            if (!busy_)
                busy_ = new CBusyDialog(owner_);
            busy_->SetText(job, msg::SendingToController);
            busy_->show();
        });
    }

    void HideSending() override
    {
        Later([this] { delete busy_; });
    }

private:
    void Later(std::function<void()> action)
    {
        QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
    }

    void ShowNewest()
    {
        std::unique_lock lock(mutex_);
        const std::optional<PrintProgress> progress = std::exchange(newest_, std::nullopt);
        lock.unlock();
        if (window_)
            Show(*progress, *window_);
    }

    QPointer<QWidget> owner_;
    std::string pictureFolder_;
    QPointer<CPrintJob> window_;
    QPointer<CBusyDialog> busy_;

    // Each set is another showing, so that a late click never stops the set after it.
    std::atomic<int> showing_ = 0;
    std::atomic<int> stopped_ = -1;
    std::mutex mutex_;
    std::optional<PrintProgress> newest_;
};

} // namespace

std::shared_ptr<EngineDisplay> MakeWindowDisplay(QWidget* owner, const std::string& pictureFolder)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    return std::shared_ptr<WindowDisplay>(new WindowDisplay(owner, pictureFolder),
                                          [](QObject* display) { display->deleteLater(); });
}

} // namespace plotengine
