// The functions that a print host calls in the engine's library, which it loads by name. A process
// has one engine and one scanner. The unnamed arguments are ignored.
#pragma once

#include "platform/export.h"
#include "plotengine/print/engine_options.h"
#include "plotengine/scan/scan_settings.h"
#include "plotengine/scan/scan_status.h"
#include "plotengine/spool/set_block.h"
#include "records/scan.h"

class QPainter;
class QWidget;

namespace platform {
class NamedMutex;
}

namespace records {
struct BitmapHead;
}

namespace plotengine {

class CScanToFile;
class PrintEngine;

/// The switches are the engine's start values; every set brings its own.
struct PrinterStartRecord {
    bool allowRotation = true;
    bool drawContents = true;
    bool fullScale = false;
    bool firstFillSwitch = false;
    bool secondFillSwitch = false;
    bool noRotationWhenFolding = false;
    bool invert = false;
    bool ditherMode = false;
    int xShift = 0;
    std::uint32_t bandMemory = DefaultBandMemory;
    std::string swapFolder;
    std::string pictureFolder; ///< For the background of the progress window.
    std::string patternFile;
    /// Without one the engine opens the device itself.
    std::shared_ptr<PlotterDevice> device;
    /// The device's interface level or the output kind; `None` leaves it to the probe.
    records::Destination deviceInterface = records::Destination::None;
    QWidget* window = nullptr;
    platform::WindowId windowId = 0; ///< Is sent message 0x408 after every sheet.
};

/// Bytes of the second argument of PrinterStart.
namespace Accounting {
inline constexpr std::uint32_t On = 0x0000FF;
inline constexpr std::uint32_t Sets = 0x00FF00;
inline constexpr std::uint32_t Drawings = 0xFF0000;
} // namespace Accounting

/// The texts, in the order of ScanText, are valid until the next refresh.
struct ScannerStatusTable {
    std::array<const char*, ScanTextCount> texts{};
    std::int32_t unused = 0;
    std::int32_t resolution = 0;
    std::int32_t previewLine = 0;
};

/// The bytes of an `STF_UPDATE`, and the first word of the block in which scans are offered.
inline constexpr std::size_t ScanSettingsSize =
    records::STF_UPDATE::StoredSize + sizeof(std::uint32_t);

/// On the windows' thread, if the process has one. Gives the running engine; null on failure.
SHOPFLOOR_EXPORT PrintEngine* PrinterStart(const PrinterStartRecord* start,
                                           std::uint32_t accounting);
/// Waits for the engine's threads, which may be waiting for the windows' thread to show a box: a
/// host with windows calls this, and ScannerExit, on another thread. Both give 1.
SHOPFLOOR_EXPORT int PrinterExit(void*);
SHOPFLOOR_EXPORT int PrinterIdle(void*);
/// Queues a test set of one file. Always -1.
SHOPFLOOR_EXPORT int Print8845(const char* path, void*, void*);
/// Hold the mutex while reading the list. This and the next give 0 without an engine.
SHOPFLOOR_EXPORT int GetMasterList(void*, const MasterList** list, platform::NamedMutex** mutex);
SHOPFLOOR_EXPORT int DestroySet(void*, std::uint32_t setId);
/// The number of the paper format of a size in 1/400 inch; 255 for none.
SHOPFLOOR_EXPORT int ODBCPaperFormatScan(int width, int length);

// Band files "~BAND<number>.JUV" in the running engine's swap folder, else in the station's
// temporary folder: a band waits there, run-length packed, until it is read back. The "2" forms
// pack 32-bit words instead of bytes. The work buffer is not needed.

/// 0 written; 1 the file cannot be created; 2 it could not be written whole, and is deleted.
SHOPFLOOR_EXPORT int WriteBandToDisk(const records::BitmapHead* band, void* workBuffer, int number);
SHOPFLOOR_EXPORT int WriteBandToDisk2(const records::BitmapHead* band, void* workBuffer,
                                      int number);
/// Fills the rows of `band` from the file, sets its height to theirs, and deletes the file. 0 read;
/// 1 the file cannot be read; 2 it is damaged, or its rows do not fit the band.
SHOPFLOOR_EXPORT int ReadBandFromDisk(records::BitmapHead* band, int number);
SHOPFLOOR_EXPORT int ReadBandFromDisk2(records::BitmapHead* band, int number);

/// Gives the running scanner; null on failure.
SHOPFLOOR_EXPORT CScanToFile* ScannerStart(const SCANNER_CONTEXT* context, std::uint32_t);
SHOPFLOOR_EXPORT int ScannerExit(void*);
/// Draws the preview from column `left` and row `top` on, unless `painter` is null.
SHOPFLOOR_EXPORT const ScannerStatusTable* ScannerRefresh(int, int left, int top,
                                                          QPainter* painter);
/// Fills `ScanSettingsSize` bytes. 0 without a scanner.
SHOPFLOOR_EXPORT int GetScanSettings(std::uint8_t* settings);

} // namespace plotengine
