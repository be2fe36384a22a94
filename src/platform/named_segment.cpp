#include "platform/named_segment.h"

#include "platform/file.h"
#include "platform/posix.h"
#include "platform/text.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string SegmentPath(std::string_view kind, std::string_view name)
{
    std::string path = fmt::format("{}/{}.", posix::RunFolder("objects"), kind);
    for (const char c : name) {
        if (IsLetter(c) || IsDigit(c) || c == '_')
            path += c;
        else
            path += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
    return path;
}

/// The file if somebody holds it. A leftover is removed.
Descriptor OpenHeld(const std::string& path)
{
    Descriptor file(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (!file && errno != ENOENT)
        posix::ThrowErrno("open", path);
    if (file && posix::Lock(file.Get(), LOCK_EX | LOCK_NB)) {
        ::unlink(path.c_str());
        file.Close();
    }
    return file;
}

// The space is reserved now: a full disk would otherwise show as a crash at some later write.
Descriptor Create(const std::string& path, std::size_t size)
{
    Descriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!file)
        posix::ThrowErrno("create", path);
    if (const int error = ::posix_fallocate(file.Get(), 0, static_cast<off_t>(size)))
        throw SystemError("create", path, error);
    return file;
}

} // namespace

std::shared_ptr<NamedSegment> NamedSegment::Make(std::string_view kind, std::string_view name,
                                                 std::size_t size, const Initialiser& initialise)
{
    const std::string path = SegmentPath(kind, name);
    // Declared before the lock: a segment's destructor takes that lock too.
    std::shared_ptr<NamedSegment> segment;
    const FileLock lock = FileLock::OnFolder(posix::ParentOf(path));
    Descriptor held = OpenHeld(path);
    const bool creates = !held;
    segment.reset(new NamedSegment(path, creates ? Create(path, size) : std::move(held), creates));
    if (segment->data_.size() < size)
        throw Error(fmt::format("The shared block {} has {} bytes, but {} are needed.", name,
                                segment->data_.size(), size));
    if (creates && initialise)
        initialise(segment->data_);
    return segment;
}

std::shared_ptr<NamedSegment> NamedSegment::Join(std::string_view kind, std::string_view name)
{
    const std::string path = SegmentPath(kind, name);
    const FileLock lock = FileLock::OnFolder(posix::ParentOf(path));
    Descriptor held = OpenHeld(path);
    if (!held)
        return nullptr;
    return std::shared_ptr<NamedSegment>(new NamedSegment(path, std::move(held), false));
}

NamedSegment::NamedSegment(std::string path, Descriptor file, bool created)
    : path_(std::move(path)), file_(std::move(file)), created_(created)
{
    struct stat status;
    if (!posix::Lock(file_.Get(), LOCK_SH) || ::fstat(file_.Get(), &status) != 0)
        posix::ThrowErrno("open", path_);
    const auto size = static_cast<std::size_t>(status.st_size);
    void* const address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file_.Get(), 0);
    if (address == MAP_FAILED)
        posix::ThrowErrno("map", path_);
    data_ = {static_cast<std::uint8_t*>(address), size};
}

NamedSegment::~NamedSegment()
{
    ::munmap(data_.data(), data_.size());
    try {
        const FileLock lock = FileLock::OnFolder(posix::ParentOf(path_));
        posix::Lock(file_.Get(), LOCK_UN);
        OpenHeld(path_);
    } catch (const SystemError&) {
        // The station folder has gone, and the file with it.
    }
}

} // namespace platform
