#include "archpack/packer.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <map>

namespace archpack {
namespace {

std::string BaseName(const std::string& path)
{
    return path.substr(path.find_last_of("\\/:") + 1);
}

/// The file's own name may hold what an archive takes for a separator, or cannot unpack.
bool HasStorableName(const std::string& path)
{
    const std::string native = platform::ResolvePath(path);
    const std::string name = native.substr(native.rfind('/') + 1);
    return IsPlainName(name) && std::ranges::none_of(name, [](unsigned char c) { return c < ' '; });
}

std::optional<platform::FileInfo> PackableFile(const std::string& path)
{
    const auto info = platform::GetFileInfo(path);
    const bool packable =
        info && !info->isFolder && info->size < NotPacked && platform::CanReadFile(path);
    return packable ? info : std::nullopt;
}

std::uint32_t AttributesOf(const platform::FileInfo& info)
{
    return attribute::Archive | (info.readOnly ? attribute::ReadOnly : 0) |
           (info.hidden ? attribute::Hidden : 0);
}

std::uint32_t StoredSize(std::uint64_t size)
{
    if (size >= NotPacked)
        throw platform::Error("An archive cannot hold 4 GB or more.");
    return static_cast<std::uint32_t>(size);
}

/// None after a read error.
std::optional<platform::ByteView> ReadBlock(platform::File& file, platform::ByteSpan buffer)
{
    try {
        return buffer.first(file.Read(buffer));
    } catch (const platform::SystemError&) {
        return std::nullopt;
    }
}

} // namespace

void Packer::WriteArchive(platform::AtomicFileWriter& archive,
                          const std::vector<std::string>& paths, const std::string& text1,
                          const std::string& text2)
{
    ArchiveDirectory directory{text1, text2};
    for (const std::string& path : paths) {
        directory.entries.push_back({.name = BaseName(path)});
        if (const auto info = PackableFile(path))
            allSize_ += info->size;
    }
    archive.Write(EncodeArchiveDirectory(directory, 0));

    // Of two files with one name, the second would replace the first when they are unpacked.
    std::map<std::string, std::string, platform::LessNoCase> pathByName;
    for (std::size_t i = 0; i < paths.size() && !stopped_; ++i) {
        ArchiveEntry& entry = directory.entries[i];
        const auto namesake = pathByName.find(entry.name);
        if (!HasStorableName(paths[i]) ||
            (namesake != pathByName.end() && !platform::SamePath(namesake->second, paths[i]))) {
            Refuse(entry);
            continue;
        }
        entry.dataOffset = StoredSize(archive.Size());
        CompressEntry(paths[i], entry, [&](platform::ByteView bytes) { archive.Write(bytes); });
        if (entry.IsPacked())
            pathByName.emplace(entry.name, paths[i]);
    }

    archive.Write(Trailer);
    archive.WriteAt(0, EncodeArchiveDirectory(directory, StoredSize(archive.Size())));
    archive.Commit();
}

void Packer::CompressEntry(const std::string& path, ArchiveEntry& entry,
                           const StreamEncoder::Output& output)
{
    const auto info = PackableFile(path);
    auto file = info
                    ? platform::File::TryOpen(path, platform::OpenMode::Read, platform::Share::Read)
                    : std::nullopt;
    if (!file)
        return Refuse(entry);

    if (observer_.text)
        observer_.text(fmt::format("Compressing:   {}\n", path));
    entry.size = static_cast<std::uint32_t>(info->size);
    entry.modified = platform::ToFileTime(info->modified);
    entry.attributes = AttributesOf(*info);

    StreamEncoder encoder(level_, output);
    if (!CompressBlocks(*file, entry, encoder))
        ++failures_;
    earlierSize_ += entry.size;
    encoder.FinishStream();
    earlierPacked_ += encoder.BytesWritten();
    entry.packedSize = StoredSize(encoder.BytesWritten());
}

bool Packer::CompressBlocks(platform::File& file, const ArchiveEntry& entry, StreamEncoder& encoder)
{
    platform::Bytes buffer(BlockSize);
    std::uint64_t done = 0;
    while (const auto block = ReadBlock(file, buffer)) {
        encoder.CompressBlock(*block);
        done += block->size();
        // A single stream has no list whose size could be known.
        const Progress progress{done,
                                entry.size,
                                earlierSize_ + done,
                                std::max<std::uint64_t>(allSize_, entry.size),
                                encoder.BytesCoded(),
                                earlierPacked_};
        stopped_ = observer_.progress && !observer_.progress(entry, progress);
        if (stopped_)
            return false;
        // A file that grew or shrank meanwhile would not unpack.
        if (block->size() < BlockSize || done > entry.size)
            return done == entry.size;
    }
    return false;
}

void Packer::Refuse(ArchiveEntry& entry)
{
    ++failures_;
    entry.size = NotPacked;
    entry.packedSize = 0;
    entry.dataOffset = NotPacked;
}

std::vector<std::string> FilesToPack(const std::string& folder)
{
    std::vector<std::string> paths;
    for (const platform::FileInfo& file : ListFolder(folder, "*", platform::Listing::Files))
        paths.push_back(file.path);
    std::ranges::reverse(paths);
    return paths;
}

} // namespace archpack
