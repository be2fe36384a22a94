// The values that the main program works with between loading and saving its settings. It is a
// plain value: hand it to whoever needs it, and copy it for a run that must not be disturbed.
// `Configuration` (configuration.h) fills it.
#pragma once

#include "records/banner_settings.h"
#include "records/drawing_defaults.h"
#include "records/job_header.h"
#include "records/label_info.h"
#include "records/pen_set.h"
#include "records/printer_options.h"
#include "records/tarnix_plot_settings.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace shopfloor {

struct GeneralValues {
    bool UnattendedMode = false;
    bool PreprocessMode = false;
    bool SystemLocked = false;
    std::string LockPassword; ///< In its protected form.
    bool PloviDocsInstalled = false;
    bool PloviWeb = false;
    int BandSize = 0;      ///< Bytes of a print band.
    int MaxPaperWidth = 0; ///< 0 for no limit.

    bool operator==(const GeneralValues&) const = default;
};

struct JobValues {
    bool AutoPaperSize = false;
    bool AllowAutoRotate = false;
    bool PreventBlankJobInfo = false;
    bool InvertImage = false;
    bool AddFilesOldWay = false;
    bool IgnoreJdx = false;
    bool FoldEnabled = false;
    bool DryMount = false; ///< As in the contact block that was loaded last.
    bool Laminate = false;
    int InfoBarWidth = 0;

    bool operator==(const JobValues&) const = default;
};

struct LogValues {
    bool Logging = false;
    bool OdbcLogging = false; ///< Accounting.
    bool WuqLogging = false;
    bool SheetAndSetLogging = false;
    bool OdbcWeekly = false; ///< An accounting database for each week, not each month.

    bool operator==(const LogValues&) const = default;
};

/// Paths as the operator wrote them; the platform layer resolves them.
struct Folders {
    std::string Converted; ///< Working files; emptied at start-up.
    std::string Jobs;
    std::string Pens;
    std::string Labels;
    std::string Drawings;
    std::string Scans;
    std::string ScanJobs;
    std::string WorkOrders;
    bool RetainDrawingPath = false;
};

struct CadDefaults {
    records::TarnixPlotSettings Plot;
    bool UseR14 = false;    ///< Plot through the CAD product's own batch program.
    std::string R14Execute; ///< That program.
    int TrnxOversized = 0;
    int TrnxUndersized = 0;

    bool operator==(const CadDefaults&) const = default;
};

/// How plain-text files are set, as the settings hold it.
struct AsciiValues {
    std::string FontName;
    int FontSize = 0;         ///< Points.
    int CharacterSpacing = 0; ///< Tenths, as is the next.
    int LineSpacing = 0;
    int CharacterRotation = 0; ///< Degrees, as is the next.
    int BaselineRotation = 0;
    int FillText = 0; ///< 0 filled, 1 outlined.
};

struct InputValues {
    int CalcompResolution = 0; ///< Steps per inch, as is the next.
    int HpglResolution = 0;
    int JuvCompression = 0;
    bool UsePostScriptComment = false;
    bool PostScriptPromptForSize = false;
    AsciiValues Ascii;
    /// `Ascii` as the renderer takes it; see `ApplyAsciiSettings`.
    records::LABEL_INFO AsciiConversionParameters = records::DefaultTextSheet();
};

struct PrintValues {
    /// One entry of the LAN link's printer list.
    using NetworkPrinter = std::array<std::uint8_t, 752>;
    /// The bit of `DefaultPrinter` that makes `DefaultNetworkPrinter` the default.
    static constexpr int NetworkPrinterBit = 1;

    int DefaultPrinter = 0;
    NetworkPrinter DefaultNetworkPrinter{};
    int PrinterDelay = 0; ///< Seconds to wait before each drawing.
    int XRtlAdjust = 0;
    int MaxPrinterWidth = 0; ///< In 1/400 inch.
    int MinPenWidth = 0;     ///< Dots.
    bool RtlGroup4 = false;
    bool UseOldPatterns = false;
    bool PostScriptUseWuqExtensions = false;
    bool WindowsPrinterUsesRaster = false;
    bool WindowsPrinterFullScale = false;
    bool WindowsPrinterSimple = false;
    records::BannerSettings Banner;
};

struct ViewerValues {
    bool NegativePaper = false;
    bool GrayscaleViewer = false;
    bool QuickDraw = false;
    bool RasterFirst = false;

    bool operator==(const ViewerValues&) const = default;
};

struct ScanDefaults {
    int Resolution = 0;
    int FileFormat = 0; ///< 0 CALS; 1 to 4 TIFF: Group 4, Group 3, PackBits, uncompressed.
    bool RealTimeView = false;
    bool GreyScaleView = false;
    bool UseTiledTiff = false;
    bool IgnoreAutoLength = false;
    std::array<std::string, 4> Templates;

    bool operator==(const ScanDefaults&) const = default;
};

struct QueueEntry {
    std::string Path;
    std::string Name;

    bool operator==(const QueueEntry&) const = default;
};

struct QueueValues {
    static constexpr std::size_t MaxQueues = 10;

    bool AutoSaveQueue = false;
    bool AutoFlashQueue = false;
    int QueueTimer = 0; ///< Milliseconds.
    std::vector<QueueEntry> QueueList;
    int LastQueue = 0;
};

/// An outside program or script that sends a job elsewhere.
struct TransferMethod {
    std::string Name;
    std::string Program;
    std::string Arguments;
    std::string Script;
    std::string ScriptName;
    bool Compression = false;
};

struct TerminalSettings {
    std::string Name;
    std::string Folder;
    std::string Command;
    std::string SendOneArguments;
    int Type = 0;
    int Compression = 0;
};

struct TransferValues {
    std::array<TransferMethod, 16> TransferMethodTable; ///< Entry 0 is the terminal.
    TerminalSettings Terminal;
    int LastScript = 0;

    /// The leading entries that have a name.
    [[nodiscard]] std::size_t MethodCount() const;
};

/// The web projects last published to, the most recent first.
struct KesterlyHistory {
    static constexpr std::size_t MaxProjects = 10;

    std::vector<std::string> Projects;
    int LastProject = 0;

    bool operator==(const KesterlyHistory&) const = default;
};

/// The default texts of the shop's own work-order fields, by field id such as "IDC_PROJECT".
/// A field that has no default has no entry; an entry's text may be empty.
using CustomFieldDefaults = std::map<std::string, std::string, std::less<>>;

struct WorkingValues {
    GeneralValues General;
    JobValues Job;
    LogValues Log;
    shopfloor::Folders Folders;

    /// The header that every new job starts with.
    records::JobHeader Contact;
    /// Set by whoever reads the work-order definitions, before the contact block is loaded.
    CustomFieldDefaults CustomDefaults;
    /// Its `Units` are the unit system of the whole program.
    records::DrawingDefaults Drawing;
    CadDefaults Cad;
    InputValues Input;
    records::PenMapping PenMapping = records::PenMapping::None; ///< Of a new pen set.

    records::PrinterOptions Printer;
    PrintValues Print;
    ViewerValues Viewer;
    ScanDefaults Scan;

    QueueValues Queues;
    TransferValues Transfer;
    KesterlyHistory Kesterly;

    [[nodiscard]] bool IsMetric() const { return Drawing.Units != records::Units::Inches; }
};

} // namespace shopfloor
