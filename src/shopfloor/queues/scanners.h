// Turns whatever has arrived in a job folder into listed jobs.
#pragma once

#include <string>

namespace shopfloor::queues {

class Queue;

/// Unpacks archives, imports tickets, empties a drop folder, and lists the job files or builds one
/// of the loose drawings. When any of that fails, the folder goes to the error queue; when that
/// fails too, it stays. Either way the reason is logged.
void ProcessReadyFolder(Queue& queue, const std::string& folder);

} // namespace shopfloor::queues
