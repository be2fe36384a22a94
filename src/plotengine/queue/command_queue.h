// The shared block through which every process of the station sends the print engine its commands.
// Producers use CSetPrinting; this is what it and the engine have in common.
#pragma once

#include "platform/named_objects.h"
#include "records/printing_command.h"

#include <chrono>
#include <vector>

namespace plotengine {

/// A copy is another handle on the same queue. Any thread may use it.
class CommandQueue {
public:
    /// Makes the queue, or joins it with the records that it holds.
    CommandQueue();

    /// Posts the commands in a row, all or none, once there is room and `spareSlots` more. False
    /// when there was none for `patience`. A caller that holds the mutex cannot be made room for.
    [[nodiscard]] bool Post(std::span<const records::PRINTING_COMMAND> commands,
                            std::chrono::milliseconds patience, std::uint32_t spareSlots = 0);

    /// A number above `last` that no producer has been given since the queue was made.
    [[nodiscard]] std::uint32_t IssueId(std::uint32_t last);

    /// Returns once something may have been posted.
    void WaitForCommands() { posted_.Wait(); }
    void Signal() { posted_.Set(); }
    /// Empties the queue.
    [[nodiscard]] std::vector<records::PRINTING_COMMAND> TakeAll();

    /// Guards the block, and inside the engine also the list of sets.
    [[nodiscard]] platform::NamedMutex& Mutex() { return mutex_; }

private:
    [[nodiscard]] bool TryPost(std::span<const platform::Bytes> slots, std::uint32_t spareSlots);
    [[nodiscard]] records::PRINTING_QUEUE ReadHead() const;
    void WriteHead(const records::PRINTING_QUEUE& head) const;

    platform::SharedMemory block_;
    platform::NamedMutex mutex_;
    platform::NamedEvent posted_;
};

} // namespace plotengine
