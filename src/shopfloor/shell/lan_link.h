// The LAN link library, bound once at start-up: this station's record, the stations heard on the
// network, its shared queues, and the sending of jobs to other stations.
#pragma once

#include "platform/module.h"
#include "platform/progress.h"
#include "records/destination.h"
#include "records/station_record.h"
#include "shopfloor/settings/working_values.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace shopfloor::shell {

/// A line of the printer list menu: a queue of another station.
struct PrinterListEntry {
    static constexpr int FirstCommand = 36000;

    int command = 0; ///< FirstCommand plus the entry's index in the station table.
    std::string text;
    bool usable = false; ///< False while the station has not been heard for a while.
};

/// The queues of `stations` (the table from its second entry on) that print to an output that this
/// station has too. The list ends at the first entry that holds no address. `rivals` holds, for
/// each entry, the address that another station claiming its name is heard from, or 0; such a line
/// says so.
[[nodiscard]] std::vector<PrinterListEntry>
PrinterList(const std::vector<records::StationRecord>& stations, records::Destination installed,
            const std::vector<std::uint32_t>& rivals = {});

/// The line that names a station's queue, and, when another station claims the same name, says so
/// with both addresses.
[[nodiscard]] std::string StationQueueLine(const records::StationRecord& station,
                                           std::uint32_t rival);

/// The queue of another station that the plain print goes to once a print there arrived, as the
/// settings keep it; none before the first.
[[nodiscard]] std::optional<records::StationRecord>
RememberedStation(const PrintValues::NetworkPrinter& stored);

/// What names one queue of one station, whatever the letter case of the names.
[[nodiscard]] std::string QueueKeyOf(const records::StationRecord& station);

class LanLink {
public:
    /// One file of a job, as delivery::SendJobToLanServer asks for it.
    using FileSender = std::function<int(const std::string& path, int job, platform::Progress*)>;

    inline static const std::string LibraryName = "LanLink.DLL";

    /// None, with the reason logged, when the library is missing, of another version, or cannot
    /// start; the station then offers no network destinations.
    static std::optional<LanLink> Bind(records::Destination installedOutputs,
                                       const std::string& library = LibraryName);

    /// The record that this station announces itself with.
    static records::StationRecord OwnRecord(records::Destination installedOutputs);

    /// The stations' queues heard so far, each copied whole; a stale one has the address word 2.
    [[nodiscard]] std::vector<records::StationRecord> Stations() const;

    /// For each of Stations(), the address that another station claiming its station and queue
    /// name is heard from, or 0.
    [[nodiscard]] std::vector<std::uint32_t> Rivals(std::size_t count) const;

    /// Shares a queue, or with `enable` false stops announcing it. False when the link refuses it.
    bool AnnounceQueue(const records::QueueShareRecord& queue, bool enable) const;

    /// The access level that `password` gives on a station's queue; 0 for none.
    [[nodiscard]] int CheckAccess(const records::StationRecord& queue,
                                  const std::string& password) const;

    /// Adds a server's address to those that are asked for their queues; with `remember` also to
    /// the stored ones. False when the link refuses it.
    bool AddPollAddress(const std::string& address, bool remember) const;
    /// Asks the configured information server for the remote sites list, which arrives in
    /// `folder`. False when the request could not go out.
    bool RequestWebList(const std::string& folder) const;

    /// Sends the files of a job, one call each, to the queue of a table entry.
    [[nodiscard]] FileSender SenderTo(const records::StationRecord& queue) const;

private:
    explicit LanLink(platform::Module library) : library_(library) {}

    platform::Module library_;
};

} // namespace shopfloor::shell
