// What the bitmap conversion takes in guarded blocks and from the general heap. The program's own
// operator new counts the bytes asked for on the thread that measures. Under the sanitizers the
// program keeps theirs, which checks every other test's news and deletes, so there the heap is not
// counted.
#include "qlnsclient/images.h"

#include "rzm/pictures/dib.h"
#include "rzm/pictures/png_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HEAP_COUNTED 0
#else
#define HEAP_COUNTED 1
#endif

namespace {

thread_local bool counting = false;
thread_local std::size_t counted = 0;

} // namespace

#if HEAP_COUNTED
void* operator new(std::size_t size)
{
    if (counting)
        counted += size;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
#endif

namespace {

/// The bytes that `work` asks of the general heap.
std::size_t HeapBytesOf(const std::function<void()>& work)
{
    counted = 0;
    counting = true;
    work();
    counting = false;
    return counted;
}

TEST(ImageMemory, TheBitmapFileIsWrittenOnceIntoGuardedMemoryAndCopiedOnceToTheCaller)
{
    std::vector<rzm::PaletteEntry> greys(256);
    for (int i = 0; i < 256; ++i)
        greys[i] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0};
    rzm::Dib picture(512, 256, 8, greys);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.SetIndex(x, y, (x ^ y) & 0xFF);
    const auto png = rzm::EncodePng(picture);
    ASSERT_TRUE(png);

    // What decoding the picture takes, whatever the decoder does inside, is the measure: the
    // conversion adds the caller's array to it, and no buffer of the bitmap file that is copied
    // again, which would take as much once more.
    const auto decode = [&] { static_cast<void>(rzm::DecodePngPicture(*png)); };
    decode(); // anything that the reader sets up once
    const std::size_t decoding = HeapBytesOf(decode);
    platform::Bytes bitmap;
    const auto before = qlnsclient::GuardedBlockCounts();
    const std::size_t converting =
        HeapBytesOf([&] { bitmap = qlnsclient::PngBytesToBitmapBytes(*png); });
    const auto blocks = qlnsclient::GuardedBlockCounts().Since(before);
    ASSERT_EQ(bitmap, picture.FileImage(rzm::Dib::PixelsPerMetre));
    EXPECT_EQ(blocks.allocations, 1u) << "the one block that the bitmap file is written into";
    EXPECT_EQ(blocks.releases, 1u);
    if (HEAP_COUNTED) {
        EXPECT_LT(converting, decoding + bitmap.size() + bitmap.size() / 2)
            << "decoding alone takes " << decoding << " bytes";
    }
}

} // namespace
