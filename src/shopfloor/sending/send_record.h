// Enters a job that has left the station into the accounts and the job log. Only a send that
// happened is recorded.
#pragma once

#include "ledgerdb/client/accounting_records.h"
#include "records/destination.h"
#include "records/printer_options.h"
#include "shopfloor/logs/log_job.h"

#include <functional>
#include <optional>

namespace shopfloor::jobs {
class Job;
}

namespace shopfloor::shell {
class Station;
}

namespace shopfloor::sending {

struct SendRecord {
    ledgerdb::JobKind kind = ledgerdb::JobKind::Transfer;
    logs::EntryKind entry = logs::EntryKind::Printed;
    bool transferStarted = false;
    bool packed = false; ///< An archive was built in the temporary folder.
    /// Where a job that prints elsewhere comes out: the output of the station that prints it.
    records::Destination destination = records::Destination::None;
    /// The options that the job went with, where they are not the station's own: those of the
    /// sheet of a print on another station.
    std::optional<records::PrinterOptions> options{};
};

/// The copies that a job sent with `options` is counted with: their sets or, when copies are kept
/// per drawing, the most of any marked drawing. The options stay as they are.
[[nodiscard]] int CopiesOfSend(const records::PrinterOptions& options, const jobs::Job& job);

/// Does nothing while job logging is off. Gives a job without a project its title as one.
void RecordSend(shell::Station& station, jobs::Job& job, const SendRecord& record);

/// For a send that is confirmed later: takes what the books need of the job now, and gives the
/// booking to run once the send went through, whether or not the job is still open by then. The
/// station must outlive it.
[[nodiscard]] std::function<void()> RecordSendLater(shell::Station& station, jobs::Job& job,
                                                    const SendRecord& record);

} // namespace shopfloor::sending
