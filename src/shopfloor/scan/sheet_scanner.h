// Takes one sheet from the station's scanner into a CALS or TIFF file: waits until the scanner has
// a sheet, reads its rows out of the scanner's ring while it moves through, sizes it against the
// paper sizes, and ends it with the device.
#pragma once

#include "plotengine/device/plotter_device.h"
#include "plotengine/device/scan_file.h"
#include "plotengine/device/scan_lines.h"
#include "records/scan.h"
#include "shopfloor/scan/paper_match.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace shopfloor::scan {

/// What the operator chose in the scan dialog.
struct SheetChoices {
    std::string folder;
    std::string pattern = "FILE####";
    plotengine::ScanFormat format = plotengine::ScanFormat::TiffGroup4;
    int resolution = 400; ///< 200 or 400.
    bool tiled = false;
    bool realTimeView = false;
    /// Look for a paper even when the scanner has measured the length.
    bool ignoreAutoLength = false;
    std::chrono::milliseconds loopTime{75};
    std::chrono::milliseconds recheckTime{500};
    /// The text that every TIFF header carries.
    std::string description;
};

/// How the scanner measures, from the plotter's roll answer.
struct ScannerUnits {
    bool inches = true;
    bool wideMetricRoll = false;

    /// Bytes 51, 52, 54 and 55 of the roll answer.
    [[nodiscard]] static ScannerUnits FromRollAnswer(platform::ByteView answer);
    /// Tenths of an inch, or of a millimetre, in the scanner's 400-dpi rows.
    [[nodiscard]] int TenthsToDots(int tenths) const;
    /// Tenths of an inch, or whole millimetres, in the scanner's 400-dpi dots.
    [[nodiscard]] int SizeToDots(int value) const;
};

/// The texts that the scan dialog shows while a sheet is taken.
enum class ScanField {
    WidthMode,     ///< Whether the scanner measures the length.
    ReportedWidth, ///< As the scanner reports it.
    Length,        ///< The row limit, or the rows taken.
    ShownWidth,    ///< The width in use.
    SizeMode,
    Percentage,
    Trim,
    BytesWritten,
    Ratio,
    Status,
};
inline constexpr int ScanFieldCount = 10;

/// A sheet that came out whole under its name.
struct ScannedFile {
    std::string path;
    int width = 0; ///< Dots at 400 dpi, whatever the file's resolution.
    int rows = 0;  ///< Likewise.
    int percentage = 0;
    std::uint64_t fileSize = 0;
    bool rescan = false; ///< The file replaced the one of the sheet before.
};

/// What the scanner tells its owner, on the thread that scans.
class ScanSink {
public:
    virtual void Show(ScanField field, std::string text) = 0;
    /// The bar of the file's size against the rows taken, 0 to 100.
    virtual void ShowRatio(int percent) = 0;
    /// Rows of the sheet as they are written, set bits white, at the file's resolution.
    virtual void ShowRows(const records::BitmapHead& rows) = 0;
    virtual void SheetStarted() = 0;
    /// The sheet that started is done with, whether or not a file came of it.
    virtual void SheetEnded() = 0;
    virtual void SheetScanned(const ScannedFile& file) = 0;
    virtual void Beep(bool high) = 0;
    /// No sheet follows; the scanner has been told.
    virtual void SessionEnded() = 0;

protected:
    ~ScanSink() = default;
};

enum class SheetResult {
    NextSheet,     ///< The sheet is done, or failed and was reported: go on.
    Stopped,       ///< The operator stopped.
    ScannerGone,   ///< The scanner cannot go on: the session ends.
    NothingToScan, ///< No device: nothing was done.
};

class SheetScanner {
public:
    /// `device` may be null, which scans nothing. `papers` is the shop's paper table.
    SheetScanner(std::shared_ptr<plotengine::PlotterDevice> device, plotengine::ScannerKind kind,
                 ScannerUnits units, SheetChoices choices, std::vector<TablePaper> papers,
                 ScanSink& sink, const std::atomic<bool>& stop);

    /// Takes one sheet. `counter` is raised for it (and lowered first for a rescan).
    SheetResult ScanSheet(int& counter);

    /// The sheets that came out.
    [[nodiscard]] int Scanned() const { return scanned_; }

private:
    struct Sheet;

    [[nodiscard]] bool WaitForSheet();
    void StartSheet(Sheet& sheet, int& counter);
    void TakeSheet(Sheet& sheet);
    void FinishSheet(Sheet& sheet);
    /// The bytes in the file, and how much smaller than the `raw` rows taken it is.
    void ShowWritten(std::uint64_t raw, std::uint64_t fileBytes);
    void EndSheet();

    [[nodiscard]] records::SCANNER_STATUS Poll(std::size_t size);
    void Pause(std::chrono::milliseconds time) const;
    [[nodiscard]] bool Stopping() const { return stop_.load(); }

    std::shared_ptr<plotengine::PlotterDevice> device_;
    plotengine::ScannerKind kind_;
    ScannerUnits units_;
    SheetChoices choices_;
    std::vector<TablePaper> papers_;
    ScanSink& sink_;
    const std::atomic<bool>& stop_;
    records::SCAN_BUFFER_REQUEST request_;
    std::string lastFile_;
    int scanned_ = 0;
};

} // namespace shopfloor::scan
