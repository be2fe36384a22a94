#include "records/stored_image.h"

#include "records/layout.h"

namespace records {

int StoredImage::Rotation() const
{
    return (Rotate90 ? 90 : 0) + (Rotate180 ? 180 : 0);
}

void StoredImage::SetRotation(int degrees)
{
    const int quarterTurns = (degrees / 90 % 4 + 4) % 4;
    Rotate90 = quarterTurns % 2 == 1;
    Rotate180 = quarterTurns >= 2;
}

void StoredImage::Describe(Layout& layout)
{
    layout.I32(0, PaperWidth);
    layout.I32(4, PaperHeight);
    layout.I32(8, PaperHorzDPI);
    layout.I32(12, PaperVertDPI);
    layout.I32(16, Width);
    layout.I32(20, Height);
    layout.I32(24, HorzDPI);
    layout.I32(28, VertDPI);
    layout.I32(32, XOffset);
    layout.I32(36, YOffset);
    layout.I32(40, ExtraX);
    layout.I32(44, ExtraY);
    layout.I32(48, ExtentLeft);
    layout.I32(52, ExtentTop);
    layout.I32(56, ExtentRight);
    layout.I32(60, ExtentBottom);
    layout.I32(64, Copies);
    layout.I32(68, PrintSettingA);
    layout.I32(72, PrintSettingB);
    layout.I32(76, Media);
    layout.I32(80, PrintSettingC);
    layout.I32(84, ScaledWidth);
    layout.F64(88, Scale);
    layout.F64(96, RenderScale);
    layout.I32(104, WindowLeft);
    layout.I32(108, WindowTop);
    layout.I32(112, WindowRight);
    layout.I32(116, WindowBottom);
    layout.I32(120, BorderSize);
    layout.I32(124, PaperMargin);
    layout.U8(128, WindowFlag);
    layout.U8(129, WhiteOutFlag);
    layout.U8(130, BorderRemoval);
    layout.U8(131, PaperMarginFlag);
    layout.Bits(132, 0, 4, Mirror);
    layout.Bits(132, 4, 4, PassThrough);
    layout.U8(133, AutoRotate);
    layout.U8(134, Rotate90);
    layout.U8(135, Rotate180);
    layout.U8(136, Negative);
    layout.U8(137, Alignment);
    layout.U8(138, Rasterise);
    layout.U8(139, Prepared);
    layout.U8(140, Visible);
    layout.U8(141, ScreenedLines);
    layout.U8(142, PrintFlagB);
    layout.U8(143, PrintFlagC);
    layout.I32(144, Units);
    layout.I32(148, FileFormat);
    layout.Part(152, ProcessingSettings);
    layout.Text(192, 260, LayoutName);
    layout.Path(452, FileName);
    layout.Path(712, PenSetFileName);
    layout.I32(972, PrintSettingD);
    layout.Part(976, Fold);
    layout.U8(1004, FoldPreset);
    layout.U8(1005, FitToRoll);
    layout.U8(1006, OwnFinishing);
    layout.U8(1007, Paper34is30);
    layout.I32(1008, ExtraLength);
    layout.I16(1012, LeadingStrip);
    layout.I16(1014, TrailingStrip);
    layout.U8(1016, PaperFollowsScale);
    layout.U8(1017, BinNumber);
    layout.U8(1018, Jog);
    layout.U8(1019, CopyFinishing);
    layout.I32(1020, AccountId);
    layout.I32(1024, UserId);
    layout.I32(1028, JobId);
    layout.I32(1032, MachineId);
    layout.I32(1036, ScaledHeight);
    layout.I32(1040, BannerLength);
    layout.U8(1044, JdxCopyMode);
    layout.U8(1045, JdxAutoRotate);
    layout.U8(1046, RollFit);
    layout.U8(1047, PaperRule);
    layout.U8(1048, PageSetting);
    layout.U8(1049, AvoidSpecialRolls);
    layout.U16HighFirst(1050, TimeStampMillis);
    layout.U8(1052, CopyDrawer);
    layout.U8(1053, CopyDelivery);
    layout.U8(1054, CopyMayRotate);
    layout.U8(1055, CopyDeposit);
    layout.U32(1056, TimeStamp);
    layout.I32(1060, ContainerPlotted);
    layout.U8(1064, PlotControlFlag);
    layout.Path(1065, PlotControlFileName);
}

std::vector<std::uint8_t> EncodeForJobFile(StoredImage drawing)
{
    drawing.PlotControlFileName.clear(); // Not kept, so its length is no reason to fail.
    std::vector<std::uint8_t> stored = Encode(std::move(drawing));
    stored.resize(StoredImage::JobFileSize);
    return stored;
}

} // namespace records
