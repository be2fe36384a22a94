#include "lanlink/station_table.h"

#include "lanlink/station_status.h"
#include "platform/log.h"

#include <fmt/format.h>

#include <algorithm>

namespace lanlink {

using records::StationRecord;

namespace {

std::span<std::uint8_t> EntryBytes(std::vector<std::uint8_t>& block, std::size_t index)
{
    return std::span(block).subspan(index * StationRecord::StoredSize, StationRecord::StoredSize);
}

} // namespace

StationTable::StationTable() : block_(Capacity * StationRecord::StoredSize), claims_(Capacity) {}

StationRecord StationTable::Read(std::size_t index) const
{
    return records::Decode<StationRecord>(
        std::span(block_).subspan(index * StationRecord::StoredSize, StationRecord::StoredSize));
}

void StationTable::Write(std::size_t index, const StationRecord& record)
{
    std::ranges::copy(records::Encode(record), EntryBytes(block_, index).begin());
}

void StationTable::SetOwn(const StationRecord& own)
{
    const std::scoped_lock lock(mutex_);
    Write(0, own);
}

StationRecord StationTable::Own() const
{
    const std::scoped_lock lock(mutex_);
    return Read(0);
}

void StationTable::SetOwnStatus(const std::array<std::uint8_t, StationRecord::StatusAreaSize>& area)
{
    const std::scoped_lock lock(mutex_);
    StationRecord own = Read(0);
    own.KindWord = static_cast<std::uint32_t>(StationRecord::Kind::QueueAnnouncement);
    own.StatusArea = area;
    Write(0, own);
}

StationTable::Stored StationTable::Store(StationRecord announcement, std::uint32_t now,
                                         std::optional<std::uint32_t> source,
                                         std::uint32_t freshFor)
{
    const std::scoped_lock lock(mutex_);
    // Our own broadcasts come back, and a station of the same name is not another station.
    if (announcement.StationName == Read(0).StationName)
        return Stored::OwnName;
    announcement.ReceiveTime = now;
    const std::uint32_t from = source.value_or(announcement.Address);
    for (std::size_t i = 1; i < count_; ++i) {
        const StationRecord known = Read(i);
        if (known.StationName != announcement.StationName ||
            known.QueueName != announcement.QueueName)
            continue;
        Claim& claim = claims_[i];
        // Unsigned, so that the tick count may wrap.
        const bool fresh =
            StationRecord::IsAddress(known.Address) && now - known.ReceiveTime <= freshFor;
        // Where its jobs would go, and who may send them.
        const bool moves = announcement.Address != known.Address ||
                           announcement.Folder != known.Folder ||
                           announcement.Level1Password != known.Level1Password ||
                           announcement.Level2Password != known.Level2Password ||
                           announcement.Level3Password != known.Level3Password;
        if (fresh && from != claim.holder && moves) {
            if (claim.rivalSource != from || claim.rivalAddress != announcement.Address) {
                platform::LogWarning(fmt::format(
                    "Two stations claim the queue {} of {}: the one heard from {} (at {}) keeps "
                    "it, and the one heard from {}, which names {}, is not listed in its place "
                    "while the first is heard. Jobs printed to that queue go to {}.",
                    known.QueueName, known.StationName, AddressOfStored(claim.holder).Dotted(),
                    AddressOfStored(known.Address).Dotted(), AddressOfStored(from).Dotted(),
                    AddressOfStored(announcement.Address).Dotted(),
                    AddressOfStored(known.Address).Dotted()));
            }
            claim.rivalSource = from;
            claim.rivalAddress = announcement.Address;
            claim.rivalTime = now;
            return Stored::Claimed;
        }
        if (from != claim.holder && !fresh && moves)
            platform::LogInfo(fmt::format(
                "The queue {} of {}, unheard for a while at {}, is now listed as heard from {}, "
                "at {}.",
                known.QueueName, known.StationName, AddressOfStored(claim.holder).Dotted(),
                AddressOfStored(from).Dotted(), AddressOfStored(announcement.Address).Dotted()));
        // The same record heard on a second network of this station leaves the holder as it is.
        if (from != claim.holder && !fresh)
            claim = {.holder = from};
        Write(i, announcement);
        return Stored::Updated;
    }
    if (count_ >= Capacity)
        return Stored::Full;
    claims_[count_] = {.holder = from};
    Write(count_++, announcement);
    return Stored::Added;
}

void StationTable::Age(std::uint32_t now, std::uint32_t limit)
{
    const std::scoped_lock lock(mutex_);
    for (std::size_t i = 1; i < count_; ++i) {
        StationRecord entry = Read(i);
        // Unsigned, so that the tick count may wrap.
        const bool marked =
            entry.Address == StationRecord::Unknown || entry.Address == StationRecord::Stale;
        if (now - entry.ReceiveTime > limit && !marked) {
            entry.Address = StationRecord::Stale;
            Write(i, entry);
        }
        Claim& claim = claims_[i];
        if (claim.rivalSource != 0 && now - claim.rivalTime > limit)
            claim = {.holder = claim.holder};
    }
}

std::uint32_t StationTable::Rival(std::size_t index) const
{
    const std::scoped_lock lock(mutex_);
    return index >= 1 && index < count_ ? claims_[index].rivalSource : 0;
}

std::optional<StationRecord> StationTable::Entry(std::size_t index) const
{
    const std::scoped_lock lock(mutex_);
    if (index == 0 || index >= count_)
        return std::nullopt;
    return Read(index);
}

std::size_t StationTable::Count() const
{
    const std::scoped_lock lock(mutex_);
    return count_;
}

} // namespace lanlink
