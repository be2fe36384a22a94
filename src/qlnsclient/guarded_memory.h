// The working memory of the image conversions, as guarded blocks. A block of n bytes takes
// n + 12 bytes of heap, zero-filled: its size as 32 bits, the guard word 0xCCCCCCCC, the caller's
// n bytes, and the guard word again. A block is given back to the heap only when both guards are
// whole, so that memory whose neighbours were overwritten never returns to it.
#pragma once

#include "platform/allocation_counts.h"

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>

namespace qlnsclient {

/// The place of the caller, kept for a reader of the code; the blocks do not record it.
using CallerPlace = std::source_location;

/// n zeroed bytes, or null when the heap has no room or n + 12 does not fit in 32 bits.
[[nodiscard]] void* GuardedAlloc(std::size_t n, CallerPlace where = CallerPlace::current());
/// count × size zeroed bytes, or null when that product does not fit in 32 bits.
[[nodiscard]] void* GuardedAllocArray(std::size_t count, std::size_t size,
                                      CallerPlace where = CallerPlace::current());
/// Frees the block when both guard words are intact and says so; a block whose guards were
/// overwritten is left alone. Null does nothing.
bool GuardedFree(void* block, CallerPlace where = CallerPlace::current());
/// The blocks that the process has had and freed so far.
[[nodiscard]] platform::AllocationCounts GuardedBlockCounts();

/// A guarded block that goes with its owner.
class GuardedBlock {
public:
    GuardedBlock() = default;
    /// Throws E_OUTOFMEMORY when there is no block of that size.
    explicit GuardedBlock(std::size_t size, CallerPlace where = CallerPlace::current());
    GuardedBlock(GuardedBlock&& other) noexcept;
    GuardedBlock& operator=(GuardedBlock&& other) noexcept;
    ~GuardedBlock();

    [[nodiscard]] std::span<std::uint8_t> Bytes() const { return {data_, size_}; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace qlnsclient
