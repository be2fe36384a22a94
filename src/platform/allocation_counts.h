// How many blocks a kind of memory has handed out and taken back, so that a test or a report can
// tell a block that was kept or copied from one that was given back.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

struct AllocationCounts {
    std::uint64_t allocations = 0;
    std::uint64_t releases = 0;

    [[nodiscard]] std::uint64_t InUse() const { return allocations - releases; }
    /// What was handed out and taken back since `earlier`.
    [[nodiscard]] AllocationCounts Since(const AllocationCounts& earlier) const
    {
        return {allocations - earlier.allocations, releases - earlier.releases};
    }
};

/// Counts from any thread.
class AllocationCounter {
public:
    void Allocated() noexcept { allocations_.fetch_add(1, std::memory_order_relaxed); }
    void Released() noexcept { releases_.fetch_add(1, std::memory_order_relaxed); }
    [[nodiscard]] AllocationCounts Counts() const noexcept
    {
        return {allocations_.load(std::memory_order_relaxed),
                releases_.load(std::memory_order_relaxed)};
    }

private:
    std::atomic<std::uint64_t> allocations_ = 0;
    std::atomic<std::uint64_t> releases_ = 0;
};

} // namespace platform
