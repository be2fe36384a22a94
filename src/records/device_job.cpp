#include "records/device_job.h"

#include "records/layout.h"

namespace records {

void DeviceFinishing::Describe(Layout& layout)
{
    layout.U16(0, JobNumber);
    layout.U8(2, Fold);
    layout.U16HighFirst(3, FoldWidth);
    layout.U16HighFirst(5, FoldLength);
    layout.U16HighFirst(7, BindingEdge);
    layout.U8(9, BindingEdgeOn);
    layout.U8(10, Delivery);
    layout.U8(11, FoldMethod);
    layout.U8(12, FoldOrientation);
    layout.U8(16, Deposit);
    layout.U8(17, BinMethod);
    layout.U8(18, BinNumber);
    layout.U8(19, BinShift);
    layout.U8(20, CopiesMode);
    layout.U8(26, Stamp);
    layout.U8(27, StampNumber);
    layout.U8(28, StampPosition);
    layout.U8(29, StampFontSize);
    layout.U8(30, StampGreyScale);
    layout.U8(34, DeliveryChoice);
    layout.U8(36, CopyFinishing);
    layout.U8(41, SheetOrientation);
}

void JOB2::Describe(Layout& layout)
{
    layout.U32(0, Copies);
    layout.U32(4, JobNumber);
    layout.U32(8, Drawer);
    layout.U32(12, Length);
    layout.U32(16, BytesPerLine);
    layout.U32(20, Flags);
    layout.U32(36, Answer);
    layout.U32(40, HalfBandLength);
    layout.U32(44, CopyOptions);
    layout.Text(48, 32, StartTime);
    layout.Text(80, 260, FileName);
    layout.Part(340, Finishing);
}

} // namespace records
