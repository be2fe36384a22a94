#include "platform/zip_archive.h"

#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <fmt/format.h>
#include <zip.h>

#include <cerrno>
#include <map>
#include <memory>
#include <set>

namespace platform {
namespace {

constexpr std::size_t ExtractStep = 256 * 1024;
constexpr double ProgressPrecision = 0.005;
constexpr zip_uint32_t DeflateLevel = 6;

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

[[noreturn]] void ThrowDamaged(const std::string& archivePath, std::string_view reason)
{
    throw FormatError(fmt::format("Cannot unpack the archive {}: {}", archivePath, reason));
}

Archive OpenArchive(const std::string& path, int flags)
{
    int code = ZIP_ER_OK;
    Archive archive(zip_open(path.c_str(), flags, &code), zip_discard);
    if (archive)
        return archive;
    if (code == ZIP_ER_NOENT)
        throw SystemError("open", path, ENOENT);
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw FormatError(fmt::format("Cannot open the archive {}: {}", path, reason));
}

std::vector<std::string> TargetsOf(const ZipDirectory& directory, const std::string& folder)
{
    std::vector<std::string> targets;
    std::set<std::string, LessNoCase> taken;
    for (const ZipEntry& entry : directory.entries) {
        const auto target = SafeJoin(folder, entry.name);
        if (!target || SamePath(*target, directory.archivePath))
            ThrowDamaged(directory.archivePath,
                         fmt::format("the name {} is not allowed", entry.name));
        if (!taken.insert(*target).second)
            ThrowDamaged(directory.archivePath, fmt::format("it holds {} twice", entry.name));
        targets.push_back(*target);
    }
    return targets;
}

class Extractor {
public:
    Extractor(const ZipDirectory& directory, Progress* progress)
        : path_(directory.archivePath),
          archive_(OpenArchive(path_, ZIP_RDONLY)),
          progress_(progress)
    {
        for (const ZipEntry& entry : directory.entries)
            state_.totalSize += entry.size;
    }

    void Extract(const ZipEntry& entry, const std::string& target)
    {
        state_.item = entry.name;
        state_.itemDone = 0;
        state_.itemSize = entry.size;
        ReportOrThrow(progress_, state_);

        const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> packed(
            zip_fopen_index(archive_.get(), entry.index, 0), zip_fclose);
        if (!packed)
            Fail(entry, zip_strerror(archive_.get()));
        CreateFolders(FolderOf(target));
        AtomicFileWriter writer(target);
        // The checksum is tested by the read that finds the end.
        while (const zip_int64_t count = zip_fread(packed.get(), buffer_.data(), buffer_.size())) {
            if (count < 0)
                Fail(entry, zip_file_strerror(packed.get()));
            const ByteView piece = ByteView(buffer_).first(static_cast<std::size_t>(count));
            state_.itemDone += piece.size();
            state_.totalDone += piece.size();
            if (state_.itemDone > entry.size)
                break;
            writer.Write(piece);
            ReportOrThrow(progress_, state_);
        }
        if (state_.itemDone != entry.size)
            Fail(entry, "its size is not the listed one");
        writer.Commit();

        if (zip_stat_t status; zip_stat_index(archive_.get(), entry.index, 0, &status) == 0)
            Guarded([&] { SetModifiedTime(target, FromUnixSeconds(status.mtime)); });
    }

private:
    [[noreturn]] void Fail(const ZipEntry& entry, std::string_view reason) const
    {
        ThrowDamaged(path_, fmt::format("{}: {}", entry.name, reason));
    }

    std::string path_;
    Archive archive_;
    Progress* progress_;
    ProgressState state_;
    Bytes buffer_ = Bytes(ExtractStep);
};

std::vector<FileInfo> DistinctFiles(const std::vector<std::string>& paths)
{
    std::vector<FileInfo> files;
    std::map<std::string, std::string, LessNoCase> pathByName;
    for (const std::string& path : paths) {
        const auto file = GetFileInfo(path);
        if (!file || file->isFolder)
            throw SystemError("pack", path, file ? EISDIR : ENOENT);
        const auto [earlier, isNew] = pathByName.emplace(file->name, file->path);
        if (isNew)
            files.push_back(*file);
        else if (!SamePath(earlier->second, file->path))
            throw Error(
                fmt::format("Cannot pack both {} and {}: they have the same name. Rename one "
                            "of them.",
                            earlier->second, file->path),
                EEXIST);
    }
    return files;
}

/// The library packs everything while it closes the archive, and reports one fraction in which
/// each file has an equal share.
class PackingWatcher {
public:
    PackingWatcher(zip_t* archive, const std::vector<FileInfo>& files, Progress* progress)
        : files_(files), progress_(progress), offsets_(1)
    {
        for (const FileInfo& file : files)
            offsets_.push_back(offsets_.back() + file.size);
        zip_register_progress_callback_with_state(archive, ProgressPrecision, &Report, nullptr,
                                                  this);
        zip_register_cancel_callback_with_state(archive, &IsStopped, nullptr, this);
    }

