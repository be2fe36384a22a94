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

/// What of where the queue's jobs go, and who may send them, a record would change in an entry
/// last listed at `address`; none when it agrees.
std::optional<std::string_view> Difference(const StationRecord& entry, std::uint32_t address,
                                           const StationRecord& heard)
{
    if (heard.Address != address)
        return "another address";
    if (heard.Folder != entry.Folder)
        return "another folder";
    if (heard.Level1Password != entry.Level1Password ||
        heard.Level2Password != entry.Level2Password ||
        heard.Level3Password != entry.Level3Password)
        return "other passwords";
    return std::nullopt;
}

/// The difference, said after the address a record names; the address says itself.
std::string With(std::string_view differs)
{
    return differs == "another address" ? std::string() : fmt::format(", with {}", differs);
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
    // A source of 0.0.0.0, 1.0.0.0 or 2.0.0.0 leaves the word one of the marks that are no
    // address; listed, it would end the list that the main program reads, or show as stale.
    if (!StationRecord::IsAddress(announcement.Address))
        return Stored::NoAddress;
    announcement.ReceiveTime = now;
    const std::uint32_t from = source.value_or(announcement.Address);
    const std::string peer = Dotted(from);
    std::vector<StationRecord> entries(count_);
    for (std::size_t i = 1; i < count_; ++i)
        entries[i] = Read(i);
    const auto sameName = [&](const StationRecord& entry) {
        return entry.StationName == announcement.StationName &&
               entry.QueueName == announcement.QueueName;
    };
    const std::size_t listed = static_cast<std::size_t>(
        std::ranges::find_if(entries.begin() + 1, entries.end(), sameName) - entries.begin());
    // What the station holds besides this queue's entry, if it is listed.
    const std::size_t holds = Holds(entries, announcement.Address, from, now, freshFor, listed);
    const auto bounded = [&] {
        log_.Warning(peer, "a station's queue was not listed",
                     fmt::format("The queue {} of {}, heard from {} and at {}, is not listed: that "
                                 "station holds {} queues listed already.",
                                 announcement.QueueName, announcement.StationName, peer,
                                 Dotted(announcement.Address), EntriesPerStation));
        return Stored::Bounded;
    };

    if (listed < count_) {
        const StationRecord& known = entries[listed];
        Claim& claim = claims_[listed];
        const bool fresh = Fresh(known, now, freshFor);
        const auto differs = Difference(known, claim.address, announcement);
        if (differs && fresh)
            return NoteRival(listed, known, announcement, from, *differs, freshFor);
        // An entry that has gone unheard is taken, or revived, as a new one would be listed.
        if (!fresh && holds >= EntriesPerStation)
            return bounded();
        if (differs) {
            log_.Info(peer, "a listed queue moved",
                      fmt::format("The queue {} of {}, unheard for a while at {}, is now listed at "
                                  "{}{}, as heard from {}.",
                                  known.QueueName, known.StationName, Dotted(claim.address),
                                  Dotted(announcement.Address), With(*differs), peer));
            claim = {.source = from, .address = announcement.Address, .placed = ++placings_};
        }
        Write(listed, announcement);
        return Stored::Updated;
    }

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

StationTable::Stored StationTable::NoteRival(std::size_t index, const StationRecord& known,
                                             const StationRecord& rival, std::uint32_t from,
                                             std::string_view differs, std::uint32_t freshFor)
{
    Claim& claim = claims_[index];
    if (claim.rivalSource != from || claim.rivalAddress != rival.Address) {
        const std::string peer = Dotted(from);
        log_.Warning(
            peer, "a rival claim of a listed queue",
            fmt::format(
                "Two claims of the queue {} of {}: it is listed at {}, and a record from {} "
                "names {}{}. The listed one keeps the queue while it is heard, "
                "and jobs printed to it go to {}. Where that station's queue has really "
                "changed, it is listed anew once the listed record has not been heard for "
                "{} s.",
                known.QueueName, known.StationName, Dotted(known.Address), peer,
                Dotted(rival.Address), With(differs), Dotted(known.Address), freshFor / 1000));
    }
    claim.rivalSource = from;
    claim.rivalAddress = rival.Address;
    claim.rivalShown = rival.Address != known.Address ? rival.Address : from;
    claim.rivalTime = rival.ReceiveTime;
    return Stored::Claimed;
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
