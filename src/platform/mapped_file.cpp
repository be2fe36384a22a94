#include "platform/mapped_file.h"

#include "platform/file.h"
#include "platform/posix.h"

#include <sys/file.h>
#include <sys/mman.h>

namespace platform {
namespace {

constexpr std::size_t LargestCopiedFile = 1024 * 1024;

} // namespace

MappedFile::MappedFile(const std::string& path)
{
    File file(path, OpenMode::Read);
    const std::size_t size = file.Size();
    if (size == 0)
        return;

    // The mapping keeps the open file, and so its lock, until it is unmapped.
    const bool mapsFile =
        size > LargestCopiedFile && posix::Lock(file.NativeHandle(), LOCK_SH | LOCK_NB);
    void* const address =
        mapsFile
            ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.NativeHandle(), 0)
            : ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        posix::ThrowErrno("map", file.Path());

    MappedFile view;
    view.bytes_ = {static_cast<std::uint8_t*>(address), size};
    if (!mapsFile)
        file.ReadExactly(view.bytes_);
    std::swap(bytes_, view.bytes_);
}

MappedFile::~MappedFile()
{
    if (!bytes_.empty())
        ::munmap(bytes_.data(), bytes_.size());
}

} // namespace platform
