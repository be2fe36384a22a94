#include "platform/mapped_file.h"

#include "platform/file.h"
#include "platform/posix.h"

#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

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
    mapsFile_ = mapsFile;
}

// Only pages of the file itself may go: dropped pages of a copy would read as zeros.
void MappedFile::PassedTo(std::size_t end) const
{
    static const auto pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t pages = std::min(end, bytes_.size()) / pageSize * pageSize;
    if (mapsFile_ && pages > 0)
        ::madvise(bytes_.data(), pages, MADV_DONTNEED);
}

MappedFile::~MappedFile()
{
    if (!bytes_.empty())
        ::munmap(bytes_.data(), bytes_.size());
}

} // namespace platform
