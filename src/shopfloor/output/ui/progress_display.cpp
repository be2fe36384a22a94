#include "shopfloor/output/ui/progress_display.h"

#include "platform/station.h"
#include "platform/text.h"
#include "platform/ui/modal.h"
#include "plotengine/ui/print_job_window.h"
#include "records/units.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/output_sheets.h"
#include "uistrings/print_progress.h"

#include <QElapsedTimer>

namespace shopfloor::output {
namespace {

namespace ui = platform::ui;
using plotengine::CPrintJob;

constexpr int RefreshMilliseconds = 30;

QString InchText(int dots)
{
    return ui::ToQt(platform::LocalNumber(static_cast<double>(dots) / records::BaseDpi, 1) + "in");
}

QString RollText(int roll)
{
    if (roll == records::DeviceStatusBlock::StreamRoll)
        return "None";
    return roll == 0 ? ui::Label(msg::ManualFeedWord)
                     : ui::Label(msg::RollSource) + QString(" %1").arg(roll);
}

class ProgressDisplay final : public PrintDisplay {
public:
    explicit ProgressDisplay(shell::Workspace& workspace) : workspace_(workspace)
    {
        workspace_.PlayAnimationClip(shell::Clip::Printing);
    }
    ~ProgressDisplay() override { workspace_.PlayAnimationClip(shell::Clip::Idle); }

    StopRequest Show(const RunStatus& status) override
    {
        // A new sheet is shown at once: a question about it may come before its progress.
        const bool newSheet = status.block.FileName != shownFile_;
        if (newSheet || !shown_.isValid() || shown_.hasExpired(RefreshMilliseconds)) {
            shownFile_ = status.block.FileName;
            if (!window_ && ui::OperatorPresent())
                OpenPrintProgressWindow();
            if (window_)
                Fill(status);
            ui::PumpWaitingMessages();
            shown_.start();
        }
        return !window_                            ? StopRequest::None
               : window_->CancelRequested()        ? StopRequest::Cancel
               : window_->PauseRequested()         ? StopRequest::Pause
               : window_->PauseAfterSetRequested() ? StopRequest::PauseAfterSet
                                                   : StopRequest::None;
    }

private:
    void OpenPrintProgressWindow()
    {
        window_ = std::make_unique<CPrintJob>(workspace_.window(), platform::ProgramFolder());
        window_->show();
    }

    void Fill(const RunStatus& status)
    {
        using enum CPrintJob::Slot;
        const records::DeviceStatusBlock& block = status.block;
        CPrintJob& window = *window_;
        window.SetModeAndType(block.Phase, block.Destination);
        window.SetSlot(File, block.FileName.empty() ? ui::Label(msg::PreparingToPrint)
                                                    : ui::Label(block.FileName));
        window.SetSlot(Job, block.JobName);
        window.SetSlot(Media, records::LoadMediaTypeName(status.media));
        window.SetSlot(Roll, RollText(block.Roll));
        window.SetSlot(Copies, QString::number(block.Copies));
        window.SetSlot(Width, InchText(block.Width));
        window.SetSlot(Length, InchText(block.Length));
        window.SetSlot(Sets, QString("%1 of %2").arg(status.setNumber).arg(block.Sets));
        window.SetSlot(Sheets, QString::number(block.SheetsPerSet));
        window.SetSlot(StartTime, block.StartTime);
        window.SetSlot(ElapsedTime, block.ElapsedTime);
        window.SetSlot(RemainingTime, block.RemainingTime);
        window.SetSlot(CurrentTime, block.CurrentTime);
        window.UpdateGauges({block.SetsLeft, block.SetsDone},
                            {block.SheetsPerSet - block.SheetsDoneInSet, block.SheetsDoneInSet},
                            {block.PartsRemaining, block.PartsDone});
    }

    shell::Workspace& workspace_;
    std::unique_ptr<CPrintJob> window_;
    QElapsedTimer shown_;
    std::string shownFile_;
};

} // namespace

std::unique_ptr<PrintDisplay> MakeProgressDisplay(shell::Workspace& workspace)
{
    return std::make_unique<ProgressDisplay>(workspace);
}

} // namespace shopfloor::output
