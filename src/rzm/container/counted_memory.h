// Buffers that the library hands to its callers: zero-filled, counted, and freed with
// CRZM::RZMFree.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rzm {

/// Null when the memory cannot be had.
void* CountedAlloc(std::size_t size);
void CountedFree(void* pointer);

struct AllocationCounts {
    std::uint64_t allocations = 0;
    std::uint64_t releases = 0;
};
AllocationCounts CountedAllocations();

} // namespace rzm
