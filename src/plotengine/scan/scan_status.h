// The texts in which the scanner tells its host what it is doing.
#pragma once

#include "plotengine/scan/scan_settings.h"
#include "records/scan.h"

#include <array>

namespace plotengine {

enum class ScanText {
    Status,
    FileName,
    Compression,
    FileSize,
    Format,
    Resolution,
    Unused,
    Width,
    Length,
    MeasuredWidth,
    AutomaticLength,
    FirstPercentage,
    SecondPercentage,
    LeadingMargin,
    ShownLength,
    UserId,
    AccountId,
};

inline constexpr std::size_t ScanTextCount = 17;

struct ScanStatus {
    std::array<std::string, ScanTextCount> texts;
    int resolution = 0;
    int previewLine = 0;

    std::string& operator[](ScanText text) { return texts[static_cast<std::size_t>(text)]; }

    void ShowOutput(ScanFormat format, int dotsPerInch);
    /// `lines` have been written, at the `deliveredResolution` of the scanner.
    void ShowSheet(const records::SCAN_DEVICE_STATUS& panel, bool inches, int deliveredResolution,
                   int lines);
    /// The length at which the scanner found the end of a sheet that was to be of a fixed size.
    void ShowFoundLength(bool inches, int deliveredResolution, int lines);
    void ShowFile(std::uint64_t rawBytes, std::uint64_t fileBytes);
};

/// Whether the scanner has measured a width that can be.
[[nodiscard]] bool HasPlausibleWidth(const records::SCAN_DEVICE_STATUS& panel, int resolution);
/// The measured width if it is plausible, else the scanner's whole width.
[[nodiscard]] int SheetWidth(const records::SCAN_DEVICE_STATUS& panel, int resolution);

} // namespace plotengine
