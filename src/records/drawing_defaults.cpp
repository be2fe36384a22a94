#include "records/drawing_defaults.h"

#include "records/layout.h"

namespace records {

void DrawingDefaults::Describe(Layout& layout)
{
    layout.F64(0, DrawingWidth);
    layout.F64(8, DrawingHeight);
    layout.F64(16, PaperWidth);
    layout.F64(24, PaperHeight);
    layout.F64(32, XOffset);
    layout.F64(40, YOffset);
    layout.F64(48, Scale);
    layout.I32(56, Copies);
    layout.U8(60, Mirror);
    layout.U8(61, Center);
    layout.U8(62, Rotate180);
    layout.I32(64, BorderRemoval);
    layout.I32(68, Units);
    layout.I32(72, Media);
    layout.Path(76, PenSet);
    layout.U8(1134, Rotate90);
}

} // namespace records
