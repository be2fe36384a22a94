// The time snapshot: a compact listing of every block's GUID and times, by which two copies of one
// document find out which blocks each has newer.
#pragma once

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/guid.h"

#include <optional>
#include <string>
#include <vector>

namespace rzm {

inline constexpr std::size_t SnapShotHeadSize = 75;
inline constexpr std::size_t SnapShotEntrySize = 36;
/// The kind of the entries of the five directory fields that carry their own modified times.
inline constexpr std::uint16_t FieldEntryKind = 512;
/// The document user block in which a transfer carries its sender's snapshot.
inline constexpr std::string_view SnapShotBlockName = "RZMTimeSnapShot";

struct SnapShotEntry {
    std::uint16_t kind = 0;
    platform::FileTime modified;       ///< slot A
    platform::FileTime headerModified; ///< slot B
    platform::Guid guid;
    /// For a page: how many of its blocks' entries follow; for a field: its number.
    std::uint16_t count = 0;
};

struct SnapShot {
    std::uint16_t versionMinor = 1;
    std::string databaseGuid;
    platform::FileTime modified;
    platform::FileTime lastSync;
    std::uint32_t mini = 0;
    std::vector<SnapShotEntry> entries;

    platform::Bytes Encode() const;
    /// None when the bytes are short or do not start as a snapshot.
    static std::optional<SnapShot> Decode(platform::ByteView bytes);
    bool Lists(const platform::Guid& guid) const;
};

/// Offset of the last synchronisation time in the stored form.
inline constexpr std::size_t SnapShotLastSyncOffset = 63;

} // namespace rzm
