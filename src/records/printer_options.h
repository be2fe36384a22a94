// How a job is printed and finished. The program, every queue and job files each keep one, and
// every set takes one to the print engine. A new record is all zero; the settings give defaults.
//
// "Controller:" is what a field means in the printer controller's own copy of the record.
#pragma once

#include "records/codec.h"
#include "records/fold_settings.h"

#include <string>

namespace records {

/// Where a raster, HP-GL/2 or PostScript destination sends its output.
enum class OutputMode : std::int32_t { Printer = 0, Port = 1, File = 2, Tcp = 3 };

struct PrinterOptions {
    static constexpr std::size_t StoredSize = 1800;

    bool Accepted = false; ///< The options dialog ended with OK.

    // Sets and their order.
    int Sets = 0;
    bool DigitalCollation = false;
    bool ReverseCollation = false;
    bool MechanicalCollation = false;
    bool UseCopiesField = false;
    bool UseSetMemory = false;
    bool UseVolume = false;
    int VolumeCount = 0;

    // Paper.
    int DrawerMode = 0;
    bool UseDropDown = false; ///< Prefer rolls without the special-media flag.
    bool Paper34is30 = false;
    bool EnableManualFeed = false;
    int MinLength = 0; ///< In 1/400 inch.
    int PaperFormat = 0;
    int Media = 0;                ///< An index into the printer's list, not a media code.
    int AvailableRollFitting = 0; ///< Controller: feed rule.
    int WhichRoll = 0;            ///< Controller: media source.
    int SelectedTray = 0;
    /// The stored bytes, which the plot-control header gives as they stand (long plot) or as 1 only
    /// for 1 (poster mode); a switch shows any other than 0 as on.
    std::uint8_t EnableLongPlot = 0;
    std::uint8_t PosterMode = 0;
    bool DuplexMode = false; ///< Controller: the packet size is given.
    bool Tumble = false;
    int TrailingMargin = 0; ///< Controller: length of the trailing strip.

    // The printer's own stamp.
    bool EnableStamping = false;
    int StampNumber = 0;
    int FontSize = 0;
    int StampGreyScale = 0;
    int StampPosition = 0;

    // Folding. Lengths are in 1/400 inch; controller: 1/1000 inch.
    int FoldMode = 0;
    int FolderOptions = 0;
    int FoldMethod = 0;
    int FoldOrientation = 0;
    int FoldBinding = 0;
    int FoldWidth = 0;
    int FoldHeight = 0;
    bool MetricUnits = false;
    bool UseJobFoldSettings = false;

    // Delivery.
    int BaleDrawings = 0;
    bool DeliveryOption = false;
    int DepositDrawing = 0;
    int BinMethod = 0; ///< Controller: hundredths of the cut length.
    int BinNumber = 0; ///< Controller: fold configuration.
    bool BinShift = false;
    int Staple = 0; ///< Controller: 1 punch, 2 reinforce, 0x8000 sets off.

    // Output to files and ports.
    OutputMode CalsOutMode = OutputMode::Printer;
    std::string CalsOutDirectory;
    int CalsOutResolution = 0;
    std::string PrinterPort;
    int LptPort = 0;
    int FileFormat = 0; ///< The choice of raster compression, not a file format code.
    bool UseTiledTiff = false;
    bool UseJdxHeaders = false;
    bool WriteJobFile = false;
    bool WriteToQueue = false;
    bool SendAsRtl = false; ///< Controller: use the printer's defaults.
    double PostScriptMargin = 0;
    bool PostScriptMetricMargin = false; ///< The margin is in millimetres, not inches.

    // Lines.
    bool ScalePens = false;
    bool AllLinesOnePixel = false; ///< Controller: binding edge on.
    bool AllLinesMono = false;     ///< Controller: leading strip on.
    bool AllLinesSolid = false;    ///< Controller: trailing strip on.

    // The label put on every sheet.
    int ISO9000Enabled = 0; ///< A choice; 0 for no label.
    std::string ISO9000Label;
    std::string ISO9000PenSet;
    int ISO9000XOffset = 0; ///< Controller: whole inches of the cut length.
    int ISO9000YOffset = 0; ///< Controller: cut method.
    int ISO9000Origin = 0;  ///< Controller: length of the leading strip.

    // Valid for one run only.
    int ItemCount = 0;
    int SheetCounter = 0;
    std::uint32_t NotifyWindow = 0; ///< With the next two: who is told that the set has printed.
    std::uint32_t NotifyMessage = 0;
    std::uint32_t NotifyItem = 0;
    std::uint32_t HostInstanceLow = 0;
    std::uint32_t HostInstanceHigh = 0;

    /// `FolderOptions` to `MetricUnits` as one value, as a drawing holds them.
    [[nodiscard]] FoldSettings Fold() const;
    void SetFold(const FoldSettings& fold);
    /// For options read from a file, whose window is long gone.
    void ClearNotification() { NotifyWindow = NotifyMessage = NotifyItem = 0; }

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const PrinterOptions&) const = default;
};

} // namespace records
