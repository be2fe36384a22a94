// Buffers that the library hands to its callers: zero-filled, counted, and freed with
// CRZM::RZMFree.
#pragma once

#include "platform/allocation_counts.h"

#include <cstddef>

namespace rzm {

/// Null when the memory cannot be had.
void* CountedAlloc(std::size_t size);
void CountedFree(void* pointer);

using platform::AllocationCounts;
AllocationCounts CountedAllocations();

} // namespace rzm
