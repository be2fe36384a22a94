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

    enum class Stored { OwnName, Updated, Added, Full };
    /// An announcement whose address word has been settled already. `now` is the tick count.
    Stored Store(records::StationRecord announcement, std::uint32_t now);

    /// Marks stale every entry not heard for more than `limit` milliseconds of ticks.
    void Age(std::uint32_t now, std::uint32_t limit);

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
    std::vector<std::uint8_t> block_;
    std::size_t count_ = 1;
};

} // namespace lanlink
