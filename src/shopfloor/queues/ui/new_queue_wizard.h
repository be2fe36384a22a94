// The wizard that makes the folder of a new queue: drive, folder, name and options.
#pragma once

#include "shopfloor/queues/queue_file.h"

#include <optional>

class QWidget;

namespace shopfloor::queues {

struct NewQueue {
    std::string path; ///< Of the queue file, which is not written yet. Its folder and counter are.
    QueueModes modes;
};

/// None when the operator cancels.
[[nodiscard]] std::optional<NewQueue> RunNewQueueWizard(QWidget* owner);

} // namespace shopfloor::queues
