#include "platform/file.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/posix.h"
#include "platform/station.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

namespace platform {
namespace {

using posix::Retry;
using posix::ThrowErrno;

constexpr mode_t NewFilePermissions = 0666;
constexpr std::size_t WriteBufferSize = 64 * 1024;
constexpr std::chrono::milliseconds LockRetryInterval(10);

// CreateAlways does not truncate here: a file that somebody else has locked must stay whole.
int OpenFlags(OpenMode mode)
{
    switch (mode) {
    case OpenMode::Read: return O_RDONLY;
    case OpenMode::Update: return O_RDWR;
    case OpenMode::OpenAlways:
    case OpenMode::CreateAlways: return O_RDWR | O_CREAT;
    case OpenMode::CreateNew: return O_RDWR | O_CREAT | O_EXCL;
    case OpenMode::Append: return O_RDWR | O_CREAT | O_APPEND;
    }
    return O_RDONLY;
}

Descriptor Open(const std::string& path, int flags, mode_t permissions = NewFilePermissions)
{
    const int number =
        Retry([&] { return ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, permissions); });
    if (number < 0)
        ThrowErrno(flags & O_CREAT ? "create" : "open", path);
    return Descriptor(number);
}

struct stat StatusOf(const File& file)
{
    struct stat status;
    if (::fstat(file.NativeHandle(), &status) != 0)
        ThrowErrno("examine", file.Path());
    return status;
}

// Calls `step` with the count so far until `size` bytes have moved or a step moves none.
template <class Step>
std::size_t Transfer(std::size_t size, std::string_view action, const std::string& path, Step step)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = Retry([&] { return step(done); });
        if (count < 0)
            ThrowErrno(action, path);
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    return done;
}

// Replacing a link would cut it; what it leads to is replaced instead.
std::string FollowLink(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const std::string target = std::filesystem::canonical(path, error);
    return error ? path : target;
}

// A file in the folder that has no name, and so disappears with its writer; None where the file
// system cannot make one.
std::optional<Descriptor> OpenUnnamed(const std::string& folder, mode_t permissions)
{
    const int number =
        Retry([&] { return ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, permissions); });
    if (number < 0)
        return std::nullopt;
    return Descriptor(number);
}

