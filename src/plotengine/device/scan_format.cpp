#include "plotengine/device/scan_format.h"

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

ScanNamePattern::ScanNamePattern(std::string_view pattern)
{
    const std::size_t run = pattern.find('#');
    if (run == pattern.npos) {
        prefix = pattern;
        return;
    }
    const std::size_t end = std::min(pattern.find_first_not_of('#', run), pattern.size());
    prefix = pattern.substr(0, run);
    digits = static_cast<int>(end - run);
    suffix = pattern.substr(end);
}

std::string ScanNamePattern::Name(int number) const
{
    if (digits == 0)
        return prefix;
    const std::string figures = fmt::format("{}", number < 0 ? -std::int64_t{number} : number);
    const std::size_t width = static_cast<std::size_t>(digits);
    const std::string padded =
        std::string(width > figures.size() ? width - figures.size() : 0, '0') + figures;
    return prefix + (number < 0 ? "-" : "") + padded + suffix;
}

std::string ScanFileName(std::string_view pattern, int number, ScanFormat format)
{
    constexpr std::size_t LongestPattern = 80;
    const ScanNamePattern parts(platform::CutUtf8(pattern, LongestPattern));
    return parts.digits == 0
               ? std::string(platform::CutUtf8(pattern, LongestPattern)) + ExtensionOf(format)
               : parts.Name(number) + ExtensionOf(format);
}

} // namespace plotengine
