#include "plotengine/scan/scan_status.h"

#include "platform/text.h"
#include "plotengine/scan/scan_panel.h"
#include "plotengine/scan/sheet_completion.h"
#include "records/file_size_text.h"
#include "records/units.h"
#include "uistrings/scanner.h"
#include "uistrings/settings_keys.h"

namespace plotengine {
namespace {

using records::MillimetresPerInch;
using records::SCAN_DEVICE_STATUS;

constexpr int ScannerInches = 36;
constexpr int NarrowestSheet = 400;
/// The length shows once this many lines are written: a set one from 400 lines, a measured one
/// after 400.
constexpr int LinesBeforeLength = 400;
constexpr int LinesBeforeSetLength = 399;

std::string LocaliseDecimal(const platform::Message& text)
{
    return platform::LocalizeDecimalPoint(text.text);
}

std::string Measure(double pixels, int resolution, bool inches)
{
    const double length = pixels / resolution;
    return LocaliseDecimal(inches ? msg::ScanInches(length)
                                  : msg::ScanMillimetres(length * MillimetresPerInch));
}

std::string Percentage(int tenths)
{
    return LocaliseDecimal(fmt::format("{:.1f} %", tenths / 10.0));
}

int ScannerWidth(int resolution)
{
    return ScannerInches * std::max(resolution, records::BaseDpi);
}

} // namespace

bool HasPlausibleWidth(const SCAN_DEVICE_STATUS& panel, int resolution)
{
    return panel.ScannedWidth >= NarrowestSheet &&
           (panel.ScannedWidth < ScannerWidth(resolution) || panel.SizeMode == PanelSize::Free);
}

int SheetWidth(const SCAN_DEVICE_STATUS& panel, int resolution)
{
    return HasPlausibleWidth(panel, resolution) ? panel.ScannedWidth : ScannerWidth(resolution);
}

void ScanStatus::ShowOutput(ScanFormat format, int dotsPerInch)
{
    resolution = dotsPerInch;
    (*this)[ScanText::Format] = NameOf(format);
    (*this)[ScanText::Resolution] = std::to_string(dotsPerInch);
}

void ScanStatus::ShowSheet(const SCAN_DEVICE_STATUS& panel, bool inches, int delivered, int lines)
{
    using enum ScanText;
    ScanStatus& text = *this;
    const bool fixed = panel.SizeMode == PanelSize::Fixed;
    text[Width] = !fixed   ? Measure(SheetWidth(panel, delivered), delivered, inches)
                  : inches ? LocaliseDecimal(msg::ScanInches(panel.FixedWidth / 10.0))
                           : msg::ScanWholeMillimetres(panel.FixedWidth).text;
    text[MeasuredWidth] = Measure(panel.ScannedWidth, delivered, inches);
    const bool asSet = fixed && panel.SheetLength == 0;
    if (lines > (asSet ? LinesBeforeSetLength : LinesBeforeLength)) {
        text[Length] =
            Measure(asSet ? FixedLengthLines(panel, inches, delivered) : lines, delivered, inches);
    }
    text[AutomaticLength] = !HasPlausibleWidth(panel, delivered) ? msg::ScanValueUnknown.wording
                            : panel.AutomaticLength              ? msg::ChoiceYes.wording
                                                                 : msg::ChoiceNo.wording;
    text[FirstPercentage] = Percentage(panel.FirstPercentage);
    text[SecondPercentage] = Percentage(panel.SecondPercentage);
    text[LeadingMargin] = LocaliseDecimal(msg::ScanMillimetres(panel.LeadingMargin / 10.0));
    text[ShownLength] = LocaliseDecimal(msg::ScanMillimetres(panel.ShownLength / 10.0));
    text[UserId] = std::to_string(panel.UserId);
    text[AccountId] = std::to_string(panel.AccountId);
}

void ScanStatus::ShowFoundLength(bool inches, int delivered, int lines)
{
    (*this)[ScanText::Length] =
        inches ? Measure(lines, delivered, true)
               : LocaliseDecimal(msg::ScanFinalMillimetres(MillimetresPerInch * lines / delivered));
}

void ScanStatus::ShowFile(std::uint64_t rawBytes, std::uint64_t fileBytes)
{
    constexpr std::uint64_t HeaderBytes = 300;
    (*this)[ScanText::FileSize] = records::FileSizeText(fileBytes);
    if (fileBytes > HeaderBytes && rawBytes > 0)
        (*this)[ScanText::Compression] =
            fmt::format("{}%", (fileBytes * 100 + rawBytes - 1) / rawBytes);
}

} // namespace plotengine
