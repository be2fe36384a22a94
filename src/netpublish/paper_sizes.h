// The paper sizes that a drawing is published on: the built-in table of standard sheets and the
// rules by which the page settings match, show and convert a paper's width and height. Lengths on
// the viewer's side are in 1/400 inch.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace netpublish {

/// The units of the page settings' lengths, as the layered-document description stores them.
enum class PaperUnits : std::int32_t { Inches = 0, Millimetres = 1 };

inline constexpr double MillimetresPerUnit = 0.0635; // one 1/400 inch
inline constexpr double InchesPerUnit = 0.0025;
inline constexpr double UnitsPerMillimetre = 15.748031496062993; // 400 / 25.4

struct PaperSizeRow {
    std::string_view landscapeName; ///< the row's key
    std::string_view portraitName;
    std::int32_t width;  ///< 1/400 inch, the larger side
    std::int32_t height; ///< 1/400 inch
    std::uint32_t nameText;
    double widthInUnit;
    double heightInUnit;
};

class CPaperSizeTable {
public:
    static constexpr int Count = 24;

    [[nodiscard]] static const PaperSizeRow& Row(int row);
    /// The row's display name from the resource library.
    [[nodiscard]] static std::string DisplayName(int row);
    /// Whether the row is in millimetres.
    [[nodiscard]] static bool IsIso(int row);
    [[nodiscard]] static PaperUnits UnitsOf(int row)
    {
        return IsIso(row) ? PaperUnits::Millimetres : PaperUnits::Inches;
    }
    /// Width and height in the row's unit.
    [[nodiscard]] static std::pair<double, double> Size(int row);
};

/// Two lengths are the same when they differ by no more than a ten-thousandth of the larger,
/// counted in whole 1/400 and 1/100 steps.
[[nodiscard]] bool SameLength(double a, double b);

struct PaperMatch {
    int row = 0; ///< 0 for none
    double width = 0;
    double height = 0;
};

/// The first row in these units whose sides equal the paper's, in either orientation; the sides
/// become the row's exact values in the paper's orientation. Row 0 and the sides as given when
/// none matches.
[[nodiscard]] PaperMatch MatchPaperSize(PaperUnits units, double width, double height);

/// A length in an edit: six decimals without trailing zeros and point (590, 8.5).
[[nodiscard]] std::string FormatLength(double value);

/// A length typed into an edit: the number that its text begins with. None, and whether the
/// first character was not allowed, when the text is refused.
struct TypedLength {
    std::optional<double> value;
    bool badStart = false;
};
[[nodiscard]] TypedLength ParseTypedLength(std::string_view text);

/// 1/400 inch of a length in these units, truncated.
[[nodiscard]] std::int32_t ToViewerUnits(double length, PaperUnits units);
/// A length in 1/400 inch in these units.
[[nodiscard]] double FromViewerUnits(double length, PaperUnits units);

/// The border sizes that the border list offers, in 1/400 inch; entry 0 removes no border.
inline constexpr std::array<std::int32_t, 5> BorderSizes{0, 20, 40, 100, 200};
/// "%5.2f in" or "%5.2f mm" of a border in 1/400 inch.
[[nodiscard]] std::string FormatBorder(std::int32_t size, PaperUnits units);
/// The entry of a border, or none for a size that the list lacks.
[[nodiscard]] std::optional<int> BorderEntry(bool removal, std::int32_t size);

/// The alignment bits of an entry of the alignment list, as the viewer maps them.
[[nodiscard]] std::int32_t AlignmentBits(int index);

} // namespace netpublish
