#include "prefhost/key_icons.h"

namespace prefhost {

std::string_view IconNameOf(std::uint32_t icon)
{
    switch (icon) {
    case IconSettings: return "settings";
    case IconPen: return "pen";
    case IconFold: return "fold";
    case IconQueue: return "queue";
    case IconQueueAdmin: return "properties";
    case IconPaper: return "paper";
    case IconFileCad: return "file-cad";
    case IconFilePostscript: return "file-postscript";
    case IconTransfer: return "send";
    case IconView: return "view";
    case IconConvert: return "convert";
    case IconScan: return "scan";
    case IconWorkOrder: return "work-order";
    case IconFileText: return "file-text";
    case IconFolder: return "folder";
    case IconFileVector: return "file-vector";
    case IconFilePlot: return "file-plot";
    case IconFileRaster: return "file-raster";
    case IconFileUnknown: return "file-unknown";
    case IconFilePdf: return "file-pdf";
    case IconFileLayered: return "file-layered";
    case IconFileCalcomp: return "file-calcomp";
    case IconClock: return "clock";
    case IconJob: return "job";
    case IconEmailNotice:
    case IconMail: return "mail";
    case IconDrawing: return "drawing";
    case IconColumns: return "columns";
    case IconLog: return "log";
    case IconPrint: return "print";
    case IconPlotter: return "plotter";
    case IconLabel: return "label";
    case IconSort: return "sort";
    case IconExport: return "export";
    case IconProperties: return "properties";
    case IconRoll: return "roll";
    case IconTile: return "tile";
    case IconStamp: return "stamp";
    default: return {};
    }
}

} // namespace prefhost
