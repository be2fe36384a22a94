#include "imaging/rasterdecode/detect.h"

#include "imaging/rasterdecode/plot_sniffing.h"
#include "imaging/rasterdecode/raster_info.h"
#include "imaging/rasterdecode/signature.h"
#include "platform/plot_header.h"

namespace imaging {
namespace {

using namespace std::string_view_literals;
using records::FileFormat;
constexpr auto NotFound = std::string_view::npos;

struct Signature {
    std::string_view bytes;
    FileFormat format;
    std::size_t offset = 0;
};

/// These decide at once; the first that matches counts.
constexpr Signature SureSignatures[] = {
    {"%!", FileFormat::PostScript},
    {"%!", FileFormat::PostScript, 1},
    {"%PDF", FileFormat::Pdf},
    {"PK\x03\x04\x14", FileFormat::Zip},
    {"RZM", FileFormat::Rzm},
    {"(DWF V", FileFormat::Dwf},
    {"\x89PNG", FileFormat::Png},
    {"\x89png", FileFormat::Png},
    {"\x89Png", FileFormat::Png},
    {"AC1013", FileFormat::DwgR14},
    {"AC1014", FileFormat::DwgR14},
    {"AC1016", FileFormat::DwgR14},
    {"AC1015", FileFormat::Dwg2000},
    {"AC1018", FileFormat::Dwg2004},
    {"AC10", FileFormat::Dxf},
    {"  0\r", FileFormat::Dxf},
    {"II*\0"sv, FileFormat::TiffIntel},
    {"MM\0*"sv, FileFormat::TiffMotorola},
    {"\xFFWPC", FileFormat::WordPerfectGraphic},
    {"\xD0\xCF\x11\xE0", FileFormat::OleDocument},
    {"\x8F\xFC\x34\xED", FileFormat::Label},
    {"JUV\x01", FileFormat::VectorCode},
};

/// These count only when no test of the content has matched.
constexpr Signature LateSignatures[] = {
    {"\xC8\x09\xFE\x02\x01\x08\0\0"sv, FileFormat::Dgn},
    {"\x08\x09\xFE\x02\x01\x08\0\0"sv, FileFormat::Dgn},
    {"\x08\x09\xFE\x02\0\0\0\0"sv, FileFormat::Dgn},
    {"\xFF\xD8\xFF\xE0\0\x10JFIF"sv, FileFormat::Jpeg},
};

FileFormat Match(ByteView content, std::span<const Signature> signatures)
{
    for (const Signature& signature : signatures) {
        if (HasSignature(content, signature.offset, signature.bytes))
            return signature.format;
    }
    return FileFormat::Unknown;
}

bool HasAnyBefore(std::string_view text, std::initializer_list<std::string_view> words,
                  std::size_t limit)
{
    return std::ranges::any_of(
        words, [&](std::string_view word) { return FindBefore(text, word, limit) != NotFound; });
}

/// An uncompressed bitmap whose sizes agree with each other.
bool LooksLikeBitmap(std::string_view content)
{
    constexpr std::uint32_t SmallestFile = 66;
    constexpr std::uint32_t InfoHeaderSize = 40;
    if (!content.starts_with("BM"))
        return false;
    platform::ByteReader in(platform::AsBytes(content), 2);
    const std::uint32_t fileSize = in.U32();
    const std::uint32_t reserved = in.U32();
    const std::uint32_t dataOffset = in.U32();
    const std::uint32_t headerSize = in.U32();
    const std::uint64_t width = in.U32();
    const std::uint64_t height = in.U32();
    const std::uint16_t planes = in.U16();
    const std::uint16_t depth = in.U16();
    const std::uint32_t compression = in.U32();
    const std::uint32_t statedSize = in.U32();

    if (fileSize < SmallestFile || reserved != 0 || headerSize != InfoHeaderSize || width == 0 ||
        height == 0 || planes != 1 || compression != 0 || dataOffset > fileSize)
        return false;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24)
        return false;
    const std::uint32_t imageSize = fileSize - dataOffset;
    const std::uint64_t rowBytes = (depth * width + 31) / 32 * 4;
    return (statedSize == 0 || statedSize == imageSize) && imageSize == rowBytes * height;
}

bool LooksLikeDxf(std::string_view content)
{
    constexpr std::size_t Reach = 1'000;
    return HasAnyBefore(content, {"Binary DXF", "$TRNXVER", "$EXTMIN", "$LIMMIN"}, Reach);
}

bool LooksLikePlotControl(std::string_view content)
{
    constexpr std::size_t Reach = 200;
    const std::size_t begin = FindBefore(content, "BEGMF", Reach);
    return begin != NotFound && FindBefore(content, "MFVERSION", Reach, begin) != NotFound;
}

bool LooksLikeCgm(std::string_view content)
{
    constexpr std::size_t Reach = 500;
    constexpr std::string_view VersionElement = "\0\x01\x10"sv;
    for (std::size_t offset = 0; offset < Reach; ++offset) {
        const char next = content[offset + VersionElement.size()];
        if (content.substr(offset).starts_with(VersionElement) && next >= 0x41 && next <= 0x7D)
            return true;
    }
    return HasAnyBefore(content, {"CGM ", " CGM", ".CGM"}, Reach);
}

struct ContentTest {
    bool (*matches)(std::string_view content);
    FileFormat format;
};

constexpr ContentTest ContentTests[] = {
    {LooksLikeBitmap, FileFormat::Bmp},      {LooksLikeDxf, FileFormat::Dxf},
    {LooksLikeHpgl2, FileFormat::Hpgl2},     {LooksLikePlotControl, FileFormat::PlotControl},
    {LooksLikeCalComp, FileFormat::CalComp}, {LooksLikeCgm, FileFormat::Cgm},
};

} // namespace

std::size_t PlotControlHeaderSize(ByteView file)
{
    const std::size_t content = platform::PlotControlHeaderEnd(file);
    return content < DetectionReach - SniffedSize ? content : 0;
}

FileFormat DetectFormat(ByteView file)
{
    const ByteView rest = file.subspan(PlotControlHeaderSize(file));
    std::string content(platform::AsText(rest).substr(0, SniffedSize));
    content.resize(SniffedSize);
    const ByteView bytes = platform::AsBytes(content);

    if (const FileFormat format = Match(bytes, SureSignatures); format != FileFormat::Unknown)
        return format;
    if (content.front() == CalsSignature.front()) {
        if (!content.starts_with(CalsSignature))
            return FileFormat::Unknown;
        return HasSignature(bytes, CalsTiffOffset, CalsTiffSignature) ? FileFormat::CalsTiff
                                                                      : FileFormat::Cals;
    }
    for (const ContentTest& test : ContentTests) {
        if (test.matches(content))
            return test.format;
    }
    return Match(bytes, LateSignatures);
}

} // namespace imaging
