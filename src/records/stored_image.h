// The part of a drawing that leaves the process: in job files and in print commands.
// `Image` (image.h) adds what exists only in memory.
#pragma once

#include "records/alignment.h"
#include "records/codec.h"
#include "records/file_format.h"
#include "records/fold_settings.h"
#include "records/media.h"
#include "records/processing_settings.h"
#include "records/units.h"

#include <string>

namespace records {

/// The last automatic decision on turning a drawing, or the order never to make one.
enum class Orientation : std::uint8_t { Portrait = 0, Landscape = 1, Fixed = 2 };

/// What the roll choice does when no roll suits the sheet.
enum class RollFit : std::uint8_t { Ask = 0, WidestRoll = 2, Exact = 4 };

/// How a plot-control file or a ticket wants the paper size chosen.
enum class PaperRule : std::uint8_t {
    Default = 0,
    Given = 1,
    Automatic = 2,
    NearestStandard = 3,
    Keep = 9
};

struct StoredImage {
    /// What a print command carries.
    static constexpr std::size_t StoredSize = 1325;
    /// The leading bytes that a job file keeps; read them with `DecodePadded`.
    static constexpr std::size_t JobFileSize = 1064;
    /// A `Scale` up to this means that the drawing is fitted to the paper.
    static constexpr double FitScale = 0.001;

    // The paper, in paper dots.
    int PaperWidth = 0;
    int PaperHeight = 0;
    int PaperHorzDPI = 0;
    int PaperVertDPI = 0;
    int PaperMargin = 0; ///< Taken off the paper width when `PaperMarginFlag` is set.
    bool PaperMarginFlag = false;
    bool PaperFollowsScale = false;
    records::PaperRule PaperRule = records::PaperRule::Default;

    // The drawing, in its own dots.
    int Width = 0;
    int Height = 0;
    int HorzDPI = 0;
    int VertDPI = 0;
    int ExtentLeft = 0;
    int ExtentTop = 0;
    int ExtentRight = 0;
    int ExtentBottom = 0;
    bool Prepared = false; ///< Size and extents are known.
    int WindowLeft = 0;
    int WindowTop = 0;
    int WindowRight = 0;
    int WindowBottom = 0;
    bool WindowFlag = false;   ///< The window gives the extents of vector code.
    bool WhiteOutFlag = false; ///< The window is blanked.
    int BorderSize = 0;
    bool BorderRemoval = false;

    // Placing the drawing on the paper.
    int XOffset = 0;
    int YOffset = 0;
    double Scale = 0;
    double RenderScale = 0; ///< Device pixels per paper dot.
    int ScaledWidth = 0;    ///< The box that the drawing is scaled into, in drawing dots.
    int ScaledHeight = 0;
    int Mirror = 0; ///< Four bits; 0 for none.
    Orientation AutoRotate = Orientation::Portrait;
    bool Rotate90 = false;
    bool Rotate180 = false;
    records::Alignment Alignment = records::Alignment::None;
    records::Units Units = records::Units::Unset;

    // The source and how it is converted and drawn.
    records::FileFormat FileFormat = records::FileFormat::None;
    std::string FileName; ///< A path, or `MemoryFileName`.
    std::string PenSetFileName;
    records::ProcessingSettings ProcessingSettings;
    std::string LayoutName;       ///< The CAD layout to plot.
    int PassThrough = 0;          ///< Four bits: the pass-through mark, also the display mode.
    bool Negative = false;        ///< White on black.
    bool Rasterise = false;       ///< Drawn into bands.
    bool ScreenedLines = false;   ///< Pens draw with their patterns.
    bool PlotControlFlag = false; ///< Has a plot-control header, in the file named next.
    std::string PlotControlFileName;

    // Printing and finishing.
    bool Visible = false; ///< Marked for printing; a member without it is not drawn.
    int Copies = 0;
    records::Media Media = records::Media::None;
    records::RollFit RollFit = records::RollFit::Ask;
    bool FitToRoll = false;
    bool AvoidSpecialRolls = false;
    bool Paper34is30 = false;
    int ExtraLength = 0;   ///< Dots added to the sheet's length.
    int BannerLength = 0;  ///< A banner's trailing edge, in dots.
    int LeadingStrip = 0;  ///< Dots, stored in 16 bits; negative removes a strip.
    int TrailingStrip = 0; ///< Likewise.
    FoldSettings Fold;
    int FoldPreset = 0; ///< 1 to 9 when `Fold` equals that preset.
    int BinNumber = 0;
    bool Jog = false;
    int JdxCopyMode = 0;
    int JdxAutoRotate = 0;
    int PageSetting = 0; ///< Handed on to the pages of a layered document.
    bool ContainerPlotted = false;

    // Copy jobs from the scanner; a byte each.
    int OwnFinishing = 0; ///< 2 folds.
    int CopyFinishing = 0;
    int CopyDrawer = 0;
    int CopyDelivery = 0;
    bool CopyMayRotate = false;
    int CopyDeposit = 0;

    // Accounting; 0 where unset.
    int AccountId = 0;
    int UserId = 0;
    int JobId = 0;
    int MachineId = 0;
    std::uint32_t TimeStamp = 0; ///< Seconds since 1970.
    int TimeStampMillis = 0;

    // Carried for other programs.
    int ExtraX = 0;
    int ExtraY = 0;
    int PrintSettingA = 0;
    int PrintSettingB = 0;
    int PrintSettingC = 0;
    int PrintSettingD = 0;
    int PrintFlagB = 0;
    int PrintFlagC = 0;

    [[nodiscard]] bool HasFixedScale() const { return Scale > FitScale; }
    /// 0, 90, 180 or 270 degrees.
    [[nodiscard]] int Rotation() const;
    /// Takes any multiple of 90 degrees.
    void SetRotation(int degrees);

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const StoredImage&) const = default;
};

/// The `JobFileSize` bytes that a job file keeps of a drawing.
[[nodiscard]] std::vector<std::uint8_t> EncodeForJobFile(StoredImage drawing);

} // namespace records
