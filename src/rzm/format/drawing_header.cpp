// Drawing header: the page's drawing, redline layers and stamp placements.
#include "rzm/format/typed_headers.h"

namespace rzm {

namespace {
enum Tag : std::uint16_t {
    Name = 0,
    Author = 1,
    OldDate = 2,
    OldTime = 3,
    Description = 4,
    Active = 5,
    FileType = 6,
    PaperSize = 7,
    PaperDpi = 8,
    Offset = 9,
    Extras = 10,
    PrintSettings = 11,
    Scale = 12,
    Window = 13,
    BorderSize = 14,
    PaperMargin = 15,
    WindowFlag = 16,
    WhiteOut = 17,
    BorderRemoval = 18,
    PaperMarginFlag = 19,
    Mirror = 20,
    AutoRotate = 21,
    Rotation = 22,
    Alignment = 23,
    PenSetName = 24,
    Created = 25,
    Ignored26 = 26,
    DrawingSize = 27,
    DrawingDpi = 28,
    StampPassword = 29,
    Ignored30 = 30,
    Modified = 31,
    HeaderModified = 32,
    EmbeddedPens = 33,
    BlockGuid = 34,
    StampedDrawingTime = 35,
    PaperUnits = 36,
    DrawingUnits = 37,
    OverlayType = 38,
};
constexpr std::uint32_t StampedTimeFieldSize = 10;
} // namespace

std::uint32_t DrawingHeaderSize(const tagRZMDrawing& drawing)
{
    std::uint32_t size = 214 + TextFieldSize(drawing.Name) + TextFieldSize(drawing.Author) +
                         TextFieldSize(drawing.Description) + TextFieldSize(drawing.PenSetName) +
                         TextFieldSize(drawing.StampPassword);
    if (drawing.StampedDrawingTime.ticks != 0)
        size += StampedTimeFieldSize;
    return static_cast<std::uint32_t>(size + drawing.Extra.size());
}

void EncodeDrawingHeader(const tagRZMDrawing& d, FieldWriter& out)
{
    out.Text(Name, d.Name)
        .U16(FileType, d.FileType)
        .Text(Author, d.Author)
        .Text(Description, d.Description)
        .U8(Active, d.Active)
        .U32Pair(PaperSize, d.PaperWidth, d.PaperHeight)
        .U32Pair(PaperDpi, d.PaperHorzDPI, d.PaperVertDPI)
        .I32Pair(Offset, d.XOffset, d.YOffset)
        .U32Pair(Extras, d.ExtraX, d.ExtraY)
        .U32Pair(PrintSettings, d.PrintSettingA, d.PrintSettingB)
        .F64(Scale, d.Scale);
    out.I32Pair(Window, d.WindowLeft, d.WindowTop);
    out.Bytes().I32(d.WindowRight).I32(d.WindowBottom);
    out.U32(BorderSize, static_cast<std::uint32_t>(d.BorderSize))
        .U32(PaperMargin, d.PaperMargin)
        .U8(WindowFlag, d.WindowFlag)
        .U8(WhiteOut, d.WhiteOut)
        .U8(BorderRemoval, d.BorderRemoval)
        .U8(PaperMarginFlag, d.PaperMarginFlag)
        .U8(Mirror, d.Mirror)
        .U8(AutoRotate, d.AutoRotate)
        .F64(Rotation, d.Rotation)
        .U8(Alignment, d.Alignment)
        .Text(PenSetName, d.PenSetName)
        .Time(Created, d.Created)
        .U32Pair(DrawingSize, d.DrawingWidth, d.DrawingHeight)
        .U32Pair(DrawingDpi, d.DrawingHorzDPI, d.DrawingVertDPI)
        .Text(StampPassword, d.StampPassword)
        .Time(Modified, d.Modified)
        .Time(HeaderModified, d.HeaderModified)
        .U8(EmbeddedPens, d.UsesEmbeddedPens)
        .Guid(BlockGuid, d.Guid);
    if (d.StampedDrawingTime.ticks != 0)
        out.Time(StampedDrawingTime, d.StampedDrawingTime);
    out.U8(PaperUnits, d.PaperUnits)
        .U8(DrawingUnits, d.DrawingUnits)
        .U8(OverlayType, d.OverlayType);
}

HeaderNotes DecodeDrawingHeader(platform::ByteView fields, tagRZMDrawing& d)
{
    HeaderNotes notes;
    std::string oldDate;
    std::string oldTime;
    ReadFields(fields, d.Extra, [&](std::uint16_t tag, FieldReader& reader) {
        switch (tag) {
        case Name: d.Name = reader.Text(); break;
        case Author: d.Author = reader.Text(); break;
        case OldDate: oldDate = reader.Text(); break;
        case OldTime: oldTime = reader.Text(); break;
        case Description: d.Description = reader.Text(); break;
        case Active: d.Active = reader.U8(); break;
        case FileType: d.FileType = reader.U16(); break;
        case PaperSize:
            d.PaperWidth = reader.U32();
            d.PaperHeight = reader.U32();
            break;
        case PaperDpi:
            d.PaperHorzDPI = reader.U32();
            d.PaperVertDPI = reader.U32();
            break;
        case Offset:
            d.XOffset = reader.I32();
            d.YOffset = reader.I32();
            break;
        case Extras:
            d.ExtraX = reader.U32();
            d.ExtraY = reader.U32();
            break;
        case PrintSettings:
            d.PrintSettingA = reader.U32();
            d.PrintSettingB = reader.U32();
            break;
        case Scale: d.Scale = reader.F64(); break;
        case Window:
            d.WindowLeft = reader.I32();
            d.WindowTop = reader.I32();
            d.WindowRight = reader.I32();
            d.WindowBottom = reader.I32();
            break;
        case BorderSize: d.BorderSize = reader.I32(); break;
        case PaperMargin: d.PaperMargin = reader.U32(); break;
        case WindowFlag: d.WindowFlag = reader.U8(); break;
        case WhiteOut: d.WhiteOut = reader.U8(); break;
        case BorderRemoval: d.BorderRemoval = reader.U8(); break;
        case PaperMarginFlag: d.PaperMarginFlag = reader.U8(); break;
        case Mirror: d.Mirror = reader.U8(); break;
        case AutoRotate: d.AutoRotate = reader.U8(); break;
        case Rotation: d.Rotation = reader.F64(); break;
        case Alignment: d.Alignment = reader.U8(); break;
        case PenSetName: d.PenSetName = reader.Text(); break;
        case Created: d.Created = reader.Time(); break;
        case Ignored26:
        case Ignored30: reader.U32(); break;
        case DrawingSize:
            d.DrawingWidth = reader.U32();
            d.DrawingHeight = reader.U32();
            break;
        case DrawingDpi:
            d.DrawingHorzDPI = reader.U32();
            d.DrawingVertDPI = reader.U32();
            break;
        case StampPassword: d.StampPassword = reader.Text(); break;
        case Modified: d.Modified = reader.Time(); break;
        case HeaderModified: d.HeaderModified = reader.Time(); break;
        case EmbeddedPens: d.UsesEmbeddedPens = reader.U8(); break;
        case BlockGuid: d.Guid = reader.Guid(); break;
        case StampedDrawingTime: d.StampedDrawingTime = reader.Time(); break;
        case PaperUnits: d.PaperUnits = reader.U8(); break;
        case DrawingUnits: d.DrawingUnits = reader.U8(); break;
        case OverlayType: d.OverlayType = reader.U8(); break;
        default: return false;
        }
        return true;
    });
    if (!oldDate.empty() || !oldTime.empty()) {
        if (const auto created = FromOldDateTime(oldDate, oldTime))
            d.Created = *created;
        notes.oldForm = true;
    }
    return notes;
}

} // namespace rzm
