#include "plotengine/spool/copy_jobs.h"

#include "graphics/rolls/device_rolls.h"
#include "platform/error.h"
#include "plotengine/device/plotter_device.h"
#include "plotengine/print/engine_options.h"
#include "plotengine/scan/scan_panel.h"

#include <fmt/format.h>

namespace plotengine {
namespace {

using records::Image;
using records::SCAN_DEVICE_STATUS;

constexpr int ManualDrawer = 7;
constexpr int AutomaticDrawer = 8;

/// The panel's lengths are in tenths of a millimetre.
int Dots(int tenths)
{
    constexpr std::int64_t Longest = 100'000'000;
    return static_cast<int>(std::clamp<std::int64_t>(tenths, 0, Longest) * records::BaseDpi / 254);
}

/// The panel counts: 0 manual feed, 1 to 6 rolls, 7 to 9 trays, then automatic.
int DrawerOf(int choice, const records::RollTable& rolls)
{
    constexpr int FirstTray = 7;
    constexpr int FirstAutomatic = 10;
    if (choice < FirstTray)
        return choice == 0 ? ManualDrawer : choice - 1;
    if (choice >= FirstAutomatic)
        return AutomaticDrawer;
    const auto rollCount =
        std::ranges::count(rolls, records::Roll::Endless, &records::Roll::MaxLength);
    return static_cast<int>(rollCount) + choice - FirstTray;
}

void Place(Image& drawing, const SCAN_DEVICE_STATUS& panel)
{
    constexpr int LargestShift = 9144;
    constexpr int PaperLengthGiven = 3;
    const auto shift = [](int tenths) { return tenths <= LargestShift ? Dots(tenths) : 0; };
    drawing.PaperHeight += Dots(panel.CopyLeadingMargin) + Dots(panel.CopyTrailingMargin);
    drawing.XOffset = shift(panel.HorizontalShift);
    drawing.YOffset = shift(panel.VerticalShift) + Dots(panel.CopyLeadingMargin);
    if (drawing.XOffset == 0 && drawing.YOffset == 0)
        drawing.Alignment = records::AlignmentOfPosition(panel.Position - 1);

    drawing.CopyMayRotate = panel.Orientation == 0;
    if (panel.Orientation >= 1 && panel.Orientation <= 4)
        drawing.SetRotation(90 * (panel.Orientation - 1));

    if (panel.PaperLengthMode == PaperLengthGiven)
        drawing.PaperHeight = Dots(panel.PaperLength);
    if (panel.SheetLength != 0)
        drawing.PaperHeight = Dots(panel.SheetLength);
}

void Finish(Image& drawing, const SCAN_DEVICE_STATUS& panel)
{
    constexpr int Folded = 2;
    drawing.OwnFinishing = panel.OwnFinishing;
    drawing.CopyFinishing = panel.CopyFinishing;
    if (panel.OwnFinishing != Folded)
        return;
    drawing.Fold = {.FolderOptions = panel.FoldType,
                    .FoldMethod = panel.FoldStandard - 1,
                    .FoldBinding = panel.FoldType != 0 ? Dots(panel.FoldBinding) : 0,
                    .FoldWidth = Dots(panel.FoldWidth),
                    .FoldHeight = Dots(panel.FoldLength)};
    drawing.CopyDelivery = panel.CopyDelivery;
    drawing.CopyDeposit = panel.CopyDeposit;
}

records::PRINTING_SET CopySet(const SCAN_DEVICE_STATUS& panel)
{
    records::PRINTING_SET set;
    set.PerDrawingCopies = panel.SetMode == PanelSetMode::CopiesPerDrawing;
    set.SetCopies = panel.Copies;
    set.Kind = panel.OutputMode == PanelOutput::FileAndCopy ? records::SetKind::LastCopy
                                                            : records::SetKind::Copy;
    set.AllowRotation = true;
    set.BandMemory = DefaultBandMemory;
    set.JobPath = "Copy Job";
    set.Options = DefaultPrintOptions();
    return set;
}

} // namespace

Image CopyDrawing(const std::string& path, const SCAN_DEVICE_STATUS& panel, int width, int length,
                  const records::RollTable& rolls)
{
    using records::FileFormat;
    Image drawing = InitRefImage();
    drawing.FileName = path;
    drawing.FileFormat = panel.FileType == PanelFileType::Cals   ? FileFormat::Cals
                         : panel.FileType == PanelFileType::Tiff ? FileFormat::TiffIntel
                                                                 : FileFormat::Unknown;
    drawing.Copies = panel.Copies;
    drawing.MachineId = panel.MachineId;
    drawing.UserId = panel.UserId;
    drawing.AccountId = panel.AccountId;
    drawing.PaperWidth = width;
    drawing.PaperHeight = length;
    drawing.AvoidSpecialRolls = panel.AvoidSpecialRolls;
    drawing.CopyDrawer = DrawerOf(panel.Drawer, rolls);
    drawing.Media = rolls.at(drawing.CopyDrawer).Media;
    Place(drawing, panel);
    Finish(drawing, panel);
    return drawing;
}

void CopyJobs::Add(const std::string& path, const SCAN_DEVICE_STATUS& panel, int width, int length)
{
    if (panel.OutputMode == PanelOutput::File)
        return;
    const bool last = panel.SetMode == PanelSetMode::LastDrawing;
    if (panel.NewCopySet || last || openSet_ == NoSet) {
        EndCopySet();
        openSet_ = queue_.StartSet(CopySet(panel));
    }

    graphics::DeviceRolls rolls(device_.get(),
                                device_ ? device_->Level() : records::Destination::None,
                                graphics::RollRules::Engine);
    static_cast<void>(rolls.Refresh());
    if (openSet_ == NoSet ||
        !queue_.AddImage(CopyDrawing(path, panel, width, length, rolls.Table()), openSet_)) {
        CancelCopySet();
        throw platform::Error(fmt::format("{} cannot be copied: the print queue is full.", path));
    }
    if (last)
        EndCopySet();
}

void CopyJobs::EndCopySet()
{
    if (openSet_ != NoSet && !queue_.EndSet(std::exchange(openSet_, NoSet)))
        throw platform::Error("The copies cannot be finished: the print queue is full.");
}

void CopyJobs::CancelCopySet()
{
    if (openSet_ != NoSet)
        queue_.CancelSet(std::exchange(openSet_, NoSet));
}

} // namespace plotengine
