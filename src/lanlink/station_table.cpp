#include "lanlink/station_table.h"

#include "lanlink/station_status.h"

#include <fmt/format.h>

#include <algorithm>

namespace lanlink {

using records::StationRecord;

namespace {

std::span<std::uint8_t> EntryBytes(std::vector<std::uint8_t>& block, std::size_t index)
{
    return std::span(block).subspan(index * StationRecord::StoredSize, StationRecord::StoredSize);
}

std::string Dotted(std::uint32_t stored)
{
    return AddressOfStored(stored).Dotted();
}

/// Where the queue's jobs go, and who may send them.
bool SameQueue(const StationRecord& a, std::uint32_t address, const StationRecord& b)
{
    return address == b.Address && a.Folder == b.Folder && a.Level1Password == b.Level1Password &&
           a.Level2Password == b.Level2Password && a.Level3Password == b.Level3Password;
}

} // namespace

StationTable::StationTable(PeerLog::Limits logLimits)
    : block_(Capacity * StationRecord::StoredSize), claims_(Capacity), log_(logLimits)
{}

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

namespace {

/// Heard lately. Unsigned, so that the tick count may wrap.
bool Fresh(const StationRecord& entry, std::uint32_t now, std::uint32_t freshFor)
{
    return StationRecord::IsAddress(entry.Address) && now - entry.ReceiveTime <= freshFor;
}

} // namespace

std::size_t StationTable::Holds(const std::vector<StationRecord>& entries, std::uint32_t address,
                                std::uint32_t source, std::uint32_t now, std::uint32_t freshFor,
                                std::size_t except) const
{
    std::size_t holds = 0;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (i != except && Fresh(entries[i], now, freshFor) &&
            (entries[i].Address == address || claims_[i].source == source))
            ++holds;
    }
    return holds;
}

std::optional<std::size_t> StationTable::PlaceInFullTable(const std::vector<StationRecord>& entries,
                                                          std::size_t newcomerHolds,
                                                          std::uint32_t now,
                                                          std::uint32_t freshFor) const
{
    std::optional<std::size_t> unheard;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (!Fresh(entries[i], now, freshFor) &&
            (!unheard || now - entries[i].ReceiveTime > now - entries[*unheard].ReceiveTime))
            unheard = i;
    }
    if (unheard)
        return unheard;
    std::size_t most = 0, newest = 0;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const std::size_t holds =
            Holds(entries, entries[i].Address, claims_[i].source, now, freshFor);
        if (holds > most || (holds == most && claims_[i].placed > claims_[newest].placed)) {
            most = holds;
            newest = i;
        }
    }
    // Two stations of equal shares never push each other's queues out in turn.
    if (newest == 0 || most < newcomerHolds + 2)
        return std::nullopt;
    return newest;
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
    const std::string peer = Dotted(from);
    std::vector<StationRecord> entries(count_);
    for (std::size_t i = 1; i < count_; ++i)
        entries[i] = Read(i);

    const auto bounded = [&] {
        log_.Warning(peer, "a station's queue was not listed",
                     fmt::format("The queue {} of {}, heard from {} and at {}, is not listed: that "
                                 "station holds {} queues listed already.",
                                 announcement.QueueName, announcement.StationName, peer,
                                 Dotted(announcement.Address), EntriesPerStation));
        return Stored::Bounded;
    };
    for (std::size_t i = 1; i < count_; ++i) {
        const StationRecord& known = entries[i];
        if (known.StationName != announcement.StationName ||
            known.QueueName != announcement.QueueName)
            continue;
        Claim& claim = claims_[i];
        const bool agrees = SameQueue(known, claim.address, announcement);
        if (Fresh(known, now, freshFor)) {
            if (agrees) {
                Write(i, announcement);
                return Stored::Updated;
            }
            if (claim.rivalSource != from || claim.rivalAddress != announcement.Address) {
                log_.Warning(
                    peer, "a rival claim of a listed queue",
                    fmt::format("Two stations claim the queue {} of {}: the one listed at {} keeps "
                                "it while it is heard, and a record from {} that names {}, with "
                                "another {}, is not listed in its place. Jobs printed to that "
                                "queue go to {}.",
                                known.QueueName, known.StationName, Dotted(known.Address), peer,
                                Dotted(announcement.Address),
                                announcement.Address != known.Address ? "address"
                                : announcement.Folder != known.Folder ? "folder"
                                                                      : "password",
                                Dotted(known.Address)));
            }
            claim.rivalSource = from;
            claim.rivalAddress = announcement.Address;
            claim.rivalShown = announcement.Address != known.Address ? announcement.Address : from;
            claim.rivalTime = now;
            return Stored::Claimed;
        }
        if (!agrees) {
            if (Holds(entries, announcement.Address, from, now, freshFor, i) >= EntriesPerStation)
                return bounded();
            log_.Info(peer, "a listed queue moved",
                      fmt::format("The queue {} of {}, unheard for a while at {}, is now listed at "
                                  "{}, as heard from {}.",
                                  known.QueueName, known.StationName, Dotted(claim.address),
                                  Dotted(announcement.Address), peer));
            claim = {.source = from, .placed = ++placings_};
        }
        claim.address = announcement.Address;
        Write(i, announcement);
        return Stored::Updated;
    }

    const std::size_t holds = Holds(entries, announcement.Address, from, now, freshFor);
    if (holds >= EntriesPerStation)
        return bounded();
    const Claim taken = {.source = from, .address = announcement.Address, .placed = ++placings_};
    if (count_ < Capacity) {
        claims_[count_] = taken;
        Write(count_++, announcement);
        return Stored::Added;
    }
    const auto place = PlaceInFullTable(entries, holds, now, freshFor);
    if (!place)
        return Stored::Full;
    const StationRecord& gone = entries[*place];
    log_.Write(Fresh(gone, now, freshFor) ? platform::LogLevel::Warning : platform::LogLevel::Info,
               peer, "a listed queue gave way",
               fmt::format("The station list is full: the queue {} of {}, heard from {}, is listed "
                           "in the place of the queue {} of {}, at {}.",
                           announcement.QueueName, announcement.StationName, peer, gone.QueueName,
                           gone.StationName, Dotted(claims_[*place].address)));
    claims_[*place] = taken;
    Write(*place, announcement);
    return Stored::Replaced;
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
            claim = {.source = claim.source, .address = claim.address, .placed = claim.placed};
    }
}

std::uint32_t StationTable::Rival(std::size_t index) const
{
    const std::scoped_lock lock(mutex_);
    return index >= 1 && index < count_ ? claims_[index].rivalShown : 0;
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
