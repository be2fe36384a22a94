#include "rzm/container/snapshot.h"

#include <algorithm>

namespace rzm {

namespace {
constexpr std::array<std::uint8_t, 8> Magic = {'R', 'Z', 'M', ' ', 'T', 'S', 'S', 0};
constexpr std::size_t GuidTextField = 41;
} // namespace

platform::Bytes SnapShot::Encode() const
{
    platform::ByteWriter out;
    out.Put(Magic).U16(1).U16(versionMinor).U16(SnapShotHeadSize);
    platform::Bytes guidText(GuidTextField, 0);
    std::copy_n(databaseGuid.begin(), std::min<std::size_t>(databaseGuid.size(), GuidTextField - 1),
                guidText.begin());
    out.Put(guidText).U64(modified.ticks).U64(lastSync.ticks).U32(mini);
    for (const SnapShotEntry& entry : entries)
        out.U16(entry.kind)
            .U64(entry.modified.ticks)
            .U64(entry.headerModified.ticks)
            .Put(entry.guid.ToBytes())
            .U16(entry.count);
    return out.Release();
}

std::optional<SnapShot> SnapShot::Decode(platform::ByteView bytes)
{
    if (bytes.size() < SnapShotHeadSize || !std::equal(Magic.begin(), Magic.end(), bytes.begin()))
        return std::nullopt;
    platform::ByteReader reader(bytes, Magic.size());
    SnapShot snap;
    reader.U16();
    snap.versionMinor = reader.U16();
    const std::uint16_t first = reader.U16();
    snap.databaseGuid =
        std::string(platform::AsText(reader.Take(GuidTextField)).substr(0, GuidTextField - 1));
    snap.databaseGuid.resize(std::strlen(snap.databaseGuid.c_str()));
    snap.modified.ticks = reader.U64();
    snap.lastSync.ticks = reader.U64();
    snap.mini = reader.U32();
    if (first < SnapShotHeadSize || first > bytes.size())
        return std::nullopt;
    reader.Seek(first);
    while (reader.Remaining() >= SnapShotEntrySize) {
        SnapShotEntry entry;
        entry.kind = reader.U16();
        entry.modified.ticks = reader.U64();
        entry.headerModified.ticks = reader.U64();
        entry.guid = platform::Guid::FromBytes(
            reader.Take(platform::Guid::Size).first<platform::Guid::Size>());
        entry.count = reader.U16();
        snap.entries.push_back(entry);
    }
    return snap;
}

bool SnapShot::Lists(const platform::Guid& guid) const
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const SnapShotEntry& e) { return e.guid == guid; });
}

} // namespace rzm
