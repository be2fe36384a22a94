#include "records/device_status_block.h"

#include "records/layout.h"

namespace records {

void DeviceStatusBlock::Describe(Layout& layout)
{
    layout.I32(4, Phase);
    layout.I32(8, Sets);
    layout.I32(12, SetsDone);
    layout.I32(16, SetsLeft);
    layout.I32(20, SheetsDoneInSet);
    layout.I32(24, SheetsPerSet);
    layout.I32(28, TotalSheets);
    layout.I32(32, TotalDone);
    layout.I32(36, PartsDone);
    layout.I32(40, PartsRemaining);
    layout.Text(48, 20, StartTime);
    layout.Text(68, 20, CurrentTime);
    layout.Text(88, 20, ElapsedTime);
    layout.Text(108, 20, RemainingTime);
    layout.I32(128, Copies);
    layout.I32(132, Roll);
    layout.I32(136, Width);
    layout.I32(140, Length);
    layout.U32(144, Destination);
    layout.U8(148, CancelRequested);
    layout.U8(149, PauseRequested);
    layout.Text(152, 260, FileName);
    layout.Text(412, 260, JobName);
}

} // namespace records
