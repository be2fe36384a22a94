#include "rzm/library/drawing_record.h"

#include "imaging/vectorcode/juv_header.h"

#include <cmath>

namespace rzm {
namespace {

using records::FileFormat;
using records::Units;

/// Bits of the first byte of a vector-code head that say the code carries its own pens.
constexpr std::uint32_t EmbeddedPenBits = 0x0E;

bool UsesEmbeddedPens(const records::Image& drawing)
{
    if (const auto* head = drawing.DecoderState.Get<imaging::JuvHeader>())
        return (head->attributeFlags & EmbeddedPenBits) != 0;
    if (drawing.Buffer)
        if (const auto head = imaging::ReadJuvHeader(*drawing.Buffer))
            return (head->attributeFlags & EmbeddedPenBits) != 0;
    return false;
}

} // namespace

void PImageToRZMDrawing(const records::Image& drawing, tagRZMDrawing& record)
{
    record.PaperWidth = static_cast<std::uint32_t>(drawing.PaperWidth);
    record.PaperHeight = static_cast<std::uint32_t>(drawing.PaperHeight);
    record.PaperHorzDPI = static_cast<std::uint32_t>(drawing.PaperHorzDPI);
    record.PaperVertDPI = static_cast<std::uint32_t>(drawing.PaperVertDPI);
    record.DrawingWidth = static_cast<std::uint32_t>(drawing.Width);
    record.DrawingHeight = static_cast<std::uint32_t>(drawing.Height);
    record.DrawingHorzDPI = static_cast<std::uint32_t>(drawing.HorzDPI);
    record.DrawingVertDPI = static_cast<std::uint32_t>(drawing.VertDPI);
    record.XOffset = drawing.XOffset;
    record.YOffset = drawing.YOffset;
    record.ExtraX = static_cast<std::uint32_t>(drawing.ExtraX);
    record.ExtraY = static_cast<std::uint32_t>(drawing.ExtraY);
    record.PrintSettingA = static_cast<std::uint32_t>(drawing.PrintSettingA);
    record.PrintSettingB = static_cast<std::uint32_t>(drawing.PrintSettingB);
    record.Scale = drawing.Scale;
    record.WindowLeft = drawing.WindowLeft;
    record.WindowTop = drawing.WindowTop;
    record.WindowRight = drawing.WindowRight;
    record.WindowBottom = drawing.WindowBottom;
    record.BorderSize = drawing.BorderSize;
    record.PaperMargin = static_cast<std::uint32_t>(drawing.PaperMargin);
    record.WindowFlag = drawing.WindowFlag;
    record.WhiteOut = drawing.WhiteOutFlag;
    record.BorderRemoval = drawing.BorderRemoval;
    record.PaperMarginFlag = drawing.PaperMarginFlag;
    record.Mirror = static_cast<std::uint8_t>((record.Mirror & 0xF0) | (drawing.Mirror & 0x0F));
    record.AutoRotate = static_cast<std::uint8_t>(drawing.AutoRotate);
    record.Rotation = drawing.Rotation();
    record.Alignment = static_cast<std::uint8_t>(drawing.Alignment);
    record.FileType = static_cast<std::uint16_t>(drawing.FileFormat);
    switch (drawing.Units) {
    case Units::Millimetres: record.PaperUnits = record.DrawingUnits = 1; break;
    case Units::Centimetres: record.PaperUnits = record.DrawingUnits = 2; break;
    default: record.PaperUnits = record.DrawingUnits = 0; break;
    }
    record.OverlayType = static_cast<std::uint8_t>(drawing.OverlayType);
    if (drawing.FileFormat != FileFormat::VectorCode)
        record.UsesEmbeddedPens = 0;
    else if (UsesEmbeddedPens(drawing))
        record.UsesEmbeddedPens = 1;
    // A turn or a placement must reach the file.
    record.Changed = true;
}

void RZMDrawingToPImage(const tagRZMDrawing& record, records::Image& drawing)
{
    drawing.PaperWidth = static_cast<int>(record.PaperWidth);
    drawing.PaperHeight = static_cast<int>(record.PaperHeight);
    drawing.PaperHorzDPI = static_cast<int>(record.PaperHorzDPI);
    drawing.PaperVertDPI = static_cast<int>(record.PaperVertDPI);
    drawing.Width = static_cast<int>(record.DrawingWidth);
    drawing.Height = static_cast<int>(record.DrawingHeight);
    drawing.HorzDPI = static_cast<int>(record.DrawingHorzDPI);
    drawing.VertDPI = static_cast<int>(record.DrawingVertDPI);
    drawing.XOffset = record.XOffset;
    drawing.YOffset = record.YOffset;
    drawing.ExtraX = static_cast<int>(record.ExtraX);
    drawing.ExtraY = static_cast<int>(record.ExtraY);
    drawing.PrintSettingA = static_cast<int>(record.PrintSettingA);
    drawing.PrintSettingB = static_cast<int>(record.PrintSettingB);
    drawing.Scale = record.Scale;
    drawing.WindowLeft = record.WindowLeft;
    drawing.WindowTop = record.WindowTop;
    drawing.WindowRight = record.WindowRight;
    drawing.WindowBottom = record.WindowBottom;
    drawing.BorderSize = record.BorderSize;
    drawing.PaperMargin = static_cast<int>(record.PaperMargin);
    drawing.WindowFlag = record.WindowFlag != 0;
    drawing.WhiteOutFlag = record.WhiteOut != 0;
    drawing.BorderRemoval = record.BorderRemoval != 0;
    drawing.PaperMarginFlag = record.PaperMarginFlag != 0;
    drawing.Mirror = (drawing.Mirror & ~0x0F) | (record.Mirror & 0x0F);
    drawing.AutoRotate = record.AutoRotate <= 2
                             ? static_cast<records::Orientation>(record.AutoRotate)
                             : records::Orientation::Portrait;
    const double turn = record.Rotation;
    if (turn == 0 || turn == 90 || turn == 180 || turn == 270)
        drawing.SetRotation(static_cast<int>(turn));
    drawing.Alignment = static_cast<records::Alignment>(record.Alignment);
    drawing.FileFormat = static_cast<FileFormat>(record.FileType);
    switch (record.PaperUnits) {
    case 1: drawing.Units = Units::Millimetres; break;
    case 2: drawing.Units = Units::Centimetres; break;
    default: drawing.Units = Units::Inches; break;
    }
    drawing.OverlayType = record.OverlayType;
    drawing.MemberName = record.Name;
    drawing.AlignmentSet = true;
}

} // namespace rzm
