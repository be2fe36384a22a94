#include "rzm/container/counted_memory.h"

#include <atomic>
#include <cstdlib>

namespace rzm {

namespace {
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> releases{0};
} // namespace

void* CountedAlloc(std::size_t size)
{
    void* pointer = std::calloc(size == 0 ? 1 : size, 1);
    if (pointer)
        ++allocations;
    return pointer;
}

void CountedFree(void* pointer)
{
    if (!pointer)
        return;
    std::free(pointer);
    ++releases;
}

AllocationCounts CountedAllocations()
{
    return {allocations.load(), releases.load()};
}

} // namespace rzm
