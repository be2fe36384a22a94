// Prints a queue's listed jobs, and settles each: a printed job is archived and deleted, a failed
// one goes to the error queue, and one that the print engine took waits for its word.
#pragma once

#include "platform/message_window.h"
#include "shopfloor/queues/job_belongings.h"

#include <map>
#include <set>

namespace shopfloor::queues {

/// The messages by which the print engine says that a set is over. The first argument is 0 when it
/// came out; the second is the item.
inline constexpr std::uint32_t ControllerJobDone = 10624;
inline constexpr std::uint32_t XesJobDone = 9854;
inline constexpr std::uint32_t FinishedJobDone = 1824;

/// The printer controller has yet to take the job that it was last handed.
[[nodiscard]] bool IsHandOffPending();

class PrintPass {
public:
    explicit PrintPass(Queue& queue);

    /// False when it stopped early, to wait for the controller.
    bool PrintListedJobs();
    /// Forward mode: hands each listed job to the transfer program and deletes it once the program
    /// has ended. False when it stopped early, to wait for the program or after a failure.
    bool ForwardListedJobs();
    /// Settles the jobs with which the print engine has finished.
    void TakeCompletions();

private:
    struct HandedOver {
        bool awaited = false; ///< The engine's notice has yet to come.
        std::optional<std::string> failure{};
        bool usesLocks = false;
        bool fromLastRun = false; ///< The queue was closed while it was with the engine.
    };
    /// A job whose print is over. It stays listed until its files have been dealt with.
    struct Finished {
        std::optional<std::string> failure;
        std::optional<JobBelongings> copied{};
        bool complained = false;
    };

    [[nodiscard]] bool MustWait(const ListedJob& job) const;
    [[nodiscard]] bool AwaitsEngine(ItemId id);
    void PrintQueuedJob(ListedJob& job);
    [[nodiscard]] output::PrintRequest RequestFor(const jobs::Job& job, ItemId id) const;
    std::int64_t OnJobDone(const platform::WindowMessage& message);
    void CheckHandedOver(ListedJob& job, const HandedOver& state, bool engineRuns);
    void TakeUpAgain(ListedJob& job, const std::string& lock);
    void Finish(ListedJob& job, std::optional<std::string> failure, bool sendNotices = true);
    void Settle(const ListedJob& job);

    Queue& queue_;
    std::map<ItemId, HandedOver> handedOver_;
    std::map<ItemId, Finished> finished_;
    /// Jobs that were cut off when their engine ended, and until when they wait for one.
    std::map<ItemId, std::chrono::steady_clock::time_point> takenUp_;
    /// Forwarded jobs whose files the transfer program may still read.
    std::set<ItemId> forwarded_;
    platform::MessageWindow window_;
};

} // namespace shopfloor::queues
