// The texts of the printed listing of one job: its order details, then its drawings.
#pragma once

#include "shopfloor/queues/queue.h"

namespace shopfloor::queues {

struct ListingField {
    std::string caption{}; ///< Further lines of the text are indented by its width.
    std::string text{};
};

struct JobListing {
    /// The drawing, its copies, size, scale, paper and media. The drawing is its number, or the
    /// letter of a member, a tab and its file.
    using Row = std::array<std::string, 6>;

    /// The fields of a line share the page's width equally, and wrap within their share.
    std::vector<std::vector<ListingField>> lines;
    Row headings;
    std::vector<Row> drawings;
};

/// None for an item that is no readable job.
[[nodiscard]] std::optional<JobListing> ListingOf(const Queue& queue, const QueueItem& item);

} // namespace shopfloor::queues
