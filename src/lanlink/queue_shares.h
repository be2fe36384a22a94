// The queues that this station shares, their announcements, and the access their passwords grant.
#pragma once

#include "records/station_record.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lanlink {

/// What a password opens on a queue: nothing, sending, and two further levels of the shop's own.
enum AccessLevel { NoAccess = 0, Level1 = 1, Level2 = 2, Level3 = 3 };

/// The highest level whose password is `password`. An empty password field grants its level only
/// when the fields below it are empty too, so that a lone sending password is always asked for.
[[nodiscard]] AccessLevel CheckAccess(const records::StationRecord& queue,
                                      std::string_view password);

/// The packet that announces `queue` of the station `own`.
[[nodiscard]] records::StationRecord BuildAnnouncement(const records::StationRecord& own,
                                                       const records::QueueShareRecord& queue,
                                                       std::uint32_t address);

class QueueShares {
public:
    static constexpr std::size_t Capacity = 10;

    enum class Change { Refused, Added, Replaced };
    /// A queue of a name already held is replaced, also by a disabled one, which is then kept but
    /// not announced.
    Change Set(records::QueueShareRecord queue, bool enabled);

    [[nodiscard]] std::vector<records::QueueShareRecord> Enabled() const;
    /// The enabled queue whose folder text is `announced`, as a peer names it back.
    [[nodiscard]] std::optional<records::QueueShareRecord>
    FindByFolder(std::string_view announced) const;
    /// The enabled queue whose folder is `folder` on this station's disk.
    [[nodiscard]] std::optional<records::QueueShareRecord>
    FindByResolvedFolder(const std::string& folder) const;

private:
    mutable std::mutex mutex_;
    std::vector<records::QueueShareRecord> queues_;
};

} // namespace lanlink
