// The scanning of one sheet, from asking for the scanner's memory to handing the file on.
#pragma once

#include "plotengine/device/scan_file.h"
#include "plotengine/device/scan_lines.h"
#include "plotengine/scan/scan_run.h"
#include "plotengine/scan/sheet_completion.h"

namespace plotengine {

class SheetScan {
public:
    /// The run must have a device.
    explicit SheetScan(ScanRun& run);

    /// A failure is shown, and its sheet is neither accounted nor handed on. A scanner that gives
    /// no memory stops the run.
    void ScanSheet();

private:
    [[nodiscard]] bool GetBuffer();
    void WaitForSheet();
    void AnnounceSheet();
    void ReadSheet();
    void BeginData();
    void TakeRows(bool sheetEnded);
    void Complete();
    void HandOn();
    void Count();

    void Poll();
    void ChooseOutput();
    void ShowProgress();
    [[nodiscard]] bool IsCopier() const { return context_.kind == ScannerKind::Copier; }
    [[nodiscard]] bool PreviewOnly() const;
    /// Only a file of this run is ever replaced.
    [[nodiscard]] bool Rescans() const
    {
        return repeated_ && !IsCopier() && !run_.lastFile.empty();
    }
    [[nodiscard]] ScannerState State() const { return static_cast<ScannerState>(panel_.State()); }

    ScanRun& run_;
    const SCANNER_CONTEXT& context_;
    PlotterDevice& device_;
    records::SCAN_BUFFER_REQUEST request_;
    records::SCAN_DEVICE_STATUS panel_;
    std::optional<ScanLines> lines_;

    /// A repeat of the sheet before: it is not accounted again.
    bool repeated_ = false;
    bool faultShown_ = false;
    std::string sheetText_;
    ScanOutput output_;
    ScannedSheet sheet_;
    int rowWidth_ = 0; ///< 0 until the data begin.
    int linesToSkip_ = 0;
    std::optional<ScanFile> file_;
    int finalLength_ = 0; ///< 0 unless there is a whole file.
};

} // namespace plotengine
