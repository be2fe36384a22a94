#include "qlnsclient/guarded_memory.h"

#include "qlnsclient/errors.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace qlnsclient {
namespace {

constexpr std::uint32_t GuardWord = 0xCCCCCCCC;
constexpr std::size_t SizeBytes = 4;
constexpr std::size_t GuardBytes = 4;
constexpr std::size_t Overhead = SizeBytes + 2 * GuardBytes;
constexpr std::size_t Largest = std::numeric_limits<std::uint32_t>::max() - Overhead;

platform::AllocationCounter counter;

// The fields lie unaligned around the caller's bytes, so they are copied, never cast.
void Put32(std::uint8_t* at, std::uint32_t value)
{
    std::memcpy(at, &value, sizeof value);
}

std::uint32_t Get32(const std::uint8_t* at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

void* GuardedAlloc(std::size_t n, CallerPlace)
{
    if (n > Largest)
        return nullptr;
    auto* heap = static_cast<std::uint8_t*>(std::calloc(1, n + Overhead));
    if (!heap)
        return nullptr;
    counter.Allocated();
    Put32(heap, static_cast<std::uint32_t>(n));
    Put32(heap + SizeBytes, GuardWord);
    std::uint8_t* block = heap + SizeBytes + GuardBytes;
    Put32(block + n, GuardWord);
    return block;
}

void* GuardedAllocArray(std::size_t count, std::size_t size, CallerPlace where)
{
    if (size != 0 && count > std::numeric_limits<std::uint32_t>::max() / size)
        return nullptr;
    return GuardedAlloc(count * size, where); // zeroed already
}

bool GuardedFree(void* block, CallerPlace)
{
    if (!block)
        return false;
    auto* bytes = static_cast<std::uint8_t*>(block);
    std::uint8_t* heap = bytes - GuardBytes - SizeBytes;
    if (Get32(bytes - GuardBytes) != GuardWord || Get32(bytes + Get32(heap)) != GuardWord)
        return false;
    std::free(heap);
    counter.Released();
    return true;
}

platform::AllocationCounts GuardedBlockCounts()
{
    return counter.Counts();
}

GuardedBlock::GuardedBlock(std::size_t size, CallerPlace where)
    : data_(static_cast<std::uint8_t*>(GuardedAlloc(size, where))), size_(size)
{
    if (!data_)
        ThrowComFailure(platform::results::E_OUTOFMEMORY);
}

GuardedBlock::GuardedBlock(GuardedBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{}

GuardedBlock& GuardedBlock::operator=(GuardedBlock&& other) noexcept
{
    if (this != &other) {
        GuardedFree(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

GuardedBlock::~GuardedBlock()
{
    GuardedFree(data_);
}

} // namespace qlnsclient
