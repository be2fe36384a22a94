// A run of the scan dialog: sheet after sheet on a thread of its own until the operator stops, with
// what it shows and what came out handed to the window's thread.
#pragma once

#include "shopfloor/scan/sheet_scanner.h"

#include <array>
#include <deque>
#include <mutex>
#include <thread>

namespace shopfloor::scan {

/// What happened since the window last looked.
struct ScanUpdates {
    std::array<std::optional<std::string>, ScanFieldCount> texts;
    std::optional<int> ratio;
    /// Rows for the real-time view, each band with its width; set bits white.
    std::vector<std::pair<int, platform::Bytes>> rows;
    std::vector<ScannedFile> scanned;
    int highBeeps = 0;
    int lowBeeps = 0;
    bool ended = false;
};

/// Collects what the scanning thread tells, for the window's thread to take.
class ScanProgress final : public ScanSink {
public:
    void Show(ScanField field, std::string text) override;
    void ShowRatio(int percent) override;
    void ShowRows(const records::BitmapHead& rows) override;
    void SheetStarted() override {}
    void SheetScanned(const ScannedFile& file) override;
    void Beep(bool high) override;
    void SessionEnded() override;

    [[nodiscard]] ScanUpdates Take();

private:
    std::mutex mutex_;
    ScanUpdates updates_;
};

struct SessionSetup {
    std::shared_ptr<plotengine::PlotterDevice> device;
    plotengine::ScannerKind kind = plotengine::ScannerKind::Halving;
    ScannerUnits units;
    SheetChoices choices;
    std::vector<TablePaper> papers;
    int counter = 0;
};

class ScanSession {
public:
    /// Starts scanning at once.
    ScanSession(SessionSetup setup, ScanSink& sink);
    ScanSession(const ScanSession&) = delete;
    ScanSession& operator=(const ScanSession&) = delete;
    /// Stops, and returns once the scanner has been told that the session ended.
    ~ScanSession();

    /// The session ends after the wait or sheet under way.
    void RequestStop() { stop_ = true; }
    [[nodiscard]] bool StopRequested() const { return stop_; }
    void Wait();
    /// Valid once the session has ended.
    [[nodiscard]] int Counter() const { return counter_; }
    [[nodiscard]] int Sheets() const { return scanner_.Scanned(); }

private:
    void Run();

    std::atomic<bool> stop_ = false;
    SheetScanner scanner_;
    std::shared_ptr<plotengine::PlotterDevice> device_;
    ScanSink& sink_;
    int counter_;
    std::thread thread_;
};

} // namespace shopfloor::scan
