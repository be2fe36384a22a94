// The ".yza" archive file: a header with two texts, a table of entries, their names, their packed
// streams and a trailer.
#pragma once

#include "platform/bytes.h"
#include "platform/clock.h"

#include <string>
#include <vector>

namespace archpack {

/// A header text holds 80 bytes and a terminator.
inline constexpr std::size_t TextFieldSize = 81;

/// The size and offset of an entry whose file was not packed.
inline constexpr std::uint32_t NotPacked = 0xFFFFFFFF;

namespace attribute {
inline constexpr std::uint32_t ReadOnly = 0x01;
inline constexpr std::uint32_t Hidden = 0x02;
inline constexpr std::uint32_t Archive = 0x20;
} // namespace attribute

struct ArchiveEntry {
    bool IsPacked() const { return size != NotPacked; }

    std::string name; ///< Without a folder.
    platform::FileTime modified;
    std::uint32_t attributes = 0;
    std::uint32_t size = NotPacked;
    std::uint32_t packedSize = NotPacked;
    std::uint32_t dataOffset = NotPacked;
    const ArchiveEntry* next = nullptr; ///< Only in the list that decompressInfo gives.
};

struct ArchiveDirectory {
    std::string text1; ///< By custom the sender's name,
    std::string text2; ///< and company.
    /// False when a stored text does not end within its field: neither text was read, and a
    /// caller's buffers keep what they held.
    bool textsRead = true;
    std::vector<ArchiveEntry> entries;
};

/// Appends ".yza" unless the path is a name with that extension.
std::string AddArchiveExtension(const std::string& path);

/// Whether a name can be that of a file directly in the target folder, here and on other stations.
bool IsPlainName(std::string_view name);

/// Whether the file begins as an archive and is long enough to hold an entry.
bool LooksLikeArchive(platform::ByteView file);

/// Throws platform::FormatError unless the file is whole and every stream lies within it.
ArchiveDirectory ReadArchiveDirectory(platform::ByteView file);

/// All that goes in front of the streams. Its length depends only on the names.
platform::Bytes EncodeArchiveDirectory(const ArchiveDirectory& directory, std::uint32_t fileSize);

inline constexpr std::string_view Trailer{"YZA\0", 4};

} // namespace archpack
