// Shared memory, mutexes, events and semaphores that the processes of one station share by name.
//
// An object lives as long as somebody holds it, and starts fresh after that, even when its last
// holder was killed. Each kind has names of its own. A constructor makes the object or joins the
// existing one; OpenExisting only joins. Failures of the system throw Error.
#pragma once

#include "platform/bytes.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace platform {

class NamedSegment;

/// A block of bytes, all zero when new.
class SharedMemory {
public:
    /// An existing block keeps its bytes; one smaller than `size` is refused.
    SharedMemory(std::string_view name, std::size_t size);
    static std::optional<SharedMemory> OpenExisting(std::string_view name);

    /// Whether this holder made the block.
    bool Created() const;
    ByteSpan Data() const;

private:
    explicit SharedMemory(std::shared_ptr<NamedSegment> segment) : segment_(std::move(segment)) {}

    std::shared_ptr<NamedSegment> segment_;
};

/// A recursive mutex, which passes to the next waiter when its owner dies. It works with
/// `std::scoped_lock` and `std::unique_lock`, and must be unlocked before it is destroyed.
class NamedMutex {
public:
    explicit NamedMutex(std::string_view name);

    void lock();
    [[nodiscard]] bool try_lock() { return try_lock_for({}); }
    [[nodiscard]] bool try_lock_for(std::chrono::milliseconds timeout);
    void unlock();

private:
    std::shared_ptr<NamedSegment> segment_;
};

/// A signal, clear when new. Each Set lets one waiter through.
class NamedEvent {
public:
    explicit NamedEvent(std::string_view name);

    void Set();
    void Wait();
    [[nodiscard]] bool Wait(std::chrono::milliseconds timeout);

private:
    std::shared_ptr<NamedSegment> segment_;
};

/// A counting semaphore. What a holder has acquired and not released comes back when it dies.
class NamedSemaphore {
public:
    NamedSemaphore(std::string_view name, int initialCount, int maximumCount);
    static std::optional<NamedSemaphore> OpenExisting(std::string_view name);

    void Acquire();
    [[nodiscard]] bool Acquire(std::chrono::milliseconds timeout);
    /// False, with nothing changed, when the count would pass the maximum.
    bool Release(int count = 1);

private:
    class Holder;

    explicit NamedSemaphore(std::shared_ptr<NamedSegment> segment);

    std::shared_ptr<Holder> holder_;
};

} // namespace platform
