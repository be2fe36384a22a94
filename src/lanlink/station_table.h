// The stations and queues heard on the network. Entry 0 is this station's own record.
#pragma once

#include "lanlink/peer_log.h"
#include "records/station_record.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace lanlink {

/// Every entry is written and read whole under one lock. The block of stored records stays at one
/// address for as long as the table lives, for a caller that reads it in place; an entry keeps its
/// place, and one that gives way to another station's queue is replaced where it stands.
class StationTable {
public:
    static constexpr std::size_t Capacity = 100;
    /// Queues that one station may hold listed at once, as many as a station shares.
    static constexpr std::size_t EntriesPerStation = 10;

    explicit StationTable(PeerLog::Limits logLimits = {});

    void SetOwn(const records::StationRecord& own);
    [[nodiscard]] records::StationRecord Own() const;
    void SetOwnStatus(const std::array<std::uint8_t, records::StationRecord::StatusAreaSize>& area);

    enum class Stored {
        OwnName,
        Updated, ///< refreshed, or taken over once it had gone unheard
        Added,
        Full,      ///< no place to be had
        Claimed,   ///< a rival claim of a queue heard lately, not stored
        Bounded,   ///< its station holds as many entries as a station may
        Replaced,  ///< stored in the place of another station's entry
        NoAddress, ///< its address word, settled, is still one of the marks that are no address
    };
    /// An announcement whose address word has been settled already. `now` is the tick count;
    /// `source` the address, as stored, that the packet came from (by default its address word).
    /// An entry heard within `freshFor` ticks keeps the address, folder and passwords it has: a
    /// record that names the same ones refreshes it, whatever its source, and one that differs is
    /// not stored (Claimed) but logged as a rival, once for each. The source of a packet proves
    /// nothing on a LAN, so it earns no right to change an entry. Once nothing that agrees has been
    /// heard for that long, the next record takes the entry.
    ///
    /// A station, known by the address that a record names or the one it comes from, holds at
    /// most `EntriesPerStation` entries heard lately: beyond them, neither a new queue nor one
    /// that went unheard is listed. A new queue in a full table takes the place
    /// of the entry unheard for longest, else of the newest entry of the station that holds most,
    /// when that one holds at least two more than the newcomer's.
    Stored Store(records::StationRecord announcement, std::uint32_t now,
                 std::optional<std::uint32_t> source = std::nullopt,
                 std::uint32_t freshFor = UINT32_MAX);

    /// Marks stale every entry not heard for more than `limit` milliseconds of ticks, and forgets
    /// rival claims as old.
    void Age(std::uint32_t now, std::uint32_t limit);

    /// The address of the station whose claim of entry `index` (1 and on) is not listed, while one
    /// is heard; 0 when none is. It is the address the claim names where that differs from the
    /// entry's, else the source it came from.
    [[nodiscard]] std::uint32_t Rival(std::size_t index) const;

    /// Entry 1 and on; none past the used ones.
    [[nodiscard]] std::optional<records::StationRecord> Entry(std::size_t index) const;
    /// Used entries, the own one included.
    [[nodiscard]] std::size_t Count() const;

    /// The stored records, `Capacity` of them.
    [[nodiscard]] std::uint8_t* Block() { return block_.data(); }

private:
    [[nodiscard]] records::StationRecord Read(std::size_t index) const;
    void Write(std::size_t index, const records::StationRecord& record);
    /// The place for a new station and queue in a full table, if one is to be had.
    [[nodiscard]] std::optional<std::size_t>
    PlaceInFullTable(const std::vector<records::StationRecord>& entries, std::size_t newcomerHolds,
                     std::uint32_t now, std::uint32_t freshFor) const;
    /// Logs, once for each rival, a record that would change entry `index`, heard lately, and
    /// keeps it for `Rival`.
    Stored NoteRival(std::size_t index, const records::StationRecord& known,
                     const records::StationRecord& rival, std::uint32_t from,
                     std::string_view differs, std::uint32_t freshFor);
    /// Entries heard lately, other than `except`, of the station known by `address` or `source`.
    [[nodiscard]] std::size_t Holds(const std::vector<records::StationRecord>& entries,
                                    std::uint32_t address, std::uint32_t source, std::uint32_t now,
                                    std::uint32_t freshFor, std::size_t except = 0) const;

    mutable std::mutex mutex_;
    /// Of each entry: where it was taken from, and who else claims it.
    struct Claim {
        std::uint32_t source = 0;  ///< the source of the record that took the entry
        std::uint32_t address = 0; ///< the address it names, kept while it is marked stale
        std::uint64_t placed = 0;  ///< when it was taken, in the order of the table's takings
        std::uint32_t rivalSource = 0;
        std::uint32_t rivalAddress = 0;
        std::uint32_t rivalShown = 0;
        std::uint32_t rivalTime = 0;
    };

    std::vector<std::uint8_t> block_;
    std::vector<Claim> claims_;
    std::size_t count_ = 1;
    std::uint64_t placings_ = 0;
    PeerLog log_;
};

} // namespace lanlink
