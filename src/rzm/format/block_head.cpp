#include "rzm/format/block_head.h"

#include "basekit/checksums.h"

namespace rzm {

std::array<std::uint8_t, BlockHeadSize> BlockHead::Encode() const
{
    platform::ByteWriter writer;
    writer.U16(Type).U32(BlockSize).U32(HeaderSize).U32(DataSize);
    writer.U8(Compressed).U8(Encryption).U16(VersionMajor).U16(VersionMinor);
    writer.U32(basekit::Crc32(writer.View()));
    std::array<std::uint8_t, BlockHeadSize> head{};
    std::copy_n(writer.View().begin(), BlockHeadSize, head.begin());
    return head;
}

std::optional<BlockHead> BlockHead::Decode(platform::ByteView head)
{
    if (head.size() < BlockHeadSize)
        return std::nullopt;
    platform::ByteReader reader(head.first(BlockHeadSize));
    BlockHead result;
    result.Type = reader.U16();
    result.BlockSize = reader.U32();
    result.HeaderSize = reader.U32();
    result.DataSize = reader.U32();
    result.Compressed = reader.U8();
    result.Encryption = reader.U8();
    result.VersionMajor = reader.U16();
    result.VersionMinor = reader.U16();
    if (reader.U32() != basekit::Crc32(head.first(20)))
        return std::nullopt;
    return result;
}

} // namespace rzm
