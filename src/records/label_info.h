// A text with its font and layout: a label, a banner, or a plain-text drawing.
#pragma once

#include "records/codec.h"

#include <string>

namespace records {

struct LogicalFont {
    static constexpr std::size_t StoredSize = 60;
    static constexpr int NormalWeight = 400;
    static constexpr int BoldWeight = 700;

    int Height = 0; ///< Points; negative for the height of the characters, not of their cell.
    int Width = 0;
    int Escapement = 0;
    int Orientation = 0;
    int Weight = 0;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int CharSet = 0;
    int OutPrecision = 0;
    int ClipPrecision = 0;
    int Quality = 0;
    int PitchAndFamily = 0;
    std::string FaceName;

    void Describe(Layout& layout);
    bool operator==(const LogicalFont&) const = default;
};

/// A label file is `FileMagic`, as a 32-bit number, followed by this record.
struct LABEL_INFO {
    static constexpr std::size_t StoredSize = 2168;
    static constexpr std::uint32_t FileMagic = 0xED34FC8F;
    static constexpr std::size_t MaxTextLength = 1999;

    LogicalFont Font;
    int Size = 0; ///< Tenths of a point; sets the margins and the unit of spacing.

    // What the font dialog remembers.
    std::uint32_t FontDialogFlags = 0;
    std::string StyleName;
    std::uint32_t FontType = 0;
    int SizeMin = 0;
    int SizeMax = 0;

    int CharacterAngle = 0; ///< Tenths of a degree; when not 0, the direction of writing.
    int TextAngle = 0;      ///< Tenths of a degree.
    double CharacterSpacing = 1.0;
    double LineSpacing = 1.0;
    bool Outline = false; ///< Stroke the characters instead of filling them.
    bool Transparent = false;
    int Pattern = 0;

    /// Without it `Pattern`, `Transparent` and the placing below are ignored.
    bool OwnSettings = false;
    int Position = 0; ///< See `AlignmentOfPosition`.
    double XOffset = 0;
    double YOffset = 0;

    std::string Text; ///< With "$" keywords; lines end in CR LF.

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const LABEL_INFO&) const = default;
};

using TextSheet = LABEL_INFO;

/// The look of a plain-text drawing that has no settings of its own.
[[nodiscard]] LABEL_INFO DefaultTextSheet();

} // namespace records
