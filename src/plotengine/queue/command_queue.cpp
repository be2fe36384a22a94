#include "plotengine/queue/command_queue.h"

#include <mutex>
#include <thread>

namespace plotengine {

using records::PRINTING_COMMAND;
using records::PRINTING_QUEUE;

CommandQueue::CommandQueue()
    : block_(PRINTING_QUEUE::BlockName, PRINTING_QUEUE::BlockSize),
      mutex_(PRINTING_QUEUE::MutexName),
      posted_(PRINTING_QUEUE::EventName)
{
    const std::scoped_lock lock(mutex_);
    PRINTING_QUEUE head = ReadHead();
    if (head.Limit == 0 || head.Limit > PRINTING_QUEUE::HighestLimit) {
        head.Limit = PRINTING_QUEUE::HighestLimit;
        head.Size = PRINTING_QUEUE::BlockSize;
        WriteHead(head);
    }
}

bool CommandQueue::Post(std::span<const PRINTING_COMMAND> commands,
                        std::chrono::milliseconds patience, std::uint32_t spareSlots)
{
    constexpr std::chrono::milliseconds RetryPause{100};
    std::vector<platform::Bytes> slots;
    for (const PRINTING_COMMAND& command : commands)
        slots.push_back(Encode(command));

    for (auto waited = RetryPause;; waited += RetryPause) {
        const bool done = TryPost(slots, spareSlots);
        Signal();
        if (done || waited >= patience)
            return done;
        std::this_thread::sleep_for(RetryPause);
    }
}

bool CommandQueue::TryPost(std::span<const platform::Bytes> slots, std::uint32_t spareSlots)
{
    const std::scoped_lock lock(mutex_);
    PRINTING_QUEUE head = ReadHead();
    if (head.Count + slots.size() + spareSlots > PRINTING_QUEUE::Capacity)
        return false;
    for (const platform::Bytes& slot : slots)
        std::ranges::copy(slot, PRINTING_QUEUE::Slot(block_.Data(), head.Count++).begin());
    // The count goes last: a producer that dies before has posted nothing.
    WriteHead(head);
    return true;
}

std::uint32_t CommandQueue::IssueId(std::uint32_t last)
{
    const std::scoped_lock lock(mutex_);
    PRINTING_QUEUE head = ReadHead();
    head.LastId = std::max(head.LastId, last) + 1;
    WriteHead(head);
    return head.LastId;
}

std::vector<PRINTING_COMMAND> CommandQueue::TakeAll()
{
    const std::scoped_lock lock(mutex_);
    PRINTING_QUEUE head = ReadHead();
    std::vector<PRINTING_COMMAND> commands;
    for (std::uint32_t i = 0; i < std::min(head.Count, PRINTING_QUEUE::Capacity); ++i)
        commands.push_back(
            records::Decode<PRINTING_COMMAND>(PRINTING_QUEUE::Slot(block_.Data(), i)));
    head.Count = 0;
    WriteHead(head);
    return commands;
}

PRINTING_QUEUE CommandQueue::ReadHead() const
{
    return records::Decode<PRINTING_QUEUE>(block_.Data());
}

void CommandQueue::WriteHead(const PRINTING_QUEUE& head) const
{
    std::ranges::copy(Encode(head), block_.Data().begin());
}

} // namespace plotengine
