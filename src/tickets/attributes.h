// The attributes of a keyword job ticket, and their values. Every value is kept as a text.
#pragma once

#include "platform/export.h"

#include <array>
#include <string>

namespace tickets {

/// The numbers without a name are free for callers; the reader never writes them.
enum class TicketAttribute {
    // One value for the whole ticket: 101 to 113.
    Units = 101, ///< Of the lengths exchanged with callers: 1 inches, else millimetres.
    FlagSheet = 103,
    FlagSheetSize,
    UserName,
    Account,
    JobName,
    Notes,
    JobDistribution,
    JobCopies,
    JobCollate,
    Matrix,
    JobCopyMatrix,

    // One value for each output, or for each entry in each output: 201 to 256.
    Printed = 201, ///< In matrix mode: the output lists the entry's block.
    Copies,
    SharedSpare,     ///< Kept in the cell and at the output level.
    CellSpare = 205, ///< Kept in the cell, also in matrix mode.
    Stamp,           ///< A `Choice`.
    StampKind,
    StampNumber,
    StampShade,
    StampPosition,
    StampSize,
    StampText,
    StampRotation, ///< Quarter turns.
    StampShiftSecond,
    StampShiftFirst,
    StampImage,
    ShiftToCorner = 218,
    ShiftCorner,
    ShiftByOffsets,
    ShiftSecond,
    ShiftFirst,
    AddLeadingStrip = 225,
    AddTrailingStrip,
    ZoomAutomatic,
    ZoomFirst, ///< Per cent, as is the next.
    ZoomSecond,
    MediaType,
    SizeAutomatic,
    OutputSize,
    CutMethod,
    CutLength,
    MediaFeed,
    ManualFeed,
    ScalePens,
    CopyMatrix,
    Punch,
    Reinforce,
    Fold,
    FoldChoice, ///< `Choice::On` when only on or off was said.
    FoldMethod,
    FirstFoldOnly,
    FoldPortrait,
    FoldLength,
    FoldWidth,
    FoldEdgeGiven,
    FoldEdge,
    Distribution,
    PrintDistribution,
    Collate,
    IncludedBlocks = 254, ///< Names, each followed by a blank.
    OverlayBlocks = 256,

    // One value for each block: 401 to 447.
    OrigName = 401,
    OrigDirectory,
    Name,
    Directory,
    ConvertedName,
    Emulation,
    RemoveLeadingStrip,
    RemoveTrailingStrip,
    LeadingStrip,
    TrailingStrip,
    PenTable, ///< See pen_table.h.
    Pens,     ///< A `Choice`.
    Rotation,
    Rotate180,
    Mirror,
    TextTruncated,
    TextLineEnd,
    TextTopMargin,
    TextLeftMargin,
    TextRightMargin,
    TextBottomMargin,
    TextFontSize,
    TextLandscape,
    CalcompOrigin,
    CalcompChecksum,
    CalcompDoubleSync,
    CalcompStepSize,
    CalcompEndOfMessage,
    CalcompSync,
    HpglSpEof,
    HpglOrigin,
    HpglPlotterType,
    Hpgl2SpEof,
    Hpgl2Origin,
    Hpgl2PlotterType,
    BlockName,
};

enum class AttributeRange { None, Ticket, Output, Block };

constexpr AttributeRange RangeOf(TicketAttribute id)
{
    const int number = static_cast<int>(id);
    return number >= 101 && number <= 113   ? AttributeRange::Ticket
           : number >= 201 && number <= 256 ? AttributeRange::Output
           : number >= 401 && number <= 447 ? AttributeRange::Block
                                            : AttributeRange::None;
}

// The codes that attributes hold.

enum class Choice { Off, On, Detailed };
enum class Corner { UpperLeft, UpperRight, Centre, LowerLeft, LowerRight };
enum class StampKind { Number, Text, Image };
enum class StampPosition {
    Top,
    Middle,
    Bottom,
    UpperLeft,
    UpperRight,
    Left,
    Right,
    LowerLeft,
    LowerRight
};
enum class StampSize { Small, Large, Normal };
enum class CutMethod { Synchro, Standard, FixedLength };
enum class MediaFeed { Exact, Larger, Any, Manual = 9 };
enum class FoldMethod { Afnor, Din, Kjelmar };
inline constexpr int AsciiEmulation = 1;

/// For each of five classes of paper, from the largest, the size code that it is printed on.
using IntegerList = std::array<int, 5>;

/// A text that converts from and to the typed forms: "%d", "%g" and five times "%d;".
class SHOPFLOOR_API AttributeValue {
public:
    AttributeValue() = default;
    AttributeValue(std::string text) : text_(std::move(text)) {}
    AttributeValue(const char* text) : text_(text) {}
    AttributeValue(int number);
    AttributeValue(double number);
    AttributeValue(const IntegerList& list);
    template <class Code>
    requires std::is_enum_v<Code> AttributeValue(Code code) : AttributeValue(static_cast<int>(code))
    {}

    [[nodiscard]] const std::string& Text() const { return text_; }
    /// What is no number, or is missing from a list, reads as 0.
    [[nodiscard]] int Int() const;
    [[nodiscard]] double Double() const;
    [[nodiscard]] IntegerList List() const;
    [[nodiscard]] bool IsOn() const { return Int() != 0; }
    template <class Code>
    [[nodiscard]] Code As() const
    {
        return static_cast<Code>(Int());
    }

    bool operator==(const AttributeValue&) const = default;

private:
    std::string text_;
};

} // namespace tickets
