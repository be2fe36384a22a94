// The commands of a queue's window that act on the queue as a whole, and the window's menus.
#pragma once

#include "shopfloor/queues/ui/settings_sheet.h"

namespace shopfloor::queues {

class QueueWindow;

void AddQueueCommands(QueueWindow& window);

/// Asks for the queue's password, if it has one, and shows its settings.
void OnQueueSettings(QueueWindow& window, QueueAge age);
/// The same, and runs the print-queue wizard on the queue's POLL folders.
void OnPollingOptions(QueueWindow& window);

} // namespace shopfloor::queues
