#include "graphics/output/forms/raster_headers.h"

#include <fmt/format.h>

namespace graphics {
namespace {

constexpr std::string_view Creator = "Plovi Desk.";

constexpr std::size_t CalsHeaderSize = 2048;
constexpr std::size_t CalsRecordSize = 128;

constexpr std::uint32_t DirectoryOffset = 8;
constexpr std::uint32_t XResolutionOffset = 266;
constexpr std::uint32_t YResolutionOffset = 274;
constexpr std::uint32_t NameOffset = 288;
constexpr std::uint32_t NameSize = 16;
/// The tag counts the text and its terminator, not the zeros that fill its field: readers take
/// any further zero for a fault.
constexpr auto NameCount = static_cast<std::uint32_t>(Creator.size() + 1);
constexpr std::uint32_t DescriptionOffset = NameOffset + NameSize;
constexpr std::uint32_t DescriptionSize = 512;

enum class Tag : std::uint16_t {
    NewSubfileType = 254,
    SubfileType = 255,
    ImageWidth = 256,
    ImageLength = 257,
    BitsPerSample = 258,
    Compression = 259,
    Photometric = 262,
    DocumentName = 269,
    StripOffsets = 273,
    Orientation = 274,
    SamplesPerPixel = 277,
    RowsPerStrip = 278,
    StripByteCounts = 279,
    XResolution = 282,
    YResolution = 283,
    PlanarConfiguration = 284,
    ResolutionUnit = 296,
    TileWidth = 322,
    TileLength = 323,
    TileOffsets = 324,
    TileByteCounts = 325,
};

enum class Type : std::uint16_t { Ascii = 2, Short = 3, Long = 4, Rational = 5 };

constexpr int WhiteIsZero = 0;
constexpr int BlackIsZero = 1;
constexpr int Inch = 2;

struct Entry {
    Tag tag;
    Type type;
    std::int64_t value;
    std::uint32_t count = 1;
};

std::vector<Entry> Directory(const RasterFileSpec& spec, const TiffStrips& strips)
{
    using enum Type;
    const bool engine = spec.layout == RasterLayout::Engine;
    const Compression compression =
        spec.compression == Compression::Group3 ? Compression::Huffman : spec.compression;
    // The CCITT codes carry colours; the others carry the band's own bits, where 1 is white.
    const bool ccitt = compression == Compression::Huffman || compression == Compression::Group4;
    const bool narrowed = spec.tiled && spec.imageWidth > 0;

    std::vector<Entry> entries{
        {Tag::NewSubfileType, Long, 0},
        {Tag::SubfileType, engine && spec.tiled ? Long : Short, 1},
        {Tag::ImageWidth, Long, narrowed ? std::min(spec.width, spec.imageWidth) : spec.width},
        {Tag::ImageLength, Long, spec.length},
        {Tag::BitsPerSample, Short, 1},
        {Tag::Compression, Short, static_cast<int>(compression)},
        {Tag::Photometric, Short, ccitt ? WhiteIsZero : BlackIsZero},
        {Tag::DocumentName, Ascii, NameOffset, NameCount},
        {Tag::SamplesPerPixel, Short, 1},
        {Tag::XResolution, Rational, XResolutionOffset},
        {Tag::YResolution, Rational, YResolutionOffset},
        {Tag::PlanarConfiguration, Short, 1},
        {Tag::ResolutionUnit, Short, Inch},
    };
    const int rowsPerStrip = strips.count > 1 ? strips.rowsPerStrip : spec.length;
    if (spec.tiled) {
        entries.insert(entries.end(),
                       {{Tag::TileWidth, Short, strips.tileWidth},
                        {Tag::TileLength, Long, strips.rowsPerStrip},
                        {Tag::TileOffsets, Long, strips.offsets, strips.count},
                        {Tag::TileByteCounts, Long, strips.byteCounts, strips.count}});
    } else {
        entries.insert(entries.end(),
                       {{Tag::StripOffsets, Long, strips.offsets, strips.count},
                        {Tag::Orientation, Short, 1},
                        {Tag::RowsPerStrip, Long, rowsPerStrip},
                        {Tag::StripByteCounts, Long, strips.byteCounts, strips.count}});
    }
    std::ranges::sort(entries, {}, &Entry::tag);
    return entries;
}

} // namespace

platform::Bytes EncodeCalsHeader(const RasterFileSpec& spec)
{
    const std::string records[] = {
        "srcdocid: NONE",
        "dstdocid: NONE",
        "txtfilid: NONE",
        "figid: NONE",
        "srcgph: NONE",
        "doccls: NONE",
        "rtype: 1",
        "rorient: 090,270",
        fmt::format("rpelcnt: {:06},{:06}", spec.width, spec.length),
        fmt::format("rdensty: {:04}", spec.resolution),
        fmt::format("notes: {}", Creator),
    };
    platform::ByteWriter out;
    for (const std::string& record : records)
        out.Put(record).Fill(CalsRecordSize - record.size(), ' ');
    return out.Fill(CalsHeaderSize - out.Size(), ' ').Release();
}

std::size_t TiffHeaderSize(RasterLayout layout)
{
    return DescriptionOffset + (layout == RasterLayout::Engine ? 0 : DescriptionSize);
}

platform::Bytes EncodeTiffHeader(const RasterFileSpec& spec, std::uint32_t dataBytes)
{
    const auto dataOffset = static_cast<std::uint32_t>(TiffHeaderSize(spec.layout));
    return EncodeTiffHeader(spec, {.offsets = dataOffset, .byteCounts = dataBytes});
}

platform::Bytes EncodeTiffHeader(const RasterFileSpec& spec, const TiffStrips& strips)
{
    const std::vector<Entry> entries = Directory(spec, strips);
    platform::ByteWriter out;
    out.Put("II*").U8(0).U32(DirectoryOffset).U16(static_cast<std::uint16_t>(entries.size()));
    for (const Entry& entry : entries)
        out.Write(entry.tag)
            .Write(entry.type)
            .U32(entry.count)
            .U32(static_cast<std::uint32_t>(entry.value));

    out.Seek(XResolutionOffset).I32(spec.resolution).I32(1);
    out.Seek(YResolutionOffset).I32(spec.resolution).I32(1);
    out.U16(8).U16(8).U16(8); // sample sizes to which no entry refers
    out.Seek(NameOffset).Field(Creator, NameSize);
    if (spec.layout == RasterLayout::Station)
        out.Put(std::string_view(spec.description).substr(0, DescriptionSize))
            .Seek(DescriptionOffset + DescriptionSize);
    return out.Release();
}

platform::Bytes EncodeStripTables(const std::vector<std::uint32_t>& offsets,
                                  const std::vector<std::uint32_t>& byteCounts)
{
    platform::ByteWriter out;
    for (const auto* table : {&offsets, &byteCounts})
        for (const std::uint32_t value : *table)
            out.U32(value);
    return out.Release();
}

} // namespace graphics
