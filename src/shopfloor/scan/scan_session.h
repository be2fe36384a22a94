// A run of the scan dialog: sheet after sheet on a thread of its own until the operator stops, with
// what it shows and what came out handed to the window's thread.
#pragma once

#include "shopfloor/scan/sheet_scanner.h"

#include <array>
#include <deque>
#include <mutex>
#include <thread>

namespace shopfloor::scan {

/// Rows for the real-time view: set bits white, each row whole 32-bit words.
struct ViewRows {
    int width = 0;
    int rowBytes = 0;
    platform::Bytes bits;

    [[nodiscard]] int Height() const { return rowBytes ? int(bits.size()) / rowBytes : 0; }
};

/// What happened since the window last looked.
struct ScanUpdates {
    std::array<std::optional<std::string>, ScanFieldCount> texts;
    std::optional<int> ratio;
    std::vector<ViewRows> rows;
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
    void SheetStarted() override { takingSheet_ = true; }
    void SheetEnded() override { takingSheet_ = false; }
    void SheetScanned(const ScannedFile& file) override;
    void Beep(bool high) override;
    void SessionEnded() override;

    [[nodiscard]] ScanUpdates Take();
    /// Between the start of a sheet and its end.
    [[nodiscard]] bool TakingSheet() const { return takingSheet_; }

private:
    std::atomic<bool> takingSheet_ = false;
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
