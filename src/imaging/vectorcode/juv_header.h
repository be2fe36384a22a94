// The head of a vector-code (JUV) stream, and the constants that its writer and readers share.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace imaging {

inline constexpr int JuvUnitsPerInch = 400;
/// The format that the encoder writes; any other number marks the older one.
inline constexpr std::uint32_t JuvFormatVersion = 401;
/// The pen number with which a width applies to all pens.
inline constexpr std::uint16_t EveryPen = 256;

/// Bits of `JuvHeader::attributeFlags`: the attribute commands that a stream uses.
namespace JuvAttribute {
inline constexpr std::uint32_t Raster = 0x01;
inline constexpr std::uint32_t PenColor = 0x02;
inline constexpr std::uint32_t PenWidth = 0x04;
inline constexpr std::uint32_t Pattern = 0x08;
inline constexpr std::uint32_t LineScreen = 0x10;
inline constexpr std::uint32_t FillScreen = 0x20;
inline constexpr std::uint32_t EffectMode = 0x40;
} // namespace JuvAttribute

/// A 64 x 64 pattern, two words to a row.
using JuvPattern = std::array<std::uint32_t, 128>;
using JuvSmallPattern = std::array<std::uint32_t, 32>;

struct JuvHeader {
    static constexpr std::size_t SignatureSize = 5;
    static constexpr std::size_t BlockSize = 336;
    /// Where the code begins.
    static constexpr std::size_t StoredSize = SignatureSize + BlockSize;

    std::uint32_t attributeFlags = 0;
    std::uint32_t unitsPerInch = JuvUnitsPerInch;
    std::uint32_t formatVersion = JuvFormatVersion;
    std::string sourceName;
    std::uint32_t sourceFormat = 0;
    std::int32_t minX = 0;
    std::int32_t maxX = JuvUnitsPerInch;
    std::int32_t minY = 0;
    std::int32_t maxY = JuvUnitsPerInch;
    std::bitset<256> pensUsed;
    std::uint32_t moveCount = 0;
    std::uint32_t drawCount = 0;
    std::uint32_t polygonCount = 0;

    bool operator==(const JuvHeader&) const = default;
};

/// The header of a whole stream; nothing when the stream is too short to have one.
std::optional<JuvHeader> ReadJuvHeader(std::span<const std::uint8_t> stream);

/// The signature and the header block, as they begin a stream.
std::vector<std::uint8_t> StoreJuvHeader(const JuvHeader& header);

} // namespace imaging
