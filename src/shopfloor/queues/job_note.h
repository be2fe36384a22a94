// The operator's note on a listed job, which its job file and its accounting rows carry too.
#pragma once

#include "ledgerdb/database.h"
#include "shopfloor/queues/queue.h"

namespace shopfloor::queues {

/// Given several whole rows of SetAccounting, gives the positions of those that get the note;
/// none to leave everything as it is.
using RowChooser =
    std::function<std::optional<std::vector<std::size_t>>(const ledgerdb::QueryResult& rows)>;

[[nodiscard]] bool IsAccountingOn(const shell::Station& station);

/// Keeps the first 40 bytes of `note`. False when the chooser declines; throws on failure. Then
/// neither the accounts, nor the file, nor the item have changed.
bool SetJobNote(Queue& queue, ListedJob& job, const std::string& note, const RowChooser& choose);

/// Gives the job files that a failed job left in `errorCopy` the reason as their note, the first
/// 40 bytes of why it failed, so that the error queue shows it. Files without a header, or that
/// cannot be read, keep theirs.
void NoteFailure(const std::string& errorCopy, const std::string& failure);

} // namespace shopfloor::queues
