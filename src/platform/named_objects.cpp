#include "platform/named_objects.h"

#include "platform/named_segment.h"
#include "platform/posix.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <mutex>

namespace platform {
namespace {

using namespace std::chrono_literals;
using posix::Deadline;

constexpr std::string_view MemoryKind = "memory";
constexpr std::string_view MutexKind = "mutex";
constexpr std::string_view EventKind = "event";
constexpr std::string_view SemaphoreKind = "semaphore";

/// A process that dies wakes nobody, so sleepers look again this often.
constexpr auto RecheckInterval = 200ms;

timespec ToTimespec(std::chrono::nanoseconds time)
{
    return {time / 1s, (time % 1s).count()};
}

/// A mutex that lives in shared bytes and outlives its owner.
class RobustMutex {
public:
    RobustMutex()
    {
        pthread_mutexattr_t attributes;
        ::pthread_mutexattr_init(&attributes);
        ::pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
        ::pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
        ::pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        ::pthread_mutex_init(&mutex_, &attributes);
        ::pthread_mutexattr_destroy(&attributes);
    }

    void lock() { Acquired(::pthread_mutex_lock(&mutex_)); }
    void unlock() { ::pthread_mutex_unlock(&mutex_); }

    bool LockBefore(const Deadline& deadline)
    {
        const timespec end =
            ToTimespec(std::chrono::steady_clock::now().time_since_epoch() + deadline.Left());
        return Acquired(::pthread_mutex_clocklock(&mutex_, CLOCK_MONOTONIC, &end));
    }

private:
    bool Acquired(int result)
    {
        if (result == EOWNERDEAD)
            result = ::pthread_mutex_consistent(&mutex_);
        if (result != 0 && result != ETIMEDOUT)
            throw SystemError("lock", "a shared mutex", result);
        return result == 0;
    }

    pthread_mutex_t mutex_;
};

/// A number in shared bytes on which threads of any process can sleep.
struct SharedCount : std::atomic<std::int32_t> {
    void SleepWhile(std::int32_t value, const Deadline& deadline)
    {
        const timespec timeout = ToTimespec(deadline.Within(RecheckInterval).Left());
        ::syscall(SYS_futex, this, FUTEX_WAIT, value, &timeout, nullptr, 0);
    }

    void WakeAll() { ::syscall(SYS_futex, this, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0); }
};

struct EventState {
    SharedCount isSet{};
};

struct SemaphoreState {
    static constexpr std::size_t MaximumHolders = 256;

    SemaphoreState(int initialCount, int maximumCount) : maximum(maximumCount)
    {
        count.store(initialCount);
    }

    RobustMutex mutex;
    SharedCount count{};
    std::int32_t maximum;
    std::array<std::int32_t, MaximumHolders> taken{};
};

template <class State, class... Arguments>
std::shared_ptr<NamedSegment> MakeState(std::string_view kind, std::string_view name,
                                        Arguments... arguments)
{
    return NamedSegment::Make(kind, name, sizeof(State),
                              [&](ByteSpan bytes) { new (bytes.data()) State{arguments...}; });
}

} // namespace

SharedMemory::SharedMemory(std::string_view name, std::size_t size)
    : segment_(NamedSegment::Make(MemoryKind, name, size))
{}

std::optional<SharedMemory> SharedMemory::OpenExisting(std::string_view name)
{
    auto segment = NamedSegment::Join(MemoryKind, name);
    return segment ? std::optional(SharedMemory(std::move(segment))) : std::nullopt;
}

bool SharedMemory::Created() const
{
    return segment_->Created();
}

ByteSpan SharedMemory::Data() const
{
    return segment_->Data();
}

NamedMutex::NamedMutex(std::string_view name) : segment_(MakeState<RobustMutex>(MutexKind, name)) {}

void NamedMutex::lock()
{
    segment_->As<RobustMutex>().lock();
}

bool NamedMutex::try_lock_for(std::chrono::milliseconds timeout)
{
    return segment_->As<RobustMutex>().LockBefore(Deadline(timeout));
}

void NamedMutex::unlock()
{
    segment_->As<RobustMutex>().unlock();
}

NamedEvent::NamedEvent(std::string_view name) : segment_(MakeState<EventState>(EventKind, name)) {}

void NamedEvent::Set()
{
    SharedCount& isSet = segment_->As<EventState>().isSet;
    isSet.store(1);
    isSet.WakeAll();
}

void NamedEvent::Wait()
{
    while (!Wait(std::chrono::milliseconds::max())) {
    }
}

bool NamedEvent::Wait(std::chrono::milliseconds timeout)
{
    SharedCount& isSet = segment_->As<EventState>().isSet;
    const Deadline deadline(timeout);
    while (isSet.exchange(0) == 0) {
        if (deadline.Passed())
            return false;
        isSet.SleepWhile(0, deadline);
    }
    return true;
}

/// Each holder has a slot that counts what it has taken, and locks the byte of the segment's file
/// that has the slot's number. A slot with a count and no lock belongs to a dead holder.
class NamedSemaphore::Holder {
public:
    explicit Holder(std::shared_ptr<NamedSegment> segment)
        : segment_(std::move(segment)), state_(segment_->As<SemaphoreState>())
    {
        const std::scoped_lock lock(state_.mutex);
        while (!SetSlotLock(slot_, F_WRLCK)) {
            if (++slot_ == SemaphoreState::MaximumHolders)
                throw SystemError("join", "a shared semaphore", EMFILE);
        }
        GiveBack(slot_);
    }

