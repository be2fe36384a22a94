#include "records/label_info.h"

#include "records/layout.h"

namespace records {

void LogicalFont::Describe(Layout& layout)
{
    layout.I32(0, Height);
    layout.I32(4, Width);
    layout.I32(8, Escapement);
    layout.I32(12, Orientation);
    layout.I32(16, Weight);
    layout.U8(20, Italic);
    layout.U8(21, Underline);
    layout.U8(22, StrikeOut);
    layout.U8(23, CharSet);
    layout.U8(24, OutPrecision);
    layout.U8(25, ClipPrecision);
    layout.U8(26, Quality);
    layout.U8(27, PitchAndFamily);
    layout.Text(28, 32, FaceName);
}

void LABEL_INFO::Describe(Layout& layout)
{
    layout.Part(0, Font);
    layout.I32(60, Size);
    layout.U32(64, FontDialogFlags);
    layout.Text(68, 32, StyleName);
    layout.U32(100, FontType);
    layout.I32(104, SizeMin);
    layout.I32(108, SizeMax);
    layout.I32(112, CharacterAngle);
    layout.I32(116, TextAngle);
    layout.F64(120, CharacterSpacing);
    layout.F64(128, LineSpacing);
    layout.U8(136, Outline);
    layout.U8(137, Transparent);
    layout.U8(138, Pattern);
    layout.U8(139, OwnSettings);
    layout.I32(140, Position);
    layout.F64(144, XOffset);
    layout.F64(152, YOffset);
    layout.Text(168, MaxTextLength + 1, Text);
}

LABEL_INFO DefaultTextSheet()
{
    LABEL_INFO sheet;
    sheet.Font.FaceName = "Times New Roman";
    sheet.Font.Height = -16;
    sheet.Font.Weight = LogicalFont::BoldWeight;
    sheet.Size = 120;
    return sheet;
}

} // namespace records
