// The 24-byte head that starts every block of a layered document, and the block kinds.
#pragma once

#include "platform/bytes.h"

#include <array>
#include <cstdint>
#include <optional>

namespace rzm {

inline constexpr std::size_t BlockHeadSize = 24;
/// The file starts with these 4 bytes, and the directory's tail ends with them.
inline constexpr std::array<std::uint8_t, 4> Magic = {'R', 'Z', 'M', 0};
inline constexpr std::size_t MagicSize = Magic.size();
/// Offsets and sizes are stored in 32 bits.
inline constexpr std::uint64_t LargestOffset = 0xFFFFFFFFu;

/// Kinds of the document's own blocks.
namespace DocKind {
inline constexpr std::uint16_t Page = 0;
inline constexpr std::uint16_t PenSet = 1;
inline constexpr std::uint16_t StampImage = 2;
inline constexpr std::uint16_t Shop = 3;
inline constexpr std::uint16_t Customer = 4;
inline constexpr std::uint16_t Directory = 6;
inline constexpr std::uint16_t UserBlock = 256;
} // namespace DocKind

/// Kinds of the blocks inside a page, in the order in which they lie there.
namespace PageKind {
inline constexpr std::uint16_t Drawing = 0;
inline constexpr std::uint16_t Preview = 1;
inline constexpr std::uint16_t Thumbnail = 2;
inline constexpr std::uint16_t RedLine = 3;
inline constexpr std::uint16_t Stamp = 4;
inline constexpr std::uint16_t Info = 5;
inline constexpr std::uint16_t TitleBlock = 6;
inline constexpr std::uint16_t StampPreview = 7;
inline constexpr std::uint16_t UserBlock = 256;
} // namespace PageKind

/// Block head encryption byte.
inline constexpr std::uint8_t NoCipher = 0;
inline constexpr std::uint8_t Rc4Cipher = 1;

struct BlockHead {
    std::uint16_t Type = 0;
    /// The whole block, head included.
    std::uint32_t BlockSize = 0;
    std::uint32_t HeaderSize = 0;
    /// The data before compression.
    std::uint32_t DataSize = 0;
    std::uint8_t Compressed = 0;
    std::uint8_t Encryption = 0;
    std::uint16_t VersionMajor = 1;
    std::uint16_t VersionMinor = 0;

    std::array<std::uint8_t, BlockHeadSize> Encode() const;
    /// None when the check value does not match.
    static std::optional<BlockHead> Decode(platform::ByteView head);

    /// The data as it lies in the file, which may be deflated.
    std::uint32_t StoredSize() const { return BlockSize - BlockHeadSize - HeaderSize; }
    /// Header and data fit inside the block.
    bool SizesFit() const
    {
        return BlockSize >= BlockHeadSize && BlockSize - BlockHeadSize >= HeaderSize;
    }
};

} // namespace rzm
