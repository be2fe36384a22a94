// The stations and queues heard on the network. Entry 0 is this station's own record.
#pragma once

#include "records/station_record.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace lanlink {

/// Every entry is written and read whole under one lock. The block of stored records stays at one
/// address for as long as the table lives, for a caller that reads it in place.
class StationTable {
public:
    static constexpr std::size_t Capacity = 100;

    StationTable();

    void SetOwn(const records::StationRecord& own);
    [[nodiscard]] records::StationRecord Own() const;
    void SetOwnStatus(const std::array<std::uint8_t, records::StationRecord::StatusAreaSize>& area);

    enum class Stored { OwnName, Updated, Added, Full, Claimed };
    /// An announcement whose address word has been settled already. `now` is the tick count;
    /// `source` the address, as stored, that the packet came from (by default its address word).
    /// An entry heard within `freshFor` ticks belongs to the source that it was heard from: a
    /// record of the same station and queue from another source that would move it to another
    /// address or folder or change its passwords is not stored (Claimed), and the rival claim is
    /// logged, once for each rival. Once the holder has gone unheard for that long, any source may
    /// take it.
    Stored Store(records::StationRecord announcement, std::uint32_t now,
                 std::optional<std::uint32_t> source = std::nullopt,
                 std::uint32_t freshFor = UINT32_MAX);

    /// Marks stale every entry not heard for more than `limit` milliseconds of ticks, and forgets
    /// rival claims as old.
    void Age(std::uint32_t now, std::uint32_t limit);

    /// The address, as stored, that a rival claim of entry `index` (1 and on) is heard from, while
    /// another source claims the entry's station and queue; 0 when none does. It is the source and
    /// not the address that the claim names, which may be the holder's own.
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

    mutable std::mutex mutex_;
    /// Of each entry: who holds it, and who else claims it.
    struct Claim {
        std::uint32_t holder = 0; ///< the source the entry was stored from
        std::uint32_t rivalSource = 0;
        std::uint32_t rivalAddress = 0;
        std::uint32_t rivalTime = 0;
    };

    std::vector<std::uint8_t> block_;
    std::vector<Claim> claims_;
    std::size_t count_ = 1;
};

} // namespace lanlink
