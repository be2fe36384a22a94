#include "archpack/archive_format.h"

#include "platform/error.h"
#include "platform/text.h"

namespace archpack {
namespace {

using platform::ByteReader;
using platform::FormatError;

constexpr std::string_view Extension = ".yza";
constexpr std::string_view Magic{"YZA\0\0", 5};
constexpr std::uint32_t VersionWithoutTexts = 256;
constexpr std::uint32_t CurrentVersion = 257;
constexpr std::size_t SmallestArchive = 213;
constexpr std::size_t HeaderPadding = 2;
constexpr std::size_t EntrySize = 32;
constexpr std::size_t EntryPadding = 8;
constexpr char NameEnd = '\n';

void ReadTexts(ByteReader& reader, ArchiveDirectory& directory)
{
    const platform::ByteView first = reader.Take(TextFieldSize);
    const platform::ByteView second = reader.Take(TextFieldSize);
    reader.Skip(HeaderPadding);
    directory.textsRead = std::ranges::count(first, 0) != 0 && std::ranges::count(second, 0) != 0;
    if (directory.textsRead) {
        directory.text1 = platform::DecodeField(first);
        directory.text2 = platform::DecodeField(second);
    }
}

ArchiveEntry ReadEntry(ByteReader& reader)
{
    reader.Skip(EntryPadding);
    return {.modified = {reader.U64()},
            .attributes = reader.U32(),
            .size = reader.U32(),
            .packedSize = reader.U32(),
            .dataOffset = reader.U32()};
}

std::string ReadName(ByteReader& reader)
{
    const std::size_t length = platform::AsText(reader.Rest()).find(NameEnd);
    if (length == std::string_view::npos)
        throw FormatError("The names in the archive are damaged.");
    return platform::DecodeStoredText(platform::AsText(reader.Take(length + 1).first(length)));
}

} // namespace

std::string AddArchiveExtension(const std::string& path)
{
    const bool hasIt = path.size() > Extension.size() && platform::EndsWithNoCase(path, Extension);
    return hasIt ? path : path + std::string(Extension);
}

bool IsPlainName(std::string_view name)
{
    return name != "." && name != ".." && name.find_first_of("\\/:") == std::string_view::npos;
}

bool LooksLikeArchive(platform::ByteView file)
{
    return file.size() >= SmallestArchive && platform::AsText(file).starts_with(Magic);
}

ArchiveDirectory ReadArchiveDirectory(platform::ByteView file)
{
    if (!platform::AsText(file).ends_with(Trailer))
        throw FormatError("The end of the archive is missing.");
    ByteReader reader(file.first(file.size() - Trailer.size()), Magic.size());
    const std::uint32_t count = reader.U32();
    const std::uint32_t version = reader.U32();
    if (reader.U32() != file.size())
        throw FormatError("The archive does not have the size that it was written with.");

    ArchiveDirectory directory;
    if (version != VersionWithoutTexts)
        ReadTexts(reader, directory);
    for (ByteReader table(reader.Take(count * EntrySize)); !table.AtEnd();)
        directory.entries.push_back(ReadEntry(table));
    for (ArchiveEntry& entry : directory.entries) {
        entry.name = ReadName(reader);
        if (entry.IsPacked() && std::uint64_t{entry.dataOffset} + entry.packedSize > reader.Size())
            throw FormatError("A file's data lies outside the archive.");
    }
    return directory;
}

platform::Bytes EncodeArchiveDirectory(const ArchiveDirectory& directory, std::uint32_t fileSize)
{
    platform::ByteWriter out;
    out.Put(Magic).U32(static_cast<std::uint32_t>(directory.entries.size()));
    out.U32(CurrentVersion).U32(fileSize);
    out.Field(directory.text1, TextFieldSize).Field(directory.text2, TextFieldSize);
    out.Fill(HeaderPadding);
    for (const ArchiveEntry& entry : directory.entries) {
        out.Fill(EntryPadding).U64(entry.modified.ticks).U32(entry.attributes);
        out.U32(entry.size).U32(entry.packedSize).U32(entry.dataOffset);
    }
    // A line feed in a name would shift every later name.
    for (const ArchiveEntry& entry : directory.entries)
        out.Put(platform::ReplaceAll(entry.name, "\n", "_")).Write(NameEnd);
    return out.Release();
}

} // namespace archpack
