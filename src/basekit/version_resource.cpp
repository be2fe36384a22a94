#include "basekit/version_resource.h"

#include "platform/text.h"

#include <fmt/format.h>

namespace basekit {
namespace {

using platform::ByteReader;
using platform::ByteView;

constexpr int NoResourceSection = 1812;
constexpr int NoResourceType = 1813;
constexpr int NoResourceName = 1814;
constexpr int NoResourceLanguage = 1815;

constexpr std::uint32_t VersionType = 16;
constexpr std::uint32_t VersionName = 1;
constexpr std::uint32_t UsEnglish = 1033;
constexpr std::u16string_view FileVersionKey = u"FileVersion";

/// Finds resources in a PE32 or PE32+ file.
class PeFile {
public:
    explicit PeFile(ByteView file) : file_(file)
    {
        constexpr std::size_t HeaderPointerOffset = 0x3C;
        constexpr std::uint16_t Pe32PlusMagic = 0x20B;
        constexpr std::size_t ResourceDirectoryIndex = 2;
        constexpr std::size_t DirectoryEntrySize = 8;

        ByteReader reader(file);
        if (platform::AsText(reader.Take(2)) != "MZ" ||
            platform::AsText(reader.Seek(reader.Seek(HeaderPointerOffset).U32()).Take(4)) !=
                std::string_view("PE\0\0", 4))
            throw platform::FormatError("The file is not a PE file.");
        reader.Skip(2); // machine
        sectionCount_ = reader.U16();
        reader.Skip(12); // time stamp and symbol table
        const std::size_t optionalSize = reader.U16();
        reader.Skip(2); // characteristics

        ByteReader optional(reader.Take(optionalSize));
        sectionTable_ = reader.Position();
        const std::size_t directoryCountOffset = optional.U16() == Pe32PlusMagic ? 108 : 92;
        if (optional.Seek(directoryCountOffset).U32() <= ResourceDirectoryIndex)
            throw MissingResource(NoResourceSection);
        optional.Skip(ResourceDirectoryIndex * DirectoryEntrySize);
        const std::uint32_t resourceAddress = optional.U32();
        if (resourceAddress == 0)
            throw MissingResource(NoResourceSection);
        resources_ = OffsetOf(resourceAddress);
    }

    /// Without a `language`, the first that there is.
    ByteView VersionResource(std::optional<std::uint32_t> language) const
    {
        const std::size_t names = Child(resources_, VersionType, NoResourceType);
        const std::size_t languages = Child(names, VersionName, NoResourceName);
        ByteReader leaf(file_, Child(languages, language, NoResourceLanguage));
        const std::size_t offset = OffsetOf(leaf.U32());
        return ByteReader(file_, offset).Take(leaf.U32());
    }

private:
    std::size_t OffsetOf(std::uint32_t address) const
    {
        ByteReader table(file_, sectionTable_);
        for (std::size_t section = 0; section < sectionCount_; ++section) {
            table.Skip(12); // name and size in memory
            const std::uint32_t start = table.U32();
            const std::uint32_t size = table.U32();
            const std::size_t offset = table.U32();
            table.Skip(16); // relocations, line numbers and characteristics
            if (address >= start && address - start < size)
                return offset + (address - start);
        }
        throw platform::FormatError("A resource lies outside the file.");
    }

    std::size_t Child(std::size_t directory, std::optional<std::uint32_t> id, int missing) const
    {
        constexpr std::uint32_t SubdirectoryBit = 0x80000000;
        ByteReader reader(file_, directory);
        reader.Skip(12); // characteristics, time stamp and version
        const std::size_t named = reader.U16();
        for (std::size_t left = named + reader.U16(); left > 0; --left) {
            const std::uint32_t entryId = reader.U32();
            const std::uint32_t target = reader.U32();
            if (!id || entryId == *id)
                return resources_ + (target & ~SubdirectoryBit);
        }
        throw MissingResource(missing);
    }

    ByteView file_;
    std::size_t sectionCount_ = 0;
    std::size_t sectionTable_ = 0;
    std::size_t resources_ = 0;
};

/// Up to and past a zero unit, or to the end.
std::u16string ReadWideText(ByteReader& reader)
{
    std::u16string text;
    while (reader.Remaining() >= sizeof(char16_t)) {
        const auto unit = reader.Read<char16_t>();
        if (unit == 0)
            break;
        text += unit;
    }
    return text;
}

void AlignToDword(ByteReader& reader)
{
    reader.Skip(std::min(-reader.Position() % 4, reader.Remaining()));
}

/// A version resource is a tree of these: length, value length, type, key, value and children.
struct Block {
    static constexpr std::size_t HeadSize = 6;

    static Block Read(ByteReader& siblings)
    {
        const std::size_t length = ByteReader(siblings.Rest()).U16();
        ByteReader reader(siblings.Take(std::min(length, siblings.Remaining())));
        AlignToDword(siblings);

        reader.Skip(sizeof(std::uint16_t));
        const std::size_t valueSize = reader.U16();
        reader.Skip(sizeof(std::uint16_t));
        std::string key = platform::FromUtf16(ReadWideText(reader));
        AlignToDword(reader);
        return {std::move(key), valueSize, reader.Rest()};
    }

    std::optional<Block> Find(std::initializer_list<std::string_view> path) const
    {
        std::optional<Block> found = *this;
        for (const std::string_view name : path)
            found = found ? found->Child(name) : std::nullopt;
        return found;
    }

    std::optional<Block> Child(std::string_view name) const
    {
        ByteReader children(content, valueSize);
        AlignToDword(children);
        while (children.Remaining() > HeadSize) {
            if (Block child = Read(children); platform::EqualsNoCase(child.key, name))
                return child;
        }
        return std::nullopt;
    }

    std::string key;
    std::size_t valueSize = 0;
    ByteView content; ///< The value and the children.
};

} // namespace

std::optional<std::u16string> ReadFileVersion(ByteView file)
{
    ByteReader resource(PeFile(file).VersionResource(std::nullopt));
    const Block root = Block::Read(resource);
    const auto translation = root.Find({"VarFileInfo", "Translation"});
    if (!translation || translation->content.size() < 2 * sizeof(std::uint16_t))
        return std::nullopt;

    ByteReader pairs(translation->content);
    const std::uint16_t language = pairs.U16();
    const std::string table = fmt::format("{:04x}{:04x}", language, pairs.U16());
    const auto version = root.Find({"StringFileInfo", table, "FileVersion"});
    if (!version)
        return std::nullopt;
    ByteReader value(version->content);
    return ReadWideText(value);
}

bool ReplaceFileVersion(platform::Bytes& file, std::u16string_view stamp)
{
    constexpr std::size_t Unit = sizeof(char16_t);
    constexpr std::size_t SearchedUnits = 512;
    constexpr std::size_t KeyUnits = FileVersionKey.size() + 2; // with terminator and padding

    const ByteView resource = PeFile(file).VersionResource(UsEnglish);
    for (std::size_t at = 1; at <= SearchedUnits && (at + KeyUnits) * Unit < resource.size();
         ++at) {
        ByteReader reader(resource, at * Unit);
        if (ByteReader key(reader.Take(KeyUnits * Unit)); ReadWideText(key) != FileVersionKey)
            continue;
        const auto value = file.begin() + (reader.Rest().data() - file.data());
        if (ReadWideText(reader).size() != stamp.size())
            return false;
        platform::ByteWriter text;
        for (const char16_t unit : stamp)
            text.Write(unit);
        std::ranges::copy(text.View(), value);
        return true;
    }
    return false;
}

} // namespace basekit
