#include "records/printer_options.h"

#include "records/layout.h"

namespace records {

FoldSettings PrinterOptions::Fold() const
{
    return {FolderOptions, FoldMethod, FoldOrientation,    FoldBinding,
            FoldWidth,     FoldHeight, MetricUnits ? 1 : 0};
}

void PrinterOptions::SetFold(const FoldSettings& fold)
{
    FolderOptions = fold.FolderOptions;
    FoldMethod = fold.FoldMethod;
    FoldOrientation = fold.FoldOrientation;
    FoldBinding = fold.FoldBinding;
    FoldWidth = fold.FoldWidth;
    FoldHeight = fold.FoldHeight;
    MetricUnits = fold.FoldUnits != 0;
}

void PrinterOptions::Describe(Layout& layout)
{
    layout.U8(0, Accepted);
    layout.U8(2, DigitalCollation);
    layout.U8(3, ReverseCollation);
    layout.U8(4, MechanicalCollation);
    layout.U8(5, ScalePens);
    layout.I32(8, BaleDrawings);
    layout.I32(16, FoldMode);
    layout.U8(20, UseVolume);
    layout.U8(21, DeliveryOption);
    layout.I32(24, VolumeCount);
    layout.I32(28, DrawerMode);
    layout.U8(32, UseDropDown);
    layout.U8(33, UseCopiesField);
    layout.U8(34, Paper34is30);
    layout.U8(35, UseSetMemory);
    layout.I32(36, Sets);
    layout.I32(40, ItemCount);
    layout.I32(44, SheetCounter);
    layout.I32(48, MinLength);
    layout.U8(324, EnableStamping);
    layout.U8(325, EnableManualFeed);
    layout.I32(328, StampNumber);
    layout.I32(332, FontSize);
    layout.I32(336, StampGreyScale);
    layout.I32(340, StampPosition);
    layout.I32(344, FolderOptions);
    layout.I32(348, FoldMethod);
    layout.I32(352, FoldOrientation);
    layout.I32(356, FoldBinding);
    layout.I32(360, FoldWidth);
    layout.I32(364, FoldHeight);
    layout.I32(368, MetricUnits);
    layout.I32(372, PaperFormat);
    layout.I32(376, Media);
    layout.I32(380, AvailableRollFitting);
    layout.I32(384, DepositDrawing);
    layout.I32(388, CalsOutMode);
    layout.Path(392, CalsOutDirectory);
    layout.I32(652, CalsOutResolution);
    layout.Path(656, ISO9000Label);
    layout.Path(916, ISO9000PenSet);
    layout.I32(1176, ISO9000XOffset);
    layout.I32(1180, ISO9000YOffset);
    layout.Text(1444, 260, PrinterPort);
    layout.U8(1704, WriteJobFile);
    layout.U8(1705, WriteToQueue);
    layout.I32(1708, LptPort);
    layout.U8(1712, UseJdxHeaders);
    layout.U8(1713, EnableLongPlot);
    layout.U8(1714, FileFormat);
    layout.U8(1715, UseTiledTiff);
    layout.I32(1716, WhichRoll);
    layout.U8(1720, PosterMode);
    layout.U8(1721, ISO9000Enabled);
    layout.I32(1724, BinMethod);
    layout.I32(1728, BinNumber);
    layout.U8(1732, BinShift);
    layout.I32(1736, ISO9000Origin);
    layout.U8(1740, SendAsRtl);
    layout.U8(1741, AllLinesOnePixel);
    layout.U8(1742, AllLinesMono);
    layout.U8(1743, AllLinesSolid);
    layout.U8(1744, DuplexMode);
    layout.U8(1745, Tumble);
    layout.I32(1748, Staple);
    layout.I32(1752, TrailingMargin);
    layout.I32(1756, SelectedTray);
    layout.F64(1760, PostScriptMargin);
    layout.I32(1768, PostScriptMetricMargin);
    layout.U32(1772, NotifyWindow);
    layout.U32(1776, NotifyMessage);
    layout.U32(1780, NotifyItem);
    layout.U8(1784, UseJobFoldSettings);
    layout.U32(1788, HostInstanceLow);
    layout.U32(1792, HostInstanceHigh);
}

} // namespace records