// Gives an unnamed file the name `path`: through its entry in /proc, which needs no privilege,
// or else through the descriptor itself. Gives 0 or the `errno`.
int GiveName(const File& file, const std::string& path)
{
    const std::string entry = fmt::format("/proc/self/fd/{}", file.NativeHandle());
    if (::linkat(AT_FDCWD, entry.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int error = errno;
    if (::linkat(file.NativeHandle(), "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0)
        return 0;
    return error;
}

} // namespace

File::File(const std::string& path, OpenMode mode, Share share) : path_(ResolvePath(path))
{
    descriptor_ = Open(path_, OpenFlags(mode));
    const struct stat status = StatusOf(*this);
    if (S_ISDIR(status.st_mode))
        throw SystemError("open", path_, EISDIR);

    const bool empties = mode == OpenMode::CreateAlways && S_ISREG(status.st_mode);
    const bool mustEmpty = empties && status.st_size != 0;
    if (share != Share::All || mustEmpty) {
        const bool shared = mode == OpenMode::Read && share == Share::Read;
        locked_ = posix::Lock(NativeHandle(), (shared ? LOCK_SH : LOCK_EX) | LOCK_NB);
        // Other errors come from file systems that have no locks.
        if (!locked_ && errno == EWOULDBLOCK)
            throw SystemError("open", path_, EBUSY);
    }
    if (mustEmpty)
        Resize(0);
    if (share == Share::All)
        Unlock();
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        Unlock();
        descriptor_ = std::move(other.descriptor_);
        path_ = std::move(other.path_);
        locked_ = other.locked_;
    }
    return *this;
}

File::~File()
{
    Unlock();
}

// Closing alone is not enough while a program that is just being started shares the descriptor.
void File::Unlock()
{
    if (std::exchange(locked_, false) && descriptor_)
        posix::Lock(NativeHandle(), LOCK_UN);
}

std::optional<File> File::TryOpen(const std::string& path, OpenMode mode, Share share)
{
    try {
        return File(path, mode, share);
    } catch (const SystemError&) {
        return std::nullopt;
    }
}

std::size_t File::Read(ByteSpan buffer)
{
    return Transfer(buffer.size(), "read", path_, [&](std::size_t done) {
        return ::read(NativeHandle(), &buffer[done], buffer.size() - done);
    });
}

std::size_t File::ReadAt(std::uint64_t offset, ByteSpan buffer) const
{
    return Transfer(buffer.size(), "read", path_, [&](std::size_t done) {
        return ::pread(NativeHandle(), &buffer[done], buffer.size() - done,
                       static_cast<off_t>(offset + done));
    });
}

void File::ReadExactly(ByteSpan buffer)
{
    if (Read(buffer) != buffer.size())
        throw FormatError("The file " + path_ + " ends too early.");
}

void File::Write(ByteView bytes)
{
    const std::size_t written = Transfer(bytes.size(), "write", path_, [&](std::size_t done) {
        return ::write(NativeHandle(), &bytes[done], bytes.size() - done);
    });
    if (written != bytes.size())
        throw SystemError("write", path_, EIO);
}

void File::Write(std::string_view text)
{
    Write(AsBytes(text));
}

void File::WriteAt(std::uint64_t offset, ByteView bytes)
{
    const std::size_t written = Transfer(bytes.size(), "write", path_, [&](std::size_t done) {
        return ::pwrite(NativeHandle(), &bytes[done], bytes.size() - done,
                        static_cast<off_t>(offset + done));
    });
    if (written != bytes.size())
        throw SystemError("write", path_, EIO);
}

std::uint64_t File::Size() const
{
    return static_cast<std::uint64_t>(StatusOf(*this).st_size);
}

std::uint64_t File::Position() const
{
    const off_t position = ::lseek(NativeHandle(), 0, SEEK_CUR);
    if (position < 0)
        ThrowErrno("find the position in", path_);
    return static_cast<std::uint64_t>(position);
}

void File::Seek(std::uint64_t offset)
{
    if (::lseek(NativeHandle(), static_cast<off_t>(offset), SEEK_SET) < 0)
        ThrowErrno("move within", path_);
}

void File::Resize(std::uint64_t size)
{
    if (Retry([&] { return ::ftruncate(NativeHandle(), static_cast<off_t>(size)); }) != 0)
        ThrowErrno("resize", path_);
}

void File::Sync()
{
    // EINVAL: a port or pipe, which has nothing to flush.
    if (Retry([&] { return ::fsync(NativeHandle()); }) != 0 && errno != EINVAL)
        ThrowErrno("write", path_);
}

void File::StartWriteback(std::uint64_t offset, std::uint64_t length)
{
    static_cast<void>(::sync_file_range(NativeHandle(), static_cast<off64_t>(offset),
                                        static_cast<off64_t>(length), SYNC_FILE_RANGE_WRITE));
}

void File::Close()
{
    Unlock();
    if (descriptor_ && ::close(descriptor_.Release()) != 0 && errno != EINTR)
        ThrowErrno("write", path_);
}

AtomicFileWriter::AtomicFileWriter(const std::string& path, FileAccess access)
    : path_(FollowLink(ResolvePath(path)))
{
    struct stat existing;
    const bool replaces = ::stat(path_.c_str(), &existing) == 0;
    if (path_.empty())
        throw SystemError("write", "a file without a name", ENOENT);
    if (replaces && !S_ISREG(existing.st_mode))
        throw SystemError("replace", path_, S_ISDIR(existing.st_mode) ? EISDIR : EPERM);
    if (replaces && ::access(path_.c_str(), W_OK) != 0)
        ThrowErrno("replace", path_);

    // The name it has from Commit until it is renamed, or from the start where it cannot be
    // unnamed.
    const std::string folder = posix::ParentOf(path_);
    const std::string temporary =
        folder + '/' + std::string(UnfinishedPrefix) + posix::RandomName();
    const bool ownerOnly = access == FileAccess::OwnerOnly;
    const mode_t permissions = ownerOnly ? mode_t{S_IRUSR | S_IWUSR} : NewFilePermissions;
    try {
        if (std::optional<Descriptor> unnamed = OpenUnnamed(folder, permissions)) {
            temporary_ = File(std::move(*unnamed), temporary);
            unnamed_ = true;
        } else {
            temporary_ =
                File(Open(temporary, OpenFlags(OpenMode::CreateNew), permissions), temporary);
        }
    } catch (const SystemError& error) {
        throw SystemError("write", path_, error.Code());
    }
    if (replaces && !ownerOnly)
        ::fchmod(temporary_.NativeHandle(), existing.st_mode & ACCESSPERMS);
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (!committed_ && !unnamed_)
        ::unlink(temporary_.Path().c_str());
}

template <class Step>
void AtomicFileWriter::Attempt(Step step)
{
    try {
        step();
    } catch (const SystemError& error) {
        failure_ = error.Code();
        throw SystemError("write", path_, failure_);
    }
}

void AtomicFileWriter::Write(ByteView bytes)
{
    size_ += bytes.size();
    if (pending_.size() + bytes.size() > WriteBufferSize)
        Flush();
    if (bytes.size() > WriteBufferSize)
        Attempt([&] { temporary_.Write(bytes); });
    else
        pending_.append(AsText(bytes));
}

void AtomicFileWriter::Write(std::string_view text)
{
    Write(AsBytes(text));
}

void AtomicFileWriter::WriteAt(std::uint64_t offset, ByteView bytes)
{
    Flush();
    Attempt([&] { temporary_.WriteAt(offset, bytes); });
}

File& AtomicFileWriter::Temporary()
{
    Flush();
    return temporary_;
}

void AtomicFileWriter::Flush()
{
    Attempt([&] { temporary_.Write(pending_); });
    pending_.clear();
}

void AtomicFileWriter::Commit(FolderSync folderSync)
{
    Publish(true, folderSync);
}

void AtomicFileWriter::CommitNew(FolderSync folderSync)
{
    Publish(false, folderSync);
}

void AtomicFileWriter::Publish(bool replace, FolderSync folderSync)
{
    if (failure_ != 0)
        throw SystemError("write", path_, failure_);
    Flush();
    Attempt([&] { temporary_.Sync(); });
    if (unnamed_) {
        if (const int error = GiveName(temporary_, temporary_.Path()))
            throw SystemError("write", path_, error);
        unnamed_ = false;
    }
    Attempt([&] { temporary_.Close(); });
    if (const int error = posix::Rename(temporary_.Path(), path_, replace))
        throw SystemError(replace ? "replace" : "create", path_, error);
    committed_ = true;
    if (folderSync == FolderSync::Now)
        SyncFolder(posix::ParentOf(path_));
}

bool IsUnfinishedFileName(std::string_view name)
{
    return name.starts_with(UnfinishedPrefix);
}

FileLock::FileLock(const std::string& path) : descriptor_(Open(ResolvePath(path), O_RDWR | O_CREAT))
{
    if (!posix::Lock(descriptor_.Get(), LOCK_EX))
        ThrowErrno("lock", path);
}

std::optional<FileLock> FileLock::TryAcquire(const std::string& path,
                                             std::chrono::milliseconds timeout)
{
    Descriptor file = Open(ResolvePath(path), O_RDWR | O_CREAT);
    const posix::Deadline deadline(timeout);
    while (!posix::Lock(file.Get(), LOCK_EX | LOCK_NB)) {
        if (errno != EWOULDBLOCK)
            ThrowErrno("lock", path);
        if (deadline.Passed())
            return std::nullopt;
        std::this_thread::sleep_for(deadline.Within(LockRetryInterval).Left());
    }
    return FileLock(std::move(file));
}

std::optional<FileLock> FileLock::TryAcquireExisting(const std::string& path)
{
    const std::string resolved = ResolvePath(path);
    const int number =
        Retry([&] { return ::open(resolved.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY); });
    if (number < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        ThrowErrno("open", path);
    }
    Descriptor file(number);
    if (!posix::Lock(file.Get(), LOCK_EX | LOCK_NB)) {
        if (errno == EWOULDBLOCK)
            return std::nullopt;
        ThrowErrno("lock", path);
    }
    // A holder that is done removes the file and then unlocks it: the lock is then on a file that
    // no longer has the name, whatever the name holds now.
    struct stat locked, named;
    if (::fstat(file.Get(), &locked) != 0)
        ThrowErrno("examine", path);
    if (::stat(resolved.c_str(), &named) != 0 || named.st_dev != locked.st_dev ||
        named.st_ino != locked.st_ino)
        return std::nullopt;
    return FileLock(std::move(file));
}

FileLock FileLock::CreateLocked(const std::string& path)
{
    const std::string resolved = ResolvePath(path);
    const std::string temporary =
        posix::ParentOf(resolved) + '/' + std::string(UnfinishedPrefix) + posix::RandomName();
    Descriptor file = Open(temporary, OpenFlags(OpenMode::CreateNew));
    int failure = posix::Lock(file.Get(), LOCK_EX) ? 0 : errno;
    if (failure == 0)
        failure = posix::Rename(temporary, resolved, false);
    if (failure != 0) {
        ::unlink(temporary.c_str());
        throw SystemError("create", path, failure);
    }
    return FileLock(std::move(file));
}

FileLock FileLock::OnFolder(const std::string& folder)
{
    Descriptor opened = Open(ResolvePath(folder), O_RDONLY | O_DIRECTORY);
    if (!posix::Lock(opened.Get(), LOCK_EX))
        ThrowErrno("lock", folder);
    return FileLock(std::move(opened));
}

FileLock::~FileLock()
{
    if (descriptor_)
        posix::Lock(descriptor_.Get(), LOCK_UN);
}

TemporaryPath TemporaryPath::NewFile(std::string_view extension, const std::string& folder)
{
    const std::string name = posix::RandomName().append(extension);
    const File file(JoinPath(folder.empty() ? TempFolder() : folder, name), OpenMode::CreateNew);
    return TemporaryPath(AbsolutePath(file.Path()));
}

TemporaryPath TemporaryPath::NewFolder(const std::string& folder)
{
    const std::string path =
        AbsolutePath(JoinPath(folder.empty() ? TempFolder() : folder, posix::RandomName()));
    if (!CreateNewFolder(path))
        throw SystemError("create the folder", path, EEXIST);
    return TemporaryPath(path);
}

TemporaryPath::~TemporaryPath()
{
    if (!path_.empty())
        RemoveTree(path_);
}

} // namespace platform
