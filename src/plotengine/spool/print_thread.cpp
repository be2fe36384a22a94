// CPrintingThread: the print thread.

#include "platform/log.h"
#include "platform/paths.h"
#include "plotengine/spool/accounting_records.h"
#include "plotengine/spool/printing_thread.h"

namespace plotengine {
namespace {

constexpr std::chrono::milliseconds KeptSheetPoll{250};
constexpr std::chrono::seconds HostPatience{5};

/// A label lies among the station's own files, not with its job.
std::string LockFolder(const SheetOrder& order)
{
    const bool byJob =
        order.drawing.FileFormat == records::FileFormat::Label && !order.set.JobPath.empty();
    return platform::FolderOf(byJob ? order.set.JobPath : order.drawing.FileName);
}

std::string JobFolder(const SheetOrder& order)
{
    return platform::IsAbsolutePath(order.set.JobPath) ? platform::FolderOf(order.set.JobPath)
                                                       : LockFolder(order);
}

} // namespace

void CPrintingThread::StartPrintThread()
{
    const auto& display = printer_.Options().display;
    do {
        while (IsRunning() && platform::Guarded(false, [&] { return PrintNextSheet(); })) {
        }
        if (display && std::exchange(shownSet_, NoSet) != NoSet)
            display->KillPrintDialog();
        WaitForWork();
    } while (IsRunning());
    // What has come out by now still counts as printed.
    platform::Guarded([&] { printer_.PerformErrorRecovery(); });
}

void CPrintingThread::WaitForWork()
{
    std::unique_lock lock(signalMutex_);
    const auto due = [&] { return woken_ || !running_; };
    if (printer_.KeepsSheets())
        signal_.wait_for(lock, KeptSheetPoll, due);
    else
        signal_.wait(lock, due);
    woken_ = false;
}

bool CPrintingThread::PrintNextSheet()
{
    std::optional<SheetOrder> order;
    {
        const std::scoped_lock lock(queue_.Queue().Mutex());
        order = sets_.ChooseSheet();
    }
    SettleEndedSets();
    if (!order)
        return printer_.PerformErrorRecovery();
    Print(*order);
    return true;
}

void CPrintingThread::Print(const SheetOrder& order)
{
    const EngineOptions& options = printer_.Options();
    if (options.display && std::exchange(shownSet_, order.setId) != order.setId)
        options.display->MakePrintDialog();
    if (order.notice)
        order.notice->Lock(LockFolder(order), JobFolder(order));

    const SheetResult sheet = printer_.Print8845(order);
    const bool declined = sheet.rollDeclined && order.notice;
    if (declined) {
        order.notice->Decline(JobFolder(order));
        if (options.build.declineDropsKeptSheets)
            printer_.RemoveQueueImages(NoticeTarget::Of(order.set.Options));
    }
    const SheetResult outcome = declined ? SheetResult{PrintResult::Cancelled} : sheet;
    Record(order, outcome);

    if (options.hostWindow != 0 && !ToController()) {
        const bool collatedSetEnded = outcome.result == PrintResult::Cancelled &&
                                      !order.set.PerDrawingCopies &&
                                      order.set.Options.DigitalCollation;
        platform::SendMessage(options.hostWindow, {SheetDoneMessage, collatedSetEnded},
                              HostPatience);
    }
    if (!outcome.problem.text.empty()) {
        messages_.AskSuppressible(
            {.message = outcome.problem, .icon = platform::Icon::Error, .caption = outcome.caption},
            order.set.Unattended);
    }
}

void CPrintingThread::Record(const SheetOrder& order, const SheetResult& sheet)
{
    std::optional<records::ODBC_COLLECT> account;
    if (sheet.printedLength > 0)
        account = SheetAccount(order, sheet);
    {
        const std::scoped_lock lock(queue_.Queue().Mutex());
        if (sheet.result == PrintResult::Printed)
            sets_.SheetPrinted(order, account ? &*account : nullptr);
        else
            sets_.Hold(order.setId);
        if (sheet.result == PrintResult::Cancelled)
            sets_.DestroySet(order.setId);
    }
    if (order.notice && HasAny(order.flags, records::DeviceJobFlags::LastSheet))
        order.notice->Unlock();
    if (account && !ToController() && !queue_.ODBCCollectPrint(*account))
        platform::LogError("The queue is full; this sheet is not accounted: " + account->FileName);
}

void CPrintingThread::SettleEndedSets()
{
    std::unique_lock lock(queue_.Queue().Mutex());
    const std::vector<EndedSet> ended = sets_.TakeEnded();
    lock.unlock();
    for (const EndedSet& set : ended) {
        platform::Guarded([&] {
            printer_.EndSet(set.id, !set.interrupted);
            if (!ToController() && !queue_.ODBCStopPrint(set.account))
                platform::LogError("The queue is full; a set is not accounted.");
        });
    }
}

} // namespace plotengine
