#include "platform/split_archive.h"

#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/guid.h"
#include "platform/mapped_file.h"
#include "platform/paths.h"

#include <fmt/format.h>
#include <zlib.h>

#include <cerrno>

namespace platform {
namespace {

/// Starts every part; the rest of the part is its piece of the archive.
struct PartHeader {
    static constexpr std::string_view Magic = "SFSPLIT1";
    static constexpr std::size_t NameWidth = 256;
    static constexpr std::size_t Size = 300;

    Guid set;                 ///< The same in all parts of one splitting.
    std::uint32_t number = 0; ///< From 1.
    std::uint32_t count = 0;
    std::uint32_t pieceCrc = 0;
    std::uint64_t archiveSize = 0;
    std::string archiveName;

    Bytes Encode() const
    {
        return ByteWriter()
            .Put(Magic)
            .Put(set.ToBytes())
            .U32(number)
            .U32(count)
            .U32(pieceCrc)
            .U64(archiveSize)
            .PathField(archiveName, NameWidth)
            .Release();
    }

    static PartHeader Decode(ByteView part, const std::string& path)
    {
        if (part.size() < Size || !AsText(part).starts_with(Magic))
            throw FormatError(fmt::format("{} is not a part of a split archive.", path));
        ByteReader reader(part, Magic.size());
        return {Guid::FromBytes(reader.Take(Guid::Size).first<Guid::Size>()),
                reader.U32(),
                reader.U32(),
                reader.U32(),
                reader.U64(),
                reader.Field(NameWidth)};
    }
};

std::uint32_t CrcOf(ByteView piece)
{
    return static_cast<std::uint32_t>(crc32_z(0, piece.data(), piece.size()));
}

std::string PartName(const std::string& anyName, std::uint32_t number)
{
    return StemOf(anyName) + (number == 1 ? ".spl" : fmt::format(".{:03}", number));
}

std::string DiskFolder(const std::string& driveFolder, std::uint32_t number)
{
    return JoinPath(driveFolder, fmt::format("DISK{}", number));
}

std::string FindPart(const std::string& firstPart, std::uint32_t number)
{
    if (number == 1)
        return firstPart;
    const std::string beside = FolderOf(firstPart);
    for (const std::string& folder : {beside, DiskFolder(FolderOf(beside), number)}) {
        const std::string path = JoinPath(folder, PartName(firstPart, number));
        if (FileExists(path))
            return path;
    }
    throw SystemError("find", fmt::format("disk {} of {}", number, firstPart), ENOENT);
}

} // namespace

std::vector<std::string> SplitArchive(const std::string& archivePath,
                                      const std::string& driveFolder, Progress* progress,
                                      std::uint32_t diskCapacity)
{
    if (diskCapacity <= PartHeader::Size)
        throw SystemError("split", archivePath, ENOSPC);
    const std::size_t pieceSize = diskCapacity - PartHeader::Size;
    const MappedFile archive(archivePath);
    const std::size_t count =
        std::max<std::size_t>(1, (archive.Size() + pieceSize - 1) / pieceSize);
    PartHeader header{.set = Guid::Generate(),
                      .count = static_cast<std::uint32_t>(count),
                      .archiveSize = archive.Size(),
                      .archiveName = FileNameOf(archivePath)};

    std::vector<std::string> parts;
    std::vector<std::string> madeFolders;
    ByteReader reader(archive.Data());
    try {
        for (header.number = 1; header.number <= header.count; ++header.number) {
            const ByteView piece = reader.Take(std::min(pieceSize, reader.Remaining()));
            header.pieceCrc = CrcOf(piece);
            const std::string folder = DiskFolder(driveFolder, header.number);
            if (!FolderExists(folder)) {
                CreateFolders(folder);
                madeFolders.push_back(folder);
            }
            AtomicFileWriter writer(JoinPath(folder, PartName(archivePath, header.number)));
            writer.Write(header.Encode());
            writer.Write(piece);
            ReportOrThrow(progress, {writer.Path(), piece.size(), piece.size(), reader.Position(),
                                     archive.Size()});
            writer.Commit();
            parts.push_back(writer.Path());
        }
    } catch (...) {
        // The disks that were written hold no archive that could be joined.
        for (const std::string& part : parts)
            RemoveFile(part);
        for (const std::string& folder : madeFolders)
            (void)RemoveEmptyFolder(folder);
        throw;
    }
    return parts;
}

std::string JoinArchive(const std::string& firstPart, const std::string& folder, Progress* progress)
{
    const std::string firstPath = AbsolutePath(firstPart);
    const PartHeader first =
        PartHeader::Decode(ReadFileHead(firstPath, PartHeader::Size), firstPath);
    const auto target = SafeJoin(folder, FileNameOf(first.archiveName));
    if (!target || first.number != 1 || first.count == 0)
        throw FormatError(fmt::format("{} does not begin a split archive.", firstPath));

    CreateFolders(folder);
    AtomicFileWriter writer(*target);
    for (std::uint32_t number = 1; number <= first.count; ++number) {
        const std::string path = FindPart(firstPath, number);
        const MappedFile part(path);
        const PartHeader header = PartHeader::Decode(part.Data(), path);
        const ByteView piece = part.Data().subspan(PartHeader::Size);
        if (header.set != first.set || header.number != number)
            throw FormatError(fmt::format("{} is not disk {} of this archive.", path, number));
        if (header.pieceCrc != CrcOf(piece))
            throw FormatError(fmt::format("{} is damaged.", path));
        writer.Write(piece);
        ReportOrThrow(progress,
                      {path, piece.size(), piece.size(), writer.Size(), first.archiveSize});
    }
    if (writer.Size() != first.archiveSize)
        throw FormatError(fmt::format("{} is damaged.", firstPath));
    writer.Commit();
    return *target;
}

} // namespace platform