    // A holder that leaves in good order has consumed what it took.
    ~Holder()
    {
        const std::scoped_lock lock(state_.mutex);
        state_.taken[slot_] = 0;
    }

    bool Acquire(const Deadline& deadline)
    {
        while (!TryAcquire()) {
            if (deadline.Passed())
                return false;
            state_.count.SleepWhile(0, deadline);
        }
        return true;
    }

    bool Release(int count)
    {
        const std::scoped_lock lock(state_.mutex);
        if (count <= 0 || count > state_.maximum - state_.count)
            return false;
        state_.count += count;
        state_.taken[slot_] = std::max(state_.taken[slot_] - count, 0);
        state_.count.WakeAll();
        return true;
    }

private:
    bool TryAcquire()
    {
        const std::scoped_lock lock(state_.mutex);
        if (state_.count == 0)
            ReclaimFromDeadHolders();
        if (state_.count == 0)
            return false;
        // In this order, a death between the two steps loses nothing.
        if (state_.taken[slot_] < state_.maximum)
            ++state_.taken[slot_];
        --state_.count;
        return true;
    }

    void ReclaimFromDeadHolders()
    {
        for (std::size_t slot = 0; slot < SemaphoreState::MaximumHolders; ++slot) {
            if (slot != slot_ && state_.taken[slot] != 0 && SetSlotLock(slot, F_WRLCK)) {
                GiveBack(slot);
                SetSlotLock(slot, F_UNLCK);
            }
        }
    }

    void GiveBack(std::size_t slot)
    {
        state_.count += std::min(state_.taken[slot], state_.maximum - state_.count);
        state_.taken[slot] = 0;
        state_.count.WakeAll();
    }

    bool SetSlotLock(std::size_t slot, short type) const
    {
        struct flock range = {
            .l_type = type, .l_whence = SEEK_SET, .l_start = static_cast<off_t>(slot), .l_len = 1};
        return ::fcntl(segment_->NativeHandle(), F_OFD_SETLK, &range) == 0;
    }

    std::shared_ptr<NamedSegment> segment_;
    SemaphoreState& state_;
    std::size_t slot_ = 0;
};

NamedSemaphore::NamedSemaphore(std::string_view name, int initialCount, int maximumCount)
    : NamedSemaphore(MakeState<SemaphoreState>(SemaphoreKind, name, initialCount, maximumCount))
{}

NamedSemaphore::NamedSemaphore(std::shared_ptr<NamedSegment> segment)
    : holder_(std::make_shared<Holder>(std::move(segment)))
{}

std::optional<NamedSemaphore> NamedSemaphore::OpenExisting(std::string_view name)
{
    auto segment = NamedSegment::Join(SemaphoreKind, name);
    return segment ? std::optional(NamedSemaphore(std::move(segment))) : std::nullopt;
}

void NamedSemaphore::Acquire()
{
    holder_->Acquire(Deadline::Never());
}

bool NamedSemaphore::Acquire(std::chrono::milliseconds timeout)
{
    return holder_->Acquire(Deadline(timeout));
}

bool NamedSemaphore::Release(int count)
{
    return holder_->Release(count);
}

} // namespace platform
