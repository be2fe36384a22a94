// The engine's two threads. The spooler turns the queue's commands into sets and writes the
// accounts; the print thread prints their sheets. Both sleep while there is nothing to do.
#pragma once

#include "plotengine/print/error_recovery.h"
#include "plotengine/queue/set_printing.h"
#include "plotengine/spool/set_list.h"

#include <thread>

namespace plotengine {

class Accountant;

class SHOPFLOOR_API CPrintingThread {
public:
    /// Called on the spooler's thread with new scan-to-file settings.
    using ScanSettingsHandler = std::function<void(const records::STF_UPDATE&)>;

    /// Starts both threads. From here on `printer` is the print thread's.
    CPrintingThread(CErrorRecovery& printer, const EngineMessages& messages, CSetPrinting& queue,
                    ScanSettingsHandler onScanSettings = {});
    ~CPrintingThread();

    /// Stops the sheet under way, removes every set, writes what accounts are due, and returns
    /// when both threads have ended.
    void EndSpooler();
    /// Makes the print thread look for work.
    void Wake();

    /// Read it only while holding the queue's mutex.
    [[nodiscard]] const MasterList& Sets() const { return sets_.Sets(); }

private:
    using Commands = std::vector<records::PRINTING_COMMAND>;

    void StartSpooler();
    void TakeCommands(const Accountant& accountant);
    void ChangeSets(const Commands& commands, std::size_t index);
    void AddSet(const records::PRINTING_COMMAND& command);
    void AddImageFromCommand(const Commands& commands, std::size_t index);
    void PassOn(const records::PRINTING_COMMAND& command, const Accountant& accountant) const;

    void StartPrintThread();
    [[nodiscard]] bool PrintNextSheet();
    void Print(const SheetOrder& order);
    void Record(const SheetOrder& order, const SheetResult& sheet);
    void SettleEndedSets();
    void WaitForWork();
    [[nodiscard]] bool IsRunning();
    [[nodiscard]] bool ToController() const;

    CErrorRecovery& printer_;
    const EngineMessages& messages_;
    CSetPrinting& queue_;
    ScanSettingsHandler onScanSettings_;
    SetList sets_;
    /// The set that the progress window was opened for.
    SetId shownSet_ = NoSet;

    std::mutex signalMutex_;
    std::condition_variable signal_;
    bool running_ = true;
    bool woken_ = false;

    std::thread printThread_;
    std::thread spooler_;
};

} // namespace plotengine
