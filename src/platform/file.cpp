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

// Room in a name of 255 bytes for the prefix, the "~" and the number of the slot.
constexpr std::size_t LongestKeptName = 230;

// The name that a temporary file of `target` has while it is named: the target's own name and a
// slot, one for each writer of the target at a time, so that the next writer finds what one that
// ended before its rename left. Never the name of a journal, which ends in its own extension.
std::string TemporaryName(const std::string& target, unsigned slot)
{
    const std::size_t start = target.rfind('/') + 1;
    return fmt::format("{}{}{}~{}", target.substr(0, start), UnfinishedPrefix,
                       std::string_view(target).substr(start, LongestKeptName), slot);
}

bool IsNamed(const std::string& path)
{
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

// A writer locks its temporary file before the file has its name and holds the lock until the
// rename, so that a temporary file nobody holds is one that its writer left when it ended. Removes
// such a file. False while somebody holds it, and where the file system keeps no locks.
bool RemoveIfLeftOver(const std::string& path)
{
    const int number = Retry([&] {
        return ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    });
    if (number < 0)
        return errno == ENOENT;
    const Descriptor file(number);
    struct stat locked, named;
    if (!posix::Lock(file.Get(), LOCK_EX | LOCK_NB) || ::fstat(file.Get(), &locked) != 0 ||
        !S_ISREG(locked.st_mode) || ::lstat(path.c_str(), &named) != 0 ||
        named.st_dev != locked.st_dev || named.st_ino != locked.st_ino)
        return false;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// Gives a temporary file of `target` the first of its names that is free or left over, with
// `take`, which gives 0 or the `errno`, EEXIST for a name that is taken. Then removes what ended
// writers left under the names after it, of which there are no more than writers ran at once.
template <class Take>
std::pair<std::string, int> ClaimTemporaryName(const std::string& target, Take take)
{
    unsigned slot = 0;
    std::string name;
    for (;;) {
        name = TemporaryName(target, slot);
        if (const int error = take(name); error != EEXIST) {
            if (error != 0)
                return {name, error};
            break;
        }
        if (!RemoveIfLeftOver(name))
            ++slot;
    }
    for (unsigned later = slot + 1; IsNamed(TemporaryName(target, later)); ++later)
        RemoveIfLeftOver(TemporaryName(target, later));
    return {name, 0};
}

// Makes a named temporary file and locks it. A writer that finds it in the moment between the two
// takes it for left over and removes it: then the lock is on a file without the name, and EEXIST
// sends the claim round again.
int CreateLockedTemporary(const std::string& name, mode_t permissions, Descriptor& made)
{
    const int number = Retry([&] {
        return ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, permissions);
    });
    if (number < 0)
        return errno;
    Descriptor file(number);
    // Where the file system keeps no locks, nobody else can take the file for left over either.
    if (posix::Lock(file.Get(), LOCK_EX)) {
        struct stat locked, named;
        if (::fstat(file.Get(), &locked) != 0 || ::lstat(name.c_str(), &named) != 0 ||
            named.st_dev != locked.st_dev || named.st_ino != locked.st_ino)
            return EEXIST;
    }
    made = std::move(file);
    return 0;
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

    // Named from Commit until it is renamed, or from the start where it cannot be unnamed.
    const bool ownerOnly = access == FileAccess::OwnerOnly;
    const mode_t permissions = ownerOnly ? mode_t{S_IRUSR | S_IWUSR} : NewFilePermissions;
    if (std::optional<Descriptor> unnamed = OpenUnnamed(posix::ParentOf(path_), permissions)) {
        // Before it has a name, so that nobody ever finds it named and unheld.
        posix::Lock(unnamed->Get(), LOCK_EX | LOCK_NB);
        temporary_ = File(std::move(*unnamed), path_);
        unnamed_ = true;
    } else {
        Descriptor named;
        const auto [name, error] = ClaimTemporaryName(path_, [&](const std::string& candidate) {
            return CreateLockedTemporary(candidate, permissions, named);
        });
        if (error != 0)
            throw SystemError("write", path_, error);
        temporary_ = File(std::move(named), name);
        temporaryName_ = name;
    }
    if (replaces && !ownerOnly)
        ::fchmod(temporary_.NativeHandle(), existing.st_mode & ACCESSPERMS);
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (!committed_ && !unnamed_)
        ::unlink(temporaryName_.c_str());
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
        const auto [name, error] = ClaimTemporaryName(
            path_, [&](const std::string& candidate) { return GiveName(temporary_, candidate); });
        if (error != 0)
            throw SystemError("write", path_, error);
        temporaryName_ = name;
        unnamed_ = false;
    }
    // The lock says that this writer lives until the rename; it ends with the last descriptor.
    Descriptor holding(::dup(temporary_.NativeHandle()));
    Attempt([&] { temporary_.Close(); });
    if (const int error = posix::Rename(temporaryName_, path_, replace))
        throw SystemError(replace ? "replace" : "create", path_, error);
    holding.Close();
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
