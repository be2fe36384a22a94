// Which files belong to a listed job: those that go with it into another queue, and those that may
// be deleted when it leaves its own.
#pragma once

#include "shopfloor/queues/queue.h"

namespace shopfloor::queues {

/// It lists the files when it is made. One that changes afterwards is not deleted.
class JobBelongings {
public:
    enum class Scope {
        AsListed,   ///< The files that the job names, and what else came with it.
        WholeFolder ///< All that is in its folder now.
    };

    JobBelongings(const Queue& queue, const ListedJob& job, Scope scope);
    /// All that is in a job folder that has no listed job. `everything` copies its tickets and
    /// settings too, for a folder that holds nothing else.
    JobBelongings(const Queue& queue, const std::string& folder, bool everything = false);
    /// These files of such a folder, named relative to it.
    JobBelongings(const Queue& queue, const std::string& folder, Files files);

    /// Copies the files into a new numbered folder of `queueFolder`, whole or not at all, and gives
    /// that folder. Throws when it cannot, or is cancelled.
    std::string CopyInto(const std::string& queueFolder) const;
    /// The same for the queue's error or archive queue.
    std::string CopyJobToSubQueue(std::string_view name) const;

    /// Spares what lies outside the queue, what another job needs, and the ini file of a POLL
    /// folder. False when a file could not be deleted.
    [[nodiscard]] bool Delete() const;

private:
    const Queue& queue_;
    std::string folder_;
    Files toCopy_;
    Files toDelete_;
    bool ownsFolder_ = false;
};

} // namespace shopfloor::queues
