#include "qlnsclient/guarded_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

using qlnsclient::GuardedAlloc;
using qlnsclient::GuardedAllocArray;
using qlnsclient::GuardedFree;

std::uint32_t Field(const std::uint8_t* at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

TEST(GuardedMemoryTest, ABlockCarriesItsSizeBetweenTwoGuardsAndIsZeroed)
{
    auto* block = static_cast<std::uint8_t*>(GuardedAllocArray(5, 3));
    ASSERT_TRUE(block);
    EXPECT_EQ(Field(block - 8), 15u);
    EXPECT_EQ(Field(block - 4), 0xCCCCCCCCu);
    EXPECT_EQ(Field(block + 15), 0xCCCCCCCCu);
    EXPECT_TRUE(std::all_of(block, block + 15, [](std::uint8_t b) { return b == 0; }));
    std::fill_n(block, 15, 0xAB); // the caller's bytes are its own
    EXPECT_TRUE(GuardedFree(block));

    auto* empty = GuardedAlloc(0);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(GuardedFree(empty));
    EXPECT_FALSE(GuardedFree(nullptr)); // and does not fail
}

TEST(GuardedMemoryTest, ABlockWhoseGuardWasOverwrittenIsLeftAlone)
{
    for (const std::ptrdiff_t damaged :
         {16, -1}) { // the byte after the last, the one before the first
        SCOPED_TRACE(damaged);
        auto* block = static_cast<std::uint8_t*>(GuardedAlloc(16));
        ASSERT_TRUE(block);
        block[damaged] = 0;
        EXPECT_FALSE(GuardedFree(block));
        // Left alone: still ours, so it can be mended and given back.
        block[damaged] = 0xCC;
        EXPECT_TRUE(GuardedFree(block));
    }
}

TEST(GuardedMemoryTest, SizesBeyondThirtyTwoBitsGiveNoBlock)
{
    constexpr std::size_t Max32 = std::numeric_limits<std::uint32_t>::max();
    EXPECT_EQ(GuardedAlloc(Max32 - 11), nullptr);            // n + 12 overflows
    EXPECT_EQ(GuardedAllocArray(0x10000, 0x10000), nullptr); // count × size is 2^32
    EXPECT_EQ(GuardedAllocArray(Max32, 2), nullptr);
    EXPECT_EQ(GuardedAllocArray(std::size_t{1} << 33, 1), nullptr);
    // 2^33 × 2^31 wraps to 0 in 64 bits: still no block, not an empty one.
    EXPECT_EQ(GuardedAllocArray(std::size_t{1} << 33, std::size_t{1} << 31), nullptr);
    auto* none = GuardedAllocArray(Max32, 0);
    EXPECT_TRUE(GuardedFree(none));
}

} // namespace
