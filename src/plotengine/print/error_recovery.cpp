#include "plotengine/print/error_recovery.h"

#include "platform/log.h"
#include "plotengine/print/drawing_files.h"

namespace plotengine {

CErrorRecovery::~CErrorRecovery()
{
    if (status_)
        Options().device->ReleaseGlobalPlotterMemory();
}

bool CErrorRecovery::PerformErrorRecovery()
{
    if (reprinting_ != nullptr || !Options().device ||
        OutputFlags() != records::Destination::Marjel)
        return false;
    if (!status_)
        status_ = Options().device->GetGlobalPlotterMemory();
    if (!status_)
        return false;

    const std::uint32_t status = status_->Read();
    DropFinished(status);
    if ((status & PlotterStatusWord::PagesLost) == 0)
        return false;
    for (KeptSheet& sheet : kept_)
        sheet.lost = true;
    if (Pause(Options().recoveryPause))
        Reprint();
    return true;
}

void CErrorRecovery::DropFinished(std::uint32_t status)
{
    const bool allDone = (status & (PlotterStatusWord::AllDone | PlotterStatusWord::PagesLost)) ==
                         PlotterStatusWord::AllDone;
    const FinishedJobs finished = Options().device->GetJobIDs().value_or(FinishedJobs{});
    for (auto sheet = kept_.begin(); sheet != kept_.end();) {
        const KeptSheet& kept = *sheet++;
        if ((allDone && !kept.lost) || std::ranges::count(finished, kept.jobNumber) != 0)
            RemovePImage(kept.order.drawing);
    }
}

void CErrorRecovery::RemovePImage(const records::Image& drawing, bool quiet)
{
    const auto sheet = std::ranges::find(kept_, &drawing,
                                         [](const KeptSheet& kept) { return &kept.order.drawing; });
    if (sheet == kept_.end())
        return;
    if (!quiet && drawing.LastCopySheet && sheet->order.files)
        sheet->order.files->Discard();
    NoticeHold notice = std::move(sheet->notice);
    kept_.erase(sheet);
    if (!quiet)
        notice.Printed();
}

void CErrorRecovery::RemovePImage(const records::Image& drawing)
{
    RemovePImage(drawing, false);
}

void CErrorRecovery::Reprint()
{
    lossUnanswered_ = true;
    for (KeptSheet& sheet : kept_) {
        reprinting_ = &sheet;
        sheet.order.flags = records::DeviceJobFlags::FirstSheet;
        const SheetResult again = OnPrint8845(sheet.order, 1);
        if (again.result != PrintResult::Printed)
            platform::LogError(fmt::format("{} was lost and could not be printed again. {}",
                                           sheet.order.drawing.FileName, again.problem.text));
    }
    reprinting_ = nullptr;
    BeforeHandOver();
}

void CErrorRecovery::BeforeHandOver()
{
    if (std::exchange(lossUnanswered_, false))
        status_->Clear(PlotterStatusWord::PagesLost);
}

void CErrorRecovery::AfterHandOver(const SheetOrder& order, int jobNumber)
{
    if (reprinting_ != nullptr) {
        reprinting_->jobNumber = jobNumber;
        reprinting_->lost = false;
    } else if (OutputFlags() == records::Destination::Marjel) {
        AddImagetoErrorRecovery(order, jobNumber);
    }
}

void CErrorRecovery::AddImagetoErrorRecovery(const SheetOrder& order, int jobNumber)
{
    kept_.push_back({order, jobNumber, NoticeHold(order.notice)});
}

void CErrorRecovery::RemoveQueueImages(NoticeTarget target)
{
    kept_.remove_if([&](const KeptSheet& sheet) {
        return NoticeTarget::Of(sheet.order.set.Options) == target;
    });
}

bool CErrorRecovery::ClearPrintManager()
{
    return Options().device && Options().device->Control(DeviceCall::ClearPrintManager, {});
}

} // namespace plotengine
