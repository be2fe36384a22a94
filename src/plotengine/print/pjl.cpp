#include "plotengine/print/pjl.h"

#include "platform/registry.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace plotengine {
namespace {

using records::Media;
using records::Roll;

constexpr std::string_view ExitLanguage = "\x1B%-12345X";

/// In dots of 1/400 inch.
struct PaperSize {
    std::string_view name;
    int width;
    int length = Roll::Endless;
};

constexpr PaperSize Sizes[] = {
    {"ANSI_A", 3400, 4400},   {"LETTER", 3400, 4400},   {"ANSI_B", 4400, 6800},
    {"ANSI_C", 6800, 8800},   {"ANSI_D", 8800, 13600},  {"ANSI_E", 13600, 17600},
    {"ARCH_A", 3600, 4800},   {"ARCH_B", 4800, 7200},   {"ARCH_C", 7200, 9600},
    {"ARCH_D", 9600, 14400},  {"ARCH_E", 14400, 19200}, {"ARCH_30", 12000, 19200},
    {"ISO_A0", 13244, 18724}, {"ISO_A1", 9354, 13244},  {"ISO_A2", 6614, 9354},
    {"ISO_A3", 4677, 6614},   {"ISO_A4", 3307, 4677},   {"ISO_B1", 11134, 15748},
    {"ISO_B2", 7874, 11134},  {"ISO_B3", 5559, 7874},   {"ISO_B4", 3937, 5559},
    {"JIS_B1", 11465, 16220}, {"JIS_B2", 8110, 11465},  {"JIS_B3", 5732, 8110},
    {"JIS_B4", 4047, 5732},   {"LEGAL", 3400, 5600},    {"LEDGER", 6800, 4400},
    {"ROLL_A0", 13244},       {"ROLL_A0_PLUS", 13244},  {"ROLL_A0_PLUS_PLUS", 13244},
    {"ROLL_A1", 9354},        {"ROLL_A1_PLUS", 9354},   {"ROLL_A2", 6614},
    {"ROLL_A3", 4677},        {"ROLL_B1", 11134},       {"ROLL_B2", 7874},
    {"ROLL_B3", 5559},        {"ROLL_JIS_B1", 11465},   {"ROLL_JIS_B2", 8110},
    {"ROLL_JIS_B3", 5732},    {"ROLL_750", 11811},      {"ROLL_900", 14173},
    {"ROLL_11", 4416},        {"ROLL_14", 5600},        {"ROLL_15", 6000},
    {"ROLL_17", 6816},        {"ROLL_21", 8400},        {"ROLL_22", 8800},
    {"ROLL_34", 13600},       {"ROLL_30", 12000},       {"ROLL_12", 4800},
    {"ROLL_18", 7200},        {"ROLL_24", 9600},        {"ROLL_36", 14400}};

constexpr std::pair<std::string_view, Media> MediaNames[] = {
    {"ANY", Media::None}, {"PAPER", Media::Bond}, {"VELLUM", Media::Vellum}, {"FILM", Media::Film}};

} // namespace

std::string ReadPjlDrawerText()
{
    const platform::RegistryKey key(platform::RegistryRoot::LocalMachine,
                                    "SOFTWARE\\quorrel\\kzwXeroxPlotter\\Settings");
    return key.ReadString("Drawers").value_or("");
}

PjlDrawers PjlDrawerList(std::string_view text)
{
    constexpr std::size_t LongestText = 260;
    constexpr std::size_t LongestName = 24;
    PjlDrawers drawers;
    // The names go into PJL commands, where a line end would begin another.
    std::vector<std::string> names =
        platform::Split(platform::WithoutControlCharacters(text.substr(0, LongestText)), '@');
    names.resize(2 * drawers.size());
    for (std::size_t i = 0; i < drawers.size(); ++i)
        drawers[i] = {names[2 * i].substr(0, LongestName), names[2 * i + 1].substr(0, LongestName)};
    return drawers;
}

void SetPjlDrawer(Roll& roll, const PjlDrawer& drawer)
{
    for (const auto& [name, media] : MediaNames) {
        if (name == drawer.media)
            roll.Media = media;
    }
    const auto* found = std::ranges::find(Sizes, drawer.size, &PaperSize::name);
    const PaperSize size = found != std::end(Sizes) ? *found : PaperSize{{}, 0, 0};
    roll.Width = size.width;
    roll.BytesPerLine = (size.width + 7) / 8;
    roll.MaxLength = size.length;
}

std::string BuildPjlHeader(const PjlDrawer& drawer)
{
    return fmt::format("{0}@PJL \r\n@PJL JOB NAME = \"quorrel Xerox 8830 Print Job\"\r\n"
                       "@PJL SET PAPER = {1}\r\n@PJL SET MEDIATYPE = {2}\r\n{0}@PJL\r\n",
                       ExitLanguage, drawer.size, drawer.media);
}

std::string BuildPjlTrailer()
{
    return fmt::format("{0}{0}@PJL \r\n@PJL EOJ NAME = \"End of Job\"\r\n{0}", ExitLanguage);
}

} // namespace plotengine
