#include "rzm/container/counted_memory.h"

#include <cstdlib>

namespace rzm {

namespace {
platform::AllocationCounter counter;
} // namespace

void* CountedAlloc(std::size_t size)
{
    void* pointer = std::calloc(size == 0 ? 1 : size, 1);
    if (pointer)
        counter.Allocated();
    return pointer;
}

void CountedFree(void* pointer)
{
    if (!pointer)
        return;
    std::free(pointer);
    counter.Released();
}

AllocationCounts CountedAllocations()
{
    return counter.Counts();
}

} // namespace rzm