    void RethrowStop() const
    {
        if (stop_)
            std::rethrow_exception(stop_);
    }

private:
    static void Report(zip_t*, double fraction, void* self)
    {
        auto& watcher = *static_cast<PackingWatcher*>(self);
        try {
            if (!watcher.stop_)
                ReportOrThrow(watcher.progress_, watcher.StateAt(fraction));
        } catch (...) {
            watcher.stop_ = std::current_exception();
        }
    }

    static int IsStopped(zip_t*, void* self)
    {
        return static_cast<PackingWatcher*>(self)->stop_ != nullptr;
    }

    ProgressState StateAt(double fraction) const
    {
        const double place = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(files_.size());
        const std::size_t index = std::min(static_cast<std::size_t>(place), files_.size() - 1);
        const FileInfo& file = files_[index];
        const auto done = static_cast<std::uint64_t>((place - static_cast<double>(index)) *
                                                     static_cast<double>(file.size));
        return {file.name, done, file.size, offsets_[index] + done, offsets_.back()};
    }

    const std::vector<FileInfo>& files_;
    Progress* progress_;
    std::vector<std::uint64_t> offsets_;
    std::exception_ptr stop_;
};

} // namespace

ZipDirectory ALReadDir(const std::string& archivePath, std::string_view filter)
{
    ZipDirectory directory{AbsolutePath(archivePath), {}};
    const Archive archive = OpenArchive(directory.archivePath, ZIP_RDONLY);
    const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive.get(), 0));
    for (zip_uint64_t index = 0; index < count; ++index) {
        zip_stat_t status;
        if (zip_stat_index(archive.get(), index, 0, &status) != 0)
            ThrowDamaged(archivePath, zip_strerror(archive.get()));
        const std::string bareName = FileNameOf(status.name);
        if (!bareName.empty() && MatchesWildcard(bareName, filter))
            directory.entries.push_back({status.name, status.size, status.comp_size, index});
    }
    return directory;
}

std::vector<std::string> ALExtract(const ZipDirectory& directory, const std::string& folder,
                                   Progress* progress)
{
    const std::vector<std::string> targets = TargetsOf(directory, folder);
    Extractor extractor(directory, progress);
    for (std::size_t i = 0; i < targets.size(); ++i)
        extractor.Extract(directory.entries[i], targets[i]);
    return targets;
}

void ALCreate(const std::string& archivePath, const std::vector<std::string>& files,
              Progress* progress)
{
    const std::vector<FileInfo> distinct = DistinctFiles(files);
    if (distinct.empty())
        throw Error(fmt::format("There is nothing to pack into {}.", archivePath), EINVAL);

    // The library renames a file of its own over the one it is given, and flushes neither; so it
    // works aside, and the result is put in place durably.
    const TemporaryPath workFolder = TemporaryPath::NewFolder();
    const std::string packed = JoinPath(workFolder.Path(), "packed.zip");
    Archive archive = OpenArchive(packed, ZIP_CREATE | ZIP_EXCL);
    const auto fail = [&](std::string_view subject) {
        throw Error(fmt::format("Cannot pack {}: {}", subject, zip_strerror(archive.get())), EIO);
    };
    for (const FileInfo& file : distinct) {
        zip_source_t* const source = zip_source_file(archive.get(), file.path.c_str(), 0, 0);
        const std::string name = DecodeStoredText(file.name);
        const zip_int64_t index =
            source ? zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            fail(file.path);
        }
        // The library's own default is its best and slowest; other packers use the middle one.
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index),
                                     ZIP_CM_DEFLATE, DeflateLevel) < 0)
            fail(file.path);
    }

    PackingWatcher watcher(archive.get(), distinct, progress);
    const bool closed = zip_close(archive.get()) == 0;
    if (closed)
        (void)archive.release();
    watcher.RethrowStop();
    if (!closed)
        fail(archivePath);
    SyncFile(packed);
    MoveFile(packed, archivePath);
}

} // namespace platform
