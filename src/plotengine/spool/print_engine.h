// A running print engine: it serves the station's command queue for as long as it lives.
#pragma once

#include "plotengine/spool/copy_jobs.h"
#include "plotengine/spool/printing_thread.h"

namespace plotengine {

class PrintEngine {
public:
    explicit PrintEngine(EngineOptions options,
                         CPrintingThread::ScanSettingsHandler onScanSettings = {});

    [[nodiscard]] const EngineOptions& Options() const { return printer_.Options(); }
    /// Posts with the engine's own numbers.
    [[nodiscard]] CSetPrinting& Queue() { return queue_; }
    [[nodiscard]] CPrintingThread& Threads() { return threads_; }
    [[nodiscard]] CopyJobs& Copies() { return copies_; }

    /// Queues a test set of one file: two sheets, each with a second image of it 2 inches off.
    void Print8845(const std::string& path);

private:
    EngineMessages messages_;
    CSetPrinting queue_;
    CErrorRecovery printer_;
    CopyJobs copies_;
    CPrintingThread threads_;
};

} // namespace plotengine
