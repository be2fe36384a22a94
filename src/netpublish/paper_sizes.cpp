#include "netpublish/paper_sizes.h"

#include "netpublish/resources.h"
#include "netpublishl/netpublishl.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace netpublish {
namespace {

// The 1/400-inch sides are the row's doubles times 400 for inches, times 400 / 25.4 for
// millimetres, truncated.
constexpr std::int32_t Inch(double inches)
{
    return static_cast<std::int32_t>(inches * 400);
}
constexpr std::int32_t Mm(double mm)
{
    return static_cast<std::int32_t>(mm * UnitsPerMillimetre);
}

#define SHEET_IN(land, port, w, h, text)                                                           \
    {                                                                                              \
        land, port, Inch(w), Inch(h), netpubtext::text.number, w, h                                \
    }
#define SHEET_MM(land, port, w, h, text)                                                           \
    {                                                                                              \
        land, port, Mm(w), Mm(h), netpubtext::text.number, w, h                                    \
    }

const std::array<PaperSizeRow, CPaperSizeTable::Count> Rows{{
    {"", "", 0, 0, netpubtext::PaperNone.number, 0, 0},
    SHEET_IN("Custom_(590.00_x_36.00_Inches)", "Custom_(36.00_x_590.00_Inches)", 590, 36,
             PaperCustomRoll),
    SHEET_MM("ISO_A0_(1189.00_x_841.00_MM)", "ISO_A0_(841.00_x_1189.00_MM)", 1189, 841, PaperIsoA0),
    SHEET_MM("ISO_A1_(841.00_x_594.00_MM)", "ISO_A1_(594.00_x_841.00_MM)", 841, 594, PaperIsoA1),
    SHEET_MM("ISO_A2_(594.00_x_420.00_MM)", "ISO_A2_(420.00_x_594.00_MM)", 594, 420, PaperIsoA2),
    SHEET_MM("ISO_A3_(420.00_x_297.00_MM)", "ISO_A3_(297.00_x_420.00_MM)", 420, 297, PaperIsoA3),
    SHEET_MM("ISO_A4_(297.00_x_210.00_MM)", "ISO_A4_(210.00_x_297.00_MM)", 297, 210, PaperIsoA4),
    SHEET_MM("ISO_B1_(1000.00_x_707.00_MM)", "ISO_B1_(707.00_x_1000.00_MM)", 1000, 707, PaperIsoB1),
    SHEET_MM("ISO_B2_(707.00_x_500.00_MM)", "ISO_B2_(500.00_x_707.00_MM)", 707, 500, PaperIsoB2),
    SHEET_MM("ISO_B3_(500.00_x_353.00_MM)", "ISO_B3_(353.00_x_500.00_MM)", 500, 353, PaperIsoB3),
    SHEET_MM("ISO_B4_(353.00_x_250.00_MM)", "ISO_B4_(250.00_x_353.00_MM)", 353, 250, PaperIsoB4),
    SHEET_IN("ARCH_E3_(39.00_x_27.00_Inches)", "ARCH_E3_(27.00_x_39.00_Inches)", 39, 27,
             PaperArchE3),
    SHEET_IN("ARCH_E2_(38.00_x_26.00_Inches)", "ARCH_E2_(26.00_x_38.00_Inches)", 38, 26,
             PaperArchE2),
    SHEET_IN("ARCH_E1_(42.00_x_30.00_Inches)", "ARCH_E1_(30.00_x_42.00_Inches)", 42, 30,
             PaperArchE1),
    SHEET_IN("ARCH_E_(48.00_x_36.00_Inches)", "ARCH_E_(36.00_x_48.00_Inches)", 48, 36, PaperArchE),
    SHEET_IN("ARCH_D_(36.00_x_24.00_Inches)", "ARCH_D_(24.00_x_36.00_Inches)", 36, 24, PaperArchD),
    SHEET_IN("ARCH_C_(24.00_x_18.00_Inches)", "ARCH_C_(18.00_x_24.00_Inches)", 24, 18, PaperArchC),
    SHEET_IN("ARCH_B_(18.00_x_12.00_Inches)", "ARCH_B_(12.00_x_18.00_Inches)", 18, 12, PaperArchB),
    SHEET_IN("ARCH_A_(12.00_x_9.00_Inches)", "ARCH_A_(9.00_x_12.00_Inches)", 12, 9, PaperArchA),
    SHEET_IN("ANSI_E_(44.00_x_34.00_Inches)", "ANSI_E_(34.00_x_44.00_Inches)", 44, 34, PaperAnsiE),
    SHEET_IN("ANSI_D_(34.00_x_22.00_Inches)", "ANSI_D_(22.00_x_34.00_Inches)", 34, 22, PaperAnsiD),
    SHEET_IN("ANSI_C_(22.00_x_17.00_Inches)", "ANSI_C_(17.00_x_22.00_Inches)", 22, 17, PaperAnsiC),
    SHEET_IN("ANSI_B_(17.00_x_11.00_Inches)", "ANSI_B_(11.00_x_17.00_Inches)", 17, 11, PaperAnsiB),
    SHEET_IN("ANSI_A_(11.00_x_8.50_Inches)", "ANSI_A_(8.50_x_11.00_Inches)", 11, 8.5, PaperAnsiA),
}};

#undef SHEET_IN
#undef SHEET_MM

/// The viewer's alignment bits of each entry of the alignment list.
constexpr std::array<std::int32_t, 12> Alignments{0, 0, 1, 2, 4, 8, 16, 32, 20, 36, 24, 40};

} // namespace

