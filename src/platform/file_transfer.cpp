// Copying and moving files, as declared in files.h.
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/posix.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t CopyStep = 256 * 1024;

class Copier {
public:
    Copier(Progress* progress, std::uint64_t totalSize)
        : progress_(progress), state_{.item = {}, .totalSize = totalSize}
    {}

    /// Gives the resolved path of the copy.
    std::string Copy(File source, const std::string& to, IfExists ifExists,
                     FolderSync folderSync = FolderSync::Now)
    {
        struct stat status;
        if (::fstat(source.NativeHandle(), &status) != 0)
            posix::ThrowErrno("examine", source.Path());
        state_.item = source.Path();
        state_.itemDone = 0;
        state_.itemSize = static_cast<std::uint64_t>(status.st_size);
        ReportOrThrow(progress_, state_);

        AtomicFileWriter target(to);
        while (const std::size_t count = source.Read(buffer_)) {
            target.Write(ByteView(buffer_).first(count));
            state_.itemDone += count;
            state_.totalDone += count;
            ReportOrThrow(progress_, state_);
        }

        // Some shares refuse to set times; the copy is good all the same.
        const timespec times[] = {status.st_atim, status.st_mtim};
        ::futimens(target.Temporary().NativeHandle(), times);
        if (ifExists == IfExists::Replace)
            target.Commit(folderSync);
        else
            target.CommitNew(folderSync);
        return target.Path();
    }

private:
    Progress* progress_;
    ProgressState state_;
    Bytes buffer_ = Bytes(CopyStep);
};

void RemoveSource(const std::string& path)
{
    if (std::remove(path.c_str()) != 0)
        posix::ThrowErrno("remove", path);
}

void SyncRename(const std::string& from, const std::string& to)
{
    SyncFolder(posix::ParentOf(to));
    if (posix::ParentOf(from) != posix::ParentOf(to))
        SyncFolder(posix::ParentOf(from));
}

} // namespace

void CopyFile(const std::string& from, const std::string& to, IfExists ifExists, Progress* progress)
{
    File source(from, OpenMode::Read);
    Copier copier(progress, source.Size());
    copier.Copy(std::move(source), to, ifExists);
}

void CopyFiles(std::span<const std::pair<std::string, std::string>> copies)
{
    constexpr std::size_t MostCopiers = 8;
    std::atomic<std::size_t> next = 0;
    std::mutex mutex;
    std::exception_ptr failure;
    std::set<std::string> folders;
    const auto copy = [&] {
        for (std::size_t i; (i = next++) < copies.size();) {
            try {
                const auto& [from, to] = copies[i];
                const std::string copied = Copier(nullptr, 0)
                                               .Copy(File(from, OpenMode::Read), to,
                                                     IfExists::Replace, FolderSync::ByCaller);
                const std::scoped_lock lock(mutex);
                folders.insert(posix::ParentOf(copied));
            } catch (...) {
                const std::scoped_lock lock(mutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> copiers(std::min(MostCopiers, copies.size() / 2));
        for (std::jthread& copier : copiers)
            copier = std::jthread(copy);
        copy();
    }
    for (const std::string& folder : folders)
        SyncFolder(folder);
    if (failure)
        std::rethrow_exception(failure);
}

void MoveFile(const std::string& from, const std::string& to, IfExists ifExists)
{
    const std::string source = ResolvePath(from);
    std::string target = ResolvePath(to);
    if (target == source) {
        // At most the letter case of the name changes.
        target = posix::ParentOf(target) + '/' + FileNameOf(to);
        ifExists = IfExists::Replace;
    }

    const int error = posix::Rename(source, target, ifExists == IfExists::Replace);
    if (error == EXDEV) {
        // One file seen through two mounts: removing the source would remove the copy.
        if (SamePath(source, target))
            return;
        CopyFile(source, target, ifExists);
        RemoveSource(source);
    } else if (error != 0) {
        throw SystemError("move", source + " to " + target, error);
    }
    SyncRename(source, target);
}

} // namespace platform
