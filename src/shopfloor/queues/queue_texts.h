// What a queue's window says: its columns and their order, its title and its status panes.
#pragma once

#include "shopfloor/queues/queue.h"

namespace shopfloor::queues {

enum class Column { Name, Company, FileTime, Due, JobDate, Sets, Drawings, Note };

struct ColumnHeading {
    platform::Message title;
    platform::Message description;
};

[[nodiscard]] ColumnHeading HeadingOf(Column column);
[[nodiscard]] std::string ColumnText(const QueueItem& item, Column column);
/// The order of a first click: texts from A, times from the oldest, numbers from the largest.
[[nodiscard]] bool CompareQueueItems(const QueueItem& first, const QueueItem& second,
                                     Column column);
/// The name of the item's icon.
[[nodiscard]] std::string_view ItemIcon(const QueueItem& item);

[[nodiscard]] std::string TitleOf(const Queue& queue);

/// The area, the position in the list, and the file's size.
[[nodiscard]] std::array<std::string, 3> SelectionStatus(const Queue& queue,
                                                         const std::vector<ItemId>& selection);

} // namespace shopfloor::queues