const PaperSizeRow& CPaperSizeTable::Row(int row)
{
    return Rows.at(static_cast<std::size_t>(row));
}

std::string CPaperSizeTable::DisplayName(int row)
{
    return ResourceText(Row(row).nameText).value_or(std::string(Row(row).landscapeName));
}

bool CPaperSizeTable::IsIso(int row)
{
    return Row(row).landscapeName.starts_with("ISO");
}

std::pair<double, double> CPaperSizeTable::Size(int row)
{
    return {Row(row).widthInUnit, Row(row).heightInUnit};
}

bool SameLength(double a, double b)
{
    const auto difference = static_cast<std::int64_t>(std::fabs(400 * a - 400 * b));
    const auto tolerance = static_cast<std::int64_t>(0.01 * std::max(4 * a, 4 * b));
    return tolerance >= difference;
}

PaperMatch MatchPaperSize(PaperUnits units, double width, double height)
{
    for (int row = 0; row < CPaperSizeTable::Count; ++row) {
        if (CPaperSizeTable::UnitsOf(row) != units)
            continue;
        const auto [rowWidth, rowHeight] = CPaperSizeTable::Size(row);
        if (SameLength(width, rowWidth) && SameLength(height, rowHeight))
            return {row, rowWidth, rowHeight};
        if (SameLength(width, rowHeight) && SameLength(height, rowWidth))
            return {row, rowHeight, rowWidth};
    }
    return {0, width, height};
}

std::string FormatLength(double value)
{
    std::string text = fmt::format("{:6f}", value);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.ends_with('.'))
            text.pop_back();
    }
    return std::string(text.substr(text.find_first_not_of(' ')));
}

TypedLength ParseTypedLength(std::string_view text)
{
    if (text.empty())
        return {};
    const char first = text.front();
    if (!(first == '.' || (first >= '0' && first <= '9')))
        return {.badStart = true};
    // The longest decimal number at the start: digits, one point, digits.
    std::size_t end = 0;
    bool point = false;
    while (end < text.size() &&
           ((text[end] >= '0' && text[end] <= '9') || (text[end] == '.' && !point))) {
        point |= text[end] == '.';
        ++end;
    }
    double value = 0;
    const auto [ptr, error] = std::from_chars(text.data(), text.data() + end, value);
    if (error != std::errc() || value == 0)
        return {};
    return {.value = value};
}

std::int32_t ToViewerUnits(double length, PaperUnits units)
{
    return static_cast<std::int32_t>(
        length * (units == PaperUnits::Millimetres ? UnitsPerMillimetre : 400.0));
}

double FromViewerUnits(double length, PaperUnits units)
{
    return length * (units == PaperUnits::Millimetres ? MillimetresPerUnit : InchesPerUnit);
}

std::string FormatBorder(std::int32_t size, PaperUnits units)
{
    return units == PaperUnits::Millimetres ? fmt::format("{:5.2f} mm", size * MillimetresPerUnit)
                                            : fmt::format("{:5.2f} in", size * InchesPerUnit);
}

std::optional<int> BorderEntry(bool removal, std::int32_t size)
{
    if (!removal || size == 0)
        return 0;
    for (std::size_t entry = 1; entry < BorderSizes.size(); ++entry) {
        if (BorderSizes[entry] == size)
            return static_cast<int>(entry);
    }
    return std::nullopt;
}

std::int32_t AlignmentBits(int index)
{
    return index >= 0 && index < static_cast<int>(Alignments.size())
               ? Alignments[static_cast<std::size_t>(index)]
               : 0;
}

} // namespace netpublish
