// The directory block: always the last block of the file. It lists where every block lies and
// carries the document's own properties; its last 10 bytes are the tail by which a reader finds
// it from the end of the file.
#pragma once

#include "rzm/container/rzm_records.h"

#include <array>
#include <string>
#include <vector>

namespace rzm {

inline constexpr std::size_t TailSize = 10;
inline constexpr std::size_t PasswordRecordSize = 39;
inline constexpr std::size_t KeyTokenSize = 12;
inline constexpr std::uint16_t CurrentFormatMajor = 1;
inline constexpr std::uint16_t CurrentFormatMinor = 9;

struct DirectoryProperties {
    std::uint16_t FormatMajor = CurrentFormatMajor;
    std::uint16_t FormatMinor = CurrentFormatMinor;
    /// Low bytes of the directory head's version words, as read.
    std::uint8_t HeadMajor = 0;
    std::uint8_t HeadMinor = 0;
    platform::Guid Security;
    std::array<std::uint8_t, PasswordRecordSize> PasswordRecord{};
    platform::FileTime Created;
    platform::FileTime Modified;
    std::array<std::uint8_t, KeyTokenSize> KeyToken{};
    std::uint32_t KeepRevisionHistory = 0;
    std::uint32_t ActivePage = 0;
    std::string Release, Vault, Account, Client, Project, Issue, Discipline, Sheet, Description,
        Seed;
    std::uint32_t PrintSequence = 0;
    std::string CDSerialNum;
    std::string DatabaseGuid;
    platform::FileTime HeaderModified;
    platform::FileTime LastSync;
    std::string ContainerGuid;
    std::string DisciplineGuid;
    std::uint32_t MiniRZM = 0;
    std::uint32_t CreationApp = 0;
    std::uint16_t CreationAppVerMajor = 0;
    std::uint16_t CreationAppVerMinor = 0;
    platform::FileTime PrintSequenceModified;
    platform::FileTime SheetModified;
    platform::FileTime DescriptionModified;
    platform::FileTime ContainerGuidModified;
    platform::FileTime DisciplineGuidModified;
    std::string RevisionNumber;
    platform::Bytes Extra;

    bool IsLegacy() const { return FormatMajor <= 1 && FormatMinor <= 4; }
};

/// The directory fields that keep their own modified time, by the number that snapshots give them
/// (print sequence, sheet, description, container GUID, discipline GUID): their modified times.
inline constexpr std::size_t TimedFieldCount = 5;
inline constexpr platform::FileTime DirectoryProperties::*TimedFields[TimedFieldCount] = {
    &DirectoryProperties::PrintSequenceModified, &DirectoryProperties::SheetModified,
    &DirectoryProperties::DescriptionModified, &DirectoryProperties::ContainerGuidModified,
    &DirectoryProperties::DisciplineGuidModified};

/// The size of the whole directory block with `entries` table records.
std::uint32_t DirectorySize(const DirectoryProperties& dir, std::size_t entries);

/// The whole block: head, fields and tail. Throws TextTooLong.
platform::Bytes EncodeDirectory(const DirectoryProperties& dir,
                                const std::vector<tagRZMDirEntry>& entries);

/// Reads a whole directory block. The key-check token is only copied; the caller tests it. Throws
/// FormatError when the block is damaged.
void DecodeDirectory(platform::ByteView block, DirectoryProperties& dir,
                     std::vector<tagRZMDirEntry>& entries);

/// The size of the directory block that a file's last bytes announce, or 0 when they are not a
/// tail.
std::uint32_t ReadTail(platform::ByteView lastBytes);

} // namespace rzm
