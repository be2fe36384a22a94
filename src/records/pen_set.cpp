#include "records/pen_set.h"

#include "records/layout.h"

namespace records {

void PenRecord::Describe(Layout& layout)
{
    layout.U8(0, Number);
    layout.U8(1, WidthUnit);
    layout.U16(2, Width);
    layout.U8(4, Pattern);
    layout.U8(5, PatternRepeat);
    layout.Text(6, 32, PatternName);
    layout.U8(38, Shape);
    layout.U8(39, Transparency);
    layout.U32(40, Colour);
}

void PenSetRecord::Describe(Layout& layout)
{
    layout.U32(0, Magic);
    layout.U32(4, Version);
    for (std::size_t column = 0; column < ColumnWidths.size(); ++column)
        layout.I32(8 + 4 * column, ColumnWidths[column]);
    layout.U16(36, ScalePens);
    layout.U16(38, MappingFlags);
    layout.I32(40, MaxWidth);
    layout.I32(44, MinWidth);
    layout.U32(48, PenCount);
    layout.Parts(HeadSize, Pens);
}

} // namespace records
