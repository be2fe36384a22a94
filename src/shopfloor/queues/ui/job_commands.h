// The commands of a queue's window that act on its listed jobs, with their keys and popup menu.
#pragma once

#include "shopfloor/queues/queue.h"

namespace shopfloor::queues {

class QueueWindow;

void AddJobCommands(QueueWindow& window);

/// Asks first.
void RenameJob(QueueWindow& window, ItemId item, const std::string& name);

} // namespace shopfloor::queues
