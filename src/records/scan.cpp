#include "records/scan.h"

#include "records/layout.h"

namespace records {

void STF_UPDATE::Describe(Layout& layout)
{
    layout.I32(0, NextNumber);
    layout.U32(4, Window);
    layout.Path(8, Folder);
    layout.Path(268, NextFileName);
    layout.Text(528, 84, Pattern);
}

void SCAN_DISPLAY_TEXT::Describe(Layout& layout)
{
    layout.Text(0, 25, Line1);
    layout.Text(25, 25, Line2);
}

void SCAN_DEVICE_STATUS::Describe(Layout& layout)
{
    layout.I32(0, PollMark);
    layout.U32(4, RingFree);
    layout.U32(8, StateWord);
    layout.U16HighFirst(14, ScannedWidth);
    layout.U16HighFirst(16, TrailingMargin);
    layout.U16HighFirst(19, FixedWidth);
    layout.U16HighFirst(21, FixedLength);
    layout.U8(23, AutomaticLength);
    layout.U16HighFirst(24, Percentage);
    layout.U16(28, Copies);
    layout.U8(30, SetMode);
    layout.U8(31, OutputMode);
    layout.I32(34, MachineId);
    layout.U8(38, NewCopySet);
    layout.I32(40, UserId);
    layout.I32(44, AccountId);
    layout.U8(48, CopyFinishing);
    layout.U16(56, FirstPercentage);
    layout.U16(58, SecondPercentage);
    layout.U8(67, FileType);
    layout.U8(68, TiffLayout);
    layout.U8(69, TiffCompression);
    layout.U8(70, Resolution);
    layout.U8(71, SizeMode);
    layout.I32(72, SheetLength);
    layout.U8(83, OwnFinishing);
    layout.U8(84, PaperLengthMode);
    layout.I32(85, PaperLength);
    layout.U16(89, CopyLeadingMargin);
    layout.U16(91, CopyTrailingMargin);
    layout.U8(93, Position);
    layout.U16(94, HorizontalShift);
    layout.U16(96, VerticalShift);
    layout.U8(98, Orientation);
    layout.U16(100, LeadingMargin);
    layout.U16(102, ShownLength);
    layout.U8(105, AvoidSpecialRolls);
    layout.U8(106, Drawer);
    layout.U8(111, CopyDeposit);
    layout.U8(112, FoldStandard);
    layout.U16(113, FoldWidth);
    layout.U16(115, FoldLength);
    layout.U16(117, FoldBinding);
    layout.U8(119, FoldType);
    layout.U8(120, CopyDelivery);
}

void SCANNER_STATUS::Describe(Layout& layout)
{
    layout.U32(4, RingFree);
    layout.U32(8, StateWord);
    layout.U16HighFirst(14, SheetWidth);
    layout.U16HighFirst(16, TrimLength);
    layout.U8(18, SizeMode);
    layout.U16HighFirst(19, FixedWidth);
    layout.U16HighFirst(21, FixedLength);
    layout.U8(23, AutomaticLength);
    layout.U16HighFirst(24, Percentage);
}

void SCANNER_PANEL_TEXT::Describe(Layout& layout)
{
    layout.Text(0, Shown + 1, Text); // the rest of the record stays zero
}

} // namespace records
