#include "imaging/vectorcode/juv_header.h"

#include "platform/bytes.h"

namespace imaging {
namespace {

constexpr std::array<std::uint8_t, JuvHeader::SignatureSize> Signature{'J', 'U', 'V', 1, 0};
constexpr std::size_t SourceNameSize = 260;

} // namespace

std::optional<JuvHeader> ReadJuvHeader(std::span<const std::uint8_t> stream)
{
    if (stream.size() < JuvHeader::StoredSize)
        return std::nullopt;
    platform::ByteReader in(stream, Signature.size());
    JuvHeader header;
    header.attributeFlags = in.U32();
    header.unitsPerInch = in.U32();
    header.formatVersion = in.U32();
    header.sourceName = in.Field(SourceNameSize);
    header.sourceFormat = in.U32();
    header.minX = in.I32();
    header.maxX = in.I32();
    header.minY = in.I32();
    header.maxY = in.I32();
    const platform::ByteView pens = in.Take(header.pensUsed.size() / 8);
    for (std::size_t pen = 0; pen < header.pensUsed.size(); ++pen)
        header.pensUsed[pen] = (pens[pen / 8] >> pen % 8 & 1) != 0;
    header.moveCount = in.U32();
    header.drawCount = in.U32();
    header.polygonCount = in.U32();
    return header;
}

std::vector<std::uint8_t> StoreJuvHeader(const JuvHeader& header)
{
    platform::Bytes pens(header.pensUsed.size() / 8);
    for (std::size_t pen = 0; pen < header.pensUsed.size(); ++pen)
        pens[pen / 8] |= std::uint8_t(header.pensUsed[pen] << pen % 8);

    platform::ByteWriter out;
    out.Put(Signature).U32(header.attributeFlags).U32(header.unitsPerInch);
    // The name is only shown as a title, never opened, so a long one may be cut.
    out.U32(header.formatVersion).Field(header.sourceName, SourceNameSize).U32(header.sourceFormat);
    out.I32(header.minX).I32(header.maxX).I32(header.minY).I32(header.maxY).Put(pens);
    out.U32(header.moveCount).U32(header.drawCount).U32(header.polygonCount);
    return out.Release();
}

} // namespace imaging
