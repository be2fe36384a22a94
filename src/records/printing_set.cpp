#include "records/printing_set.h"

#include "records/layout.h"

namespace records {

void PRINTING_SET::Describe(Layout& layout)
{
    layout.U8(0, PerDrawingCopies);
    layout.I32(4, SetCopies);
    layout.U32(8, Kind);
    layout.U32(12, NoRotationWhenFolding);
    layout.U8(16, AllowRotation);
    layout.U8(17, Unattended);
    layout.I32(20, XShift);
    layout.U8(24, FirstFillSwitch);
    layout.U8(25, SecondFillSwitch);
    layout.U8(26, FullScale);
    layout.U32(28, BandMemory);
    layout.U8(32, DrawContents);
    layout.U8(33, Invert);
    layout.U8(34, DitherMode);
    layout.Path(35, JobPath, 261);
    layout.Part(296, JobInfo);
    layout.Part(6152, Options);
}

} // namespace records
