#include "lanlink/station_table.h"

#include <algorithm>

namespace lanlink {

using records::StationRecord;

namespace {

std::span<std::uint8_t> EntryBytes(std::vector<std::uint8_t>& block, std::size_t index)
{
    return std::span(block).subspan(index * StationRecord::StoredSize, StationRecord::StoredSize);
}

} // namespace

StationTable::StationTable() : block_(Capacity * StationRecord::StoredSize) {}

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

StationTable::Stored StationTable::Store(StationRecord announcement, std::uint32_t now)
{
    const std::scoped_lock lock(mutex_);
    // Our own broadcasts come back, and a station of the same name is not another station.
    if (announcement.StationName == Read(0).StationName)
        return Stored::OwnName;
    announcement.ReceiveTime = now;
    for (std::size_t i = 1; i < count_; ++i) {
        const StationRecord known = Read(i);
        if (known.StationName == announcement.StationName &&
            known.QueueName == announcement.QueueName) {
            Write(i, announcement);
            return Stored::Updated;
        }
    }
    if (count_ >= Capacity)
        return Stored::Full;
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
    }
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
