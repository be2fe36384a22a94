#include "plotengine/scan/sheet_completion.h"

#include "platform/ini_file.h"
#include "platform/text.h"
#include "plotengine/scan/scan_panel.h"
#include "records/units.h"

namespace plotengine {
namespace {

using records::BaseDpi;

constexpr int MostPaddedLines = 24'000;
constexpr int LongSheetLines = 19'500;

/// The length of the paper that a sheet of this size is taken for; 0 when none is near.
int MatchedLength(int width, int length, std::span<const PaperSides> custom,
                  std::span<const PaperSides> standard)
{
    constexpr int FarthestMatch = 2000;
    const auto cost = [](int spare) { return spare >= -32 ? spare : 100 - spare; };
    const auto distance = [&](const PaperSides& paper) {
        return cost(paper.shorter - std::min(width, length)) +
               cost(paper.longer - std::max(width, length));
    };
    const auto isNear = [&](const PaperSides& paper) { return distance(paper) < FarthestMatch; };

    const auto own = std::ranges::find_if(custom, isNear);
    const PaperSides paper = own != custom.end() ? *own : std::ranges::min(standard, {}, distance);
    return !isNear(paper) ? 0 : width >= length ? paper.shorter : paper.longer;
}

int Converted(int pixels, int from, int to)
{
    return static_cast<int>(std::int64_t{pixels} * to / from);
}

} // namespace

std::vector<PaperSides> ReadCustomPaperSizes()
{
    constexpr std::string_view Section = "PAPER_SIZES";
    constexpr int MostSizes = 1000;
    constexpr double LongestSide = 1e8;
    const platform::IniFile ini = platform::IniFile::Load("size.ini");
    std::vector<PaperSides> sizes;
    for (int row = 0; row < std::min(ini.GetInt(Section, "COUNT"), MostSizes); ++row) {
        const std::string n = std::to_string(row);
        const double unit = ini.GetInt(Section, "units" + n) != 0 ? records::MillimetresPerInch : 1;
        const auto side = [&](const std::string& key) {
            const double dots = platform::LeadingReal(ini.GetString(Section, key + n)) * BaseDpi;
            return static_cast<int>(std::clamp(dots / unit, 0.0, LongestSide));
        };
        const auto [shorter, longer] = std::minmax({side("width"), side("height")});
        sizes.push_back({shorter, longer});
    }
    return sizes;
}

int FixedLengthLines(const records::SCAN_DEVICE_STATUS& panel, bool inches, int resolution)
{
    // Tenths of an inch, or whole millimetres.
    return static_cast<int>(std::int64_t{panel.FixedLength} * resolution * 10 /
                            (inches ? 100 : 254));
}

SheetCompletion CompleteSheetSize(const ScannedSheet& sheet,
                                  const records::SCAN_DEVICE_STATUS& panel,
                                  const SCANNER_CONTEXT& context,
                                  std::span<const PaperSides> customSizes)
{
    const auto inDots = [&](int pixels) { return Converted(pixels, sheet.resolution, BaseDpi); };
    const int fixed = FixedLengthLines(panel, context.inches, sheet.resolution);
    if (panel.SizeMode == PanelSize::Fixed && fixed > 0)
        return {std::max(sheet.lines, fixed), fixed};

    int target = 0;
    if (panel.SizeMode != PanelSize::Standard) {
        if (!panel.AutomaticLength && inDots(fixed) <= MostPaddedLines)
            target = fixed;
    } else if (!panel.AutomaticLength ||
               (context.matchSizesAlways && context.kind != ScannerKind::Copier)) {
        const int dots = MatchedLength(
            SnapScannedWidth(inDots(sheet.width), context.inches, context.wideMetricRoll),
            inDots(sheet.lines), customSizes, StandardScanSizes(context.inches));
        target = Converted(dots, BaseDpi, sheet.resolution);
    }

    const int lines = std::max(sheet.lines, target);
    const int cut = sheet.trailingLines + (lines > LongSheetLines ? sheet.leadingLines : 0);
    // Margins that would leave nothing are a mistake at the panel, and must not cost the scan.
    return {lines, cut < lines ? lines - cut : lines};
}

} // namespace plotengine
