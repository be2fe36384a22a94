// Open files: plain, replaced in one step, locked or temporary. Failures throw SystemError.
#pragma once

#include "platform/bytes.h"
#include "platform/descriptor.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Every mode but Read allows both reading and writing.
enum class OpenMode {
    Read,
    Update,       ///< The file must exist.
    OpenAlways,   ///< Made when missing.
    CreateAlways, ///< Made when missing, else emptied; EBUSY while it is locked or mapped.
    CreateNew,    ///< Fails with EEXIST when it exists.
    Append,       ///< Made when missing; every write goes to the end.
};

/// What others may do while a file is open. It is an advisory lock: it holds off only openers who
/// also ask for less than All, and they fail with EBUSY.
enum class Share {
    All,
    Read, ///< Readers admit other readers; a writer admits nobody.
    None,
};

/// An open file, port or pipe. Unbuffered.
class File {
public:
    File() = default;
    File(const std::string& path, OpenMode mode, Share share = Share::All);
    /// Takes over a descriptor that is open already; `path` names it in messages.
    File(Descriptor descriptor, std::string path)
        : descriptor_(std::move(descriptor)), path_(std::move(path))
    {}
    File(File&&) noexcept = default;
    File& operator=(File&& other) noexcept;
    ~File();

    /// None in place of an exception.
    static std::optional<File> TryOpen(const std::string& path, OpenMode mode,
                                       Share share = Share::All);

    bool IsOpen() const { return static_cast<bool>(descriptor_); }
    /// The resolved path.
    const std::string& Path() const { return path_; }
    int NativeHandle() const { return descriptor_.Get(); }

    /// Both give fewer bytes than asked only at the end of the file. ReadAt keeps the position.
    [[nodiscard]] std::size_t Read(ByteSpan buffer);
    [[nodiscard]] std::size_t ReadAt(std::uint64_t offset, ByteSpan buffer) const;
    /// Throws FormatError when the buffer cannot be filled.
    void ReadExactly(ByteSpan buffer);

    void Write(ByteView bytes);
    void Write(std::string_view text);
    /// Keeps the position.
    void WriteAt(std::uint64_t offset, ByteView bytes);

    std::uint64_t Size() const;
    std::uint64_t Position() const;
    void Seek(std::uint64_t offset);
    void Resize(std::uint64_t size);

    /// Returns once what was written is on the disk.
    void Sync();
    /// Starts putting a range that was written on the disk and returns at once, so that a large
    /// file written in a stream leaves little for its Sync. Only a hint: failures are ignored.
    void StartWriteback(std::uint64_t offset, std::uint64_t length);
    /// Unlike the destructor, reports a write error that shows only now.
    void Close();

private:
    void Unlock();

    Descriptor descriptor_;
    std::string path_;
    bool locked_ = false;
};

enum class FileAccess { Default, OwnerOnly };

/// Whether a new name is made durable at once, or by the caller once for many files.
enum class FolderSync { Now, ByCaller };

/// Writes a file of any size so that it appears whole and durable, or not at all. Until Commit,
/// and for good without it, an existing file stays as it was. Buffered. Where the file system
/// allows, the file has no name until Commit, so that a writer that is killed leaves nothing. A
/// writer killed while its file is named leaves it under a hidden name of the target's, which the
/// next writer of that target removes.
class AtomicFileWriter {
public:
    /// A replaced file keeps its permissions; OwnerOnly gives the new file mode 0600 from the
    /// moment it exists, for files that hold passwords.
    explicit AtomicFileWriter(const std::string& path, FileAccess access = FileAccess::Default);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    void Write(ByteView bytes);
    void Write(std::string_view text);
    /// Patches bytes that were written before, such as a header.
    void WriteAt(std::uint64_t offset, ByteView bytes);
    std::uint64_t Size() const { return size_; }

    /// The resolved path of the target.
    const std::string& Path() const { return path_; }
    /// The temporary file, for a library that must do the writing itself.
    File& Temporary();

    /// Fails when any write has failed, even if the caller went on after it. With
    /// FolderSync::ByCaller the name is durable only once the caller has synced the folder.
    void Commit(FolderSync folderSync = FolderSync::Now);
    /// Like Commit, but fails with EEXIST in place of replacing a file.
    void CommitNew(FolderSync folderSync = FolderSync::Now);

private:
    template <class Step>
    void Attempt(Step step);
    void Flush();
    void Publish(bool replace, FolderSync folderSync);

    std::string path_;
    File temporary_;
    /// The temporary file's name once it has one.
    std::string temporaryName_;
    std::string pending_;
    std::uint64_t size_ = 0;
    int failure_ = 0;
    /// The temporary file is still without a name in its folder.
    bool unnamed_ = false;
    bool committed_ = false;
};

/// The start of the name of a file that is not yet whole: an AtomicFileWriter's temporary file, or
/// a journal kept beside a file while it is changed. ListFolder leaves such names out.
inline constexpr std::string_view UnfinishedPrefix = ".unfinished-";

/// Whether a name is that of a file which an AtomicFileWriter has not committed. ListFolder leaves
/// these out.
bool IsUnfinishedFileName(std::string_view name);

/// An exclusive lock between threads and processes, on a file that is made when missing. It ends
/// with its holder, however that ends.
class FileLock {
public:
    /// Waits as long as it takes.
    explicit FileLock(const std::string& path);
    /// None when somebody else still holds it after `timeout`.
    static std::optional<FileLock> TryAcquire(const std::string& path,
                                              std::chrono::milliseconds timeout = {});
    /// None when the file is missing, somebody else holds it, or it lost its name to a holder that
    /// removed it before this got the lock. Never makes the file.
    static std::optional<FileLock> TryAcquireExisting(const std::string& path);
    /// A new file that has its name only once it is locked, so that nobody ever finds it unheld.
    /// Throws SystemError, with EEXIST when the file is there already.
    static FileLock CreateLocked(const std::string& path);
    /// Locks an existing folder itself, which leaves no file behind.
    static FileLock OnFolder(const std::string& folder);

    FileLock(FileLock&&) noexcept = default;
    ~FileLock();

private:
    explicit FileLock(Descriptor locked) : descriptor_(std::move(locked)) {}

    Descriptor descriptor_;
};

/// A new, empty file or folder with a name of its own, removed with all it holds at destruction.
class TemporaryPath {
public:
    /// An empty `folder` is the station's temporary folder.
    static TemporaryPath NewFile(std::string_view extension = ".tmp",
                                 const std::string& folder = {});
    static TemporaryPath NewFolder(const std::string& folder = {});

    TemporaryPath(TemporaryPath&& other) noexcept : path_(other.Release()) {}
    TemporaryPath& operator=(TemporaryPath other) noexcept
    {
        path_.swap(other.path_);
        return *this;
    }
    ~TemporaryPath();

    const std::string& Path() const { return path_; }
    /// Keeps the file or folder, and gives its path.
    std::string Release() { return std::exchange(path_, {}); }

private:
    explicit TemporaryPath(std::string path) : path_(std::move(path)) {}

    std::string path_;
};

} // namespace platform
