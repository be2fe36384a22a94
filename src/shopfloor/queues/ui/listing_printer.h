// Prints the listing of queued jobs on a desktop printer: each job begins a page.
#pragma once

#include "shopfloor/queues/queue.h"

class QPagedPaintDevice;

namespace shopfloor::queues {

class QueueWindow;

/// Throws when the pages cannot be printed, or none of the items is a job.
void PrintListing(const Queue& queue, const std::vector<ItemId>& items, QPagedPaintDevice& pages);

/// Asks for the printer, and lists the selected jobs.
void OnPrintListing(QueueWindow& window);

} // namespace shopfloor::queues
