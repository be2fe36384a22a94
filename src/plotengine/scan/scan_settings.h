// What the scanner is started with.
#pragma once

#include "platform/message_window.h"
#include "plotengine/device/scan_format.h"
#include "plotengine/device/scan_ring.h"

#include <memory>
#include <string>

namespace plotengine {

class PlotterDevice;

/// A scanner's panel overrides resolution, format and tiling, unless it is of the halving kind.
struct SCAN_SETTINGS {
    int resolution = 400;
    ScanFormat format = ScanFormat::TiffGroup4;
    bool livePreview = true;
    bool greyPreview = true;
    bool tiled = false;
};

struct SCANNER_CONTEXT {
    std::string folder;
    std::shared_ptr<PlotterDevice> device; ///< May be null.
    ScannerKind kind = ScannerKind::Copier;
    bool inches = true;
    /// The metric roll between A1 and A0 is 707 mm wide, not 700.
    bool wideMetricRoll = false;
    /// Pad to a standard size even when the scanner finds the length itself. Not for a copier.
    bool matchSizesAlways = false;
    bool writeFiles = true;
    /// Gets the three messages below, each with the preview's line in `lParam`.
    platform::WindowId hostWindow = 0;
    SCAN_SETTINGS settings;
};

inline constexpr std::uint32_t PreviewGrewMessage = 1029;
inline constexpr std::uint32_t ScanEndedMessage = 1030;
inline constexpr std::uint32_t ScanBeganMessage = 1031;

/// Posted to the window that the scan-to-file settings name, with the path as its text and in the
/// shared block.
inline constexpr std::uint32_t ScannedFileMessage = 1225;
inline constexpr std::string_view AddFilesBlockName = "YZOADDFILESSHARED";
inline constexpr std::size_t AddFilesBlockSize = 260;

} // namespace plotengine
