// Copying and moving files and trees, as declared in files.h.
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/posix.h"
#include "platform/text.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <ranges>
#include <set>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t CopyStep = 256 * 1024;

class Copier {
public:
    Copier(Progress* progress, std::uint64_t totalSize)
        : progress_(progress), state_{.item = {}, .totalSize = totalSize}
    {}

    void Copy(File source, const std::string& to, IfExists ifExists)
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
            target.Commit();
        else
            target.CommitNew();
    }

private:
    Progress* progress_;
    ProgressState state_;
    Bytes buffer_ = Bytes(CopyStep);
};

/// What a tree held when its copy began. Paths are relative to its root, parents first.
struct Tree {
    fs::path root;
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
    std::vector<fs::path> links;
    std::uint64_t size = 0;
};

Tree ListTree(const std::string& root)
{
    Tree tree;
    tree.root = root;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const fs::path name = entry.path().lexically_relative(root);
        if (entry.is_regular_file()) {
            tree.files.push_back(name);
            tree.size += entry.file_size();
        } else if (entry.is_symlink()) {
            tree.links.push_back(name);
        } else if (entry.is_directory()) {
            tree.folders.push_back(name);
        }
    }
    return tree;
}

// Names that differ only in case or encoding would fall together in the target, and one file
// would be lost.
void RefuseCaseTwins(const Tree& tree)
{
    std::set<std::string, LessNoCase> seen;
    for (const fs::path& file : tree.files) {
        if (!seen.insert(DecodeStoredText(file.native())).second)
            throw SystemError("copy", (tree.root / file).string(), EEXIST);
    }
}

Tree CopyListedTree(const std::string& from, const fs::path& to, Progress* progress)
try {
    const std::string source = fs::weakly_canonical(from).string() + '/';
    if (SamePath(from, to) || (fs::weakly_canonical(to).string() + '/').starts_with(source))
        throw SystemError("copy a folder into itself:", from, EINVAL);

    Tree tree = ListTree(from);
    RefuseCaseTwins(tree);
    CreateFolders(to);
    for (const fs::path& folder : tree.folders)
        CreateFolders(to / folder);
    for (const fs::path& link : tree.links)
        fs::copy_symlink(tree.root / link, ResolvePath(to / link));
    Copier copier(progress, tree.size);
    for (const fs::path& file : tree.files)
        copier.Copy(File(tree.root / file, OpenMode::Read), to / file, IfExists::Replace);
    return tree;
} catch (const fs::filesystem_error& error) {
    throw SystemError("copy", error.path1().empty() ? from : error.path1().string(),
                      error.code().value());
}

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

void CopyTree(const std::string& from, const std::string& to, Progress* progress)
{
    CopyListedTree(AbsolutePath(from), AbsolutePath(to), progress);
}

void MoveTree(const std::string& from, const std::string& to)
{
    const std::string source = AbsolutePath(from);
    const std::string target = AbsolutePath(to);
    CreateFolders(posix::ParentOf(target));
    if (posix::Rename(source, target, true) != 0) {
        // Only what was copied is removed: a file that arrived meanwhile stays, and fails the move.
        const Tree tree = CopyListedTree(source, target, nullptr);
        for (const fs::path& file : tree.files)
            RemoveSource(tree.root / file);
        for (const fs::path& link : tree.links)
            RemoveSource(tree.root / link);
        for (const fs::path& folder : std::views::reverse(tree.folders))
            RemoveSource(tree.root / folder);
        RemoveSource(source);
    }
    SyncRename(source, target);
}

} // namespace platform
