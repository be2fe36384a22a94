// The numbers by which settings keys name their icons. Settings files store them.
#pragma once

#include <cstdint>
#include <string_view>

namespace prefhost {

enum KeyIcon : std::uint32_t {
    IconSettings = 139,
    IconPen = 159,
    IconFold = 169,
    IconQueue = 838,
    IconQueueAdmin = 839,
    IconPaper = 910,
    IconFileCad = 916,
    IconFilePostscript = 921,
    IconTransfer = 951,
    IconView = 969,
    IconConvert = 1014,
    IconScan = 1024,
    IconEmailNotice = 1034,
    IconFileLayered = 1051,
    IconWorkOrder = 2012,
    IconFileText = 3000,
    IconFolder = 3001,
    IconFileVector = 3002,
    IconFilePlot = 3003,
    IconFileRaster = 3004,
    IconFileUnknown = 3005,
    IconFilePdf = 3006,
    IconFileCalcomp = 3007,
    IconClock = 3008,
    IconJob = 3009,
    IconMail = 3010,
    IconDrawing = 3011,
    IconColumns = 3012,
    IconLog = 3013,
    IconPrint = 3014,
    IconPlotter = 3015,
    IconLabel = 3016,
    IconSort = 3017,
    IconExport = 3018,
    IconProperties = 3019,
    IconRoll = 3020,
    IconTile = 3021,
    IconStamp = 3022,
};

/// The name of the picture in uistrings/icons; empty for an unknown number.
std::string_view IconNameOf(std::uint32_t icon);

} // namespace prefhost
