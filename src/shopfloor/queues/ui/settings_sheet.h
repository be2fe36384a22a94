// The sheet on which a queue's printer, administration and banner are set.
#pragma once

namespace shopfloor::shell {
class Workspace;
}

namespace shopfloor::queues {

class Queue;

/// A new queue that has no printer yet is offered a plotter.
enum class QueueAge { New, InUse };

/// It works on a copy: nothing is saved before Apply or OK.
void EditQueueSettings(shell::Workspace& workspace, Queue& queue, QueueAge age);

} // namespace shopfloor::queues
