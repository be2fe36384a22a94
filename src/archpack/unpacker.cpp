#include "archpack/unpacker.h"

#include "archpack/stream_decoder.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <fmt/format.h>

namespace archpack {
namespace {

void ExtractEntry(platform::ByteView archive, const ArchiveEntry& entry, const std::string& folder,
                  const std::function<void(std::uint64_t done)>& report)
{
    const auto path = platform::SafeJoin(folder, entry.name);
    if (!path)
        throw platform::Error(fmt::format("No file can be named \"{}\".", entry.name));

    platform::AtomicFileWriter file(*path);
    const auto stream = platform::ByteReader(archive, entry.dataOffset).Take(entry.packedSize);
    DecodeStream(stream, [&](platform::ByteView block, bool last) {
        const std::uint64_t done = file.Size() + block.size();
        if (done > entry.size || (last && done < entry.size))
            throw platform::FormatError(fmt::format("{} is damaged in the archive.", entry.name));
        report(done);
        file.Write(block);
        return true;
    });
    file.Commit();
    // The file is whole; a time that it cannot be given leaves it with its own.
    if (const auto modified = platform::FromFileTime(entry.modified)) {
        try {
            platform::SetModifiedTime(*path, *modified);
        } catch (const platform::Error&) {
        }
    }
}

} // namespace

void ExtractEntries(platform::ByteView archive, const ArchiveDirectory& directory,
                    const std::string& folder, const Observer& observer)
{
    if (!folder.empty())
        platform::CreateFolders(folder);

    std::uint64_t allSize = 0;
    for (const ArchiveEntry& entry : directory.entries)
        allSize += entry.IsPacked() ? entry.size : 0;

    std::uint64_t earlier = 0;
    for (const ArchiveEntry& entry : directory.entries) {
        if (!entry.IsPacked())
            continue;
        if (observer.text)
            observer.text(fmt::format("Decompressing: {}\n", entry.name));
        if (!IsPlainName(entry.name))
            continue;
        ExtractEntry(archive, entry, folder, [&](std::uint64_t done) {
            if (observer.progress)
                observer.progress(
                    entry, {done, entry.size, earlier + done, allSize, done, earlier + done});
        });
        earlier += entry.size;
    }
}

} // namespace archpack
