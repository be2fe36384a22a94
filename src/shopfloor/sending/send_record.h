// Enters a job that has left the station into the accounts and the job log. Only a send that
// happened is recorded.
#pragma once

#include "ledgerdb/client/accounting_records.h"
#include "shopfloor/logs/log_job.h"

#include <functional>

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
};

/// The copies that a sent job is counted with: the station's sets or, when copies are kept per
/// drawing, the most of any marked drawing. The station's value stays as it is.
[[nodiscard]] int CopiesOfSend(const shell::Station& station, const jobs::Job& job);

/// Does nothing while job logging is off. Gives a job without a project its title as one.
void RecordSend(shell::Station& station, jobs::Job& job, const SendRecord& record);

/// For a send that is confirmed later: takes what the books need of the job now, and gives the
/// booking to run once the send went through, whether or not the job is still open by then. The
/// station must outlive it.
[[nodiscard]] std::function<void()> RecordSendLater(shell::Station& station, jobs::Job& job,
                                                    const SendRecord& record);

} // namespace shopfloor::sending
