// Printing on another station of the LAN: the job goes into that station's queue, with the options
// of its printer's settings dialog or with the job's own. The station used last can become the
// destination of the plain print command; it is found again by its name.
#pragma once

#include "records/station_record.h"
#include "shopfloor/sending/ui/station_send.h"

#include <map>
#include <optional>
#include <string>

namespace shopfloor::jobs {
class JobWindow;
}

namespace shopfloor::shell {
class Workspace;
}

namespace shopfloor::sending {

class StationPrinting {
public:
    explicit StationPrinting(shell::Workspace& workspace);

    /// A command of 36001 to 36099 (with the options of the station's printer) or 36101 to 36199
    /// (with the job's own) for station 1 to 99 of the LAN link's table.
    void PrintToStation(jobs::JobWindow& window, int command);
    /// The plain print command while the remembered station is the selected destination.
    void PrintToRememberedStation(jobs::JobWindow& window);

    /// The station and queue that the plain print command goes to, if any.
    [[nodiscard]] std::optional<records::StationRecord> Remembered() const;

private:
    /// Checks the station's kept access text, and asks for one only when that is not enough.
    [[nodiscard]] bool Admit(jobs::JobWindow& window, const records::StationRecord& station);
    void Deliver(jobs::JobWindow& window, const records::StationRecord& station, bool jobOptions);
    /// Into the settings tree; selecting the remembered station then writes both to disk.
    void Remember(const records::StationRecord& station);

    shell::Workspace& workspace_;
    StationSend sender_;
    /// The last access text accepted, by station and queue name, for this run of the program.
    std::map<std::string, std::string> accessTexts_;
};

/// "station-queue", as the menus show it.
[[nodiscard]] std::string StationLine(const records::StationRecord& station);

} // namespace shopfloor::sending
