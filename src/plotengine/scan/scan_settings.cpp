#include "plotengine/scan/scan_settings.h"

#include "platform/text.h"

#include <fmt/format.h>

namespace plotengine {

graphics::Compression CompressionOf(ScanFormat format)
{
    using graphics::Compression;
    switch (format) {
    case ScanFormat::Cals: return Compression::Cals;
    case ScanFormat::TiffGroup3: return Compression::Huffman;
    case ScanFormat::TiffPackBits: return Compression::PackBits;
    case ScanFormat::TiffPlain: return Compression::None;
    default: return Compression::Group4;
    }
}

const char* ExtensionOf(ScanFormat format)
{
    return format == ScanFormat::Cals ? ".CAL" : ".TIF";
}

std::string_view NameOf(ScanFormat format)
{
    switch (format) {
    case ScanFormat::Cals: return "CALS";
    case ScanFormat::TiffGroup4: return "TIFF Group 4";
    case ScanFormat::TiffGroup3: return "TIFF Group 3";
    case ScanFormat::TiffPackBits: return "TIFF PACKBITS";
    case ScanFormat::TiffPlain: return "TIFF Uncompressed";
    }
    return "TIFF Group4";
}

std::string ScanFileName(std::string_view pattern, int number, ScanFormat format)
{
    constexpr std::size_t LongestPattern = 80;
    std::string name(platform::CutUtf8(pattern, LongestPattern));
    if (const std::size_t run = name.find('#'); run != name.npos) {
        const std::size_t digits = std::min(name.find_first_not_of('#', run), name.size()) - run;
        name.replace(run, digits, fmt::format("{:0{}}", number, digits));
    }
    return name + ExtensionOf(format);
}

} // namespace plotengine
