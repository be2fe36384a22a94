#include "rzm/format/directory.h"

#include "rzm/format/block_head.h"
#include "rzm/format/tagged_fields.h"

#include <algorithm>

namespace rzm {

namespace {

enum Tag : std::uint16_t {
    FormatMajor = 0,
    FormatMinor = 1,
    Security = 2,
    PasswordRecord = 3,
    Created = 4,
    Modified = 5,
    KeyToken = 6,
    Entries = 7,
    Tail = 8,
    KeepRevisionHistory = 9,
    ActivePage = 10,
    Release = 11, // to Seed = 20
    PrintSequence = 21,
    CDSerialNum = 22,
    DatabaseGuid = 23,
    HeaderModified = 24,
    LastSync = 25,
    ContainerGuid = 26,
    DisciplineGuid = 27,
    MiniRZM = 28,
    CreationApp = 29,
    PrintSequenceModified = 30,
    SheetModified = 31,
    DescriptionModified = 32,
    ContainerGuidModified = 33,
    DisciplineGuidModified = 34,
    RevisionNumber = 35,
};
constexpr std::uint16_t LastKnownTag = RevisionNumber;
constexpr std::uint32_t EntrySize = 8;
constexpr std::uint32_t FixedBodySize = 215;
constexpr std::uint32_t CreationAppFieldSize = 10;

// Tags 11 to 20, in order.
std::array<std::string*, 10> HeaderTexts(DirectoryProperties& dir)
{
    return {&dir.Release, &dir.Vault,      &dir.Account, &dir.Client,      &dir.Project,
            &dir.Issue,   &dir.Discipline, &dir.Sheet,   &dir.Description, &dir.Seed};
}

std::array<std::string*, 15> AllTexts(DirectoryProperties& dir)
{
    const auto header = HeaderTexts(dir);
    std::array<std::string*, 15> all{};
    std::copy(header.begin(), header.end(), all.begin());
    all[10] = &dir.CDSerialNum;
    all[11] = &dir.DatabaseGuid;
    all[12] = &dir.ContainerGuid;
    all[13] = &dir.DisciplineGuid;
    all[14] = &dir.RevisionNumber;
    return all;
}

} // namespace

std::uint32_t DirectorySize(const DirectoryProperties& dir, std::size_t entries)
{
    std::uint32_t body = FixedBodySize + EntrySize * static_cast<std::uint32_t>(entries);
    for (const std::string* text : AllTexts(const_cast<DirectoryProperties&>(dir)))
        body += TextFieldSize(*text);
    body += static_cast<std::uint32_t>(dir.Extra.size());
    if (dir.CreationApp == 0)
        body -= CreationAppFieldSize;
    return static_cast<std::uint32_t>(BlockHeadSize + body);
}

platform::Bytes EncodeDirectory(const DirectoryProperties& source,
                                const std::vector<tagRZMDirEntry>& entries)
{
    auto& dir = const_cast<DirectoryProperties&>(source);
    const std::uint32_t blockSize = DirectorySize(dir, entries.size());
    BlockHead head;
    head.Type = DocKind::Directory;
    head.BlockSize = blockSize;
    head.VersionMajor = 1;
    head.VersionMinor = 2;

    FieldWriter out;
    out.Raw(head.Encode());
    out.U16(FormatMajor, CurrentFormatMajor).U16(FormatMinor, CurrentFormatMinor);
    out.Guid(Security, dir.Security);
    out.Bytes().U16(PasswordRecord).Put(dir.PasswordRecord);
    out.Time(Created, dir.Created).Time(Modified, dir.Modified);
    out.Bytes().U16(KeyToken).Put(dir.KeyToken);
    out.Bytes().U16(Entries).U32(static_cast<std::uint32_t>(entries.size()));
    for (const tagRZMDirEntry& entry : entries)
        out.Bytes().U16(entry.Kind).U32(entry.Offset).U16(entry.Count);
    out.U8(KeepRevisionHistory, dir.KeepRevisionHistory ? 1 : 0);
    out.U32(ActivePage, dir.ActivePage);
    std::uint16_t tag = Release;
    for (const std::string* text : HeaderTexts(dir))
        out.Text(tag++, *text);
    out.U32(PrintSequence, dir.PrintSequence);
    out.Text(CDSerialNum, dir.CDSerialNum).Text(DatabaseGuid, dir.DatabaseGuid);
    out.Time(HeaderModified, dir.HeaderModified).Time(LastSync, dir.LastSync);
    out.Text(ContainerGuid, dir.ContainerGuid).Text(DisciplineGuid, dir.DisciplineGuid);
    out.U8(MiniRZM, dir.MiniRZM ? 1 : 0);
    if (dir.CreationApp != 0)
        out.U32(CreationApp, dir.CreationApp)
            .Bytes()
            .U16(dir.CreationAppVerMajor)
            .U16(dir.CreationAppVerMinor);
    tag = PrintSequenceModified;
    for (const auto time : TimedFields)
        out.Time(tag++, dir.*time);
    out.Text(RevisionNumber, dir.RevisionNumber);
    out.Raw(dir.Extra);
    out.Bytes().U16(Tail).U32(blockSize).Put(Magic);
    platform::Bytes block = std::move(out.Bytes()).Release();
    if (block.size() != blockSize)
        throw platform::FormatError("The directory did not come out at its computed size.");
    return block;
}

namespace {

std::string GuidText(FieldReader& reader, const DirectoryProperties& dir)
{
    if (dir.FormatMajor == 1 && dir.FormatMinor < 8)
        return reader.Guid().ToString();
    return reader.Text();
}

} // namespace

void DecodeDirectory(platform::ByteView block, DirectoryProperties& dir,
                     std::vector<tagRZMDirEntry>& entries)
{
    const auto head = BlockHead::Decode(block);
    if (!head || head->Type != DocKind::Directory || head->BlockSize != block.size() ||
        block.size() < BlockHeadSize + TailSize)
        throw platform::FormatError("The directory of the layered document is damaged.");
    dir.HeadMajor = static_cast<std::uint8_t>(head->VersionMajor);
    dir.HeadMinor = static_cast<std::uint8_t>(head->VersionMinor);

    FieldReader reader(block.subspan(BlockHeadSize));
    entries.clear();
    std::uint16_t tag = 0;
    while (reader.Next(tag)) {
        if (tag == Tail)
            break;
        if (tag > LastKnownTag) {
            const platform::ByteView rest = reader.FromTag();
            if (rest.size() < TailSize)
                throw platform::FormatError("The directory of the layered document is damaged.");
            dir.Extra = platform::ToBytes(rest.first(rest.size() - TailSize));
            break;
        }
        if (tag >= Release && tag < Release + 10) {
            *HeaderTexts(dir)[tag - Release] = reader.Text();
            continue;
        }
        if (tag >= PrintSequenceModified && tag <= DisciplineGuidModified) {
            dir.*TimedFields[tag - PrintSequenceModified] = reader.Time();
            continue;
        }
        switch (tag) {
        case FormatMajor: dir.FormatMajor = reader.U16(); break;
        case FormatMinor: dir.FormatMinor = reader.U16(); break;
        case Security: dir.Security = reader.Guid(); break;
        case PasswordRecord: {
            const auto bytes = reader.Take(PasswordRecordSize);
            std::copy(bytes.begin(), bytes.end(), dir.PasswordRecord.begin());
            break;
        }
        case Created: dir.Created = reader.Time(); break;
        case Modified: dir.Modified = reader.Time(); break;
        case KeyToken: {
            const auto bytes = reader.Take(KeyTokenSize);
            std::copy(bytes.begin(), bytes.end(), dir.KeyToken.begin());
            break;
        }
        case Entries: {
            const std::uint32_t count = reader.U32();
            if (count > block.size() / EntrySize)
                throw platform::FormatError("The directory of the layered document is damaged.");
            entries.reserve(count);
            for (std::uint32_t n = 0; n < count; ++n) {
                tagRZMDirEntry entry;
                entry.Kind = reader.U16();
                entry.Offset = reader.U32();
                entry.Count = reader.U16();
                entries.push_back(entry);
            }
            break;
        }
        case KeepRevisionHistory: dir.KeepRevisionHistory = reader.U8(); break;
        case ActivePage: dir.ActivePage = reader.U32(); break;
        case PrintSequence: dir.PrintSequence = reader.U32(); break;
        case CDSerialNum: dir.CDSerialNum = reader.Text(); break;
        case DatabaseGuid: dir.DatabaseGuid = GuidText(reader, dir); break;
        case HeaderModified: dir.HeaderModified = reader.Time(); break;
        case LastSync: dir.LastSync = reader.Time(); break;
        case ContainerGuid: dir.ContainerGuid = GuidText(reader, dir); break;
        case DisciplineGuid: dir.DisciplineGuid = GuidText(reader, dir); break;
        case MiniRZM: dir.MiniRZM = reader.U8(); break;
        case CreationApp:
            dir.CreationApp = reader.U32();
            dir.CreationAppVerMajor = reader.U16();
            dir.CreationAppVerMinor = reader.U16();
            break;
        case RevisionNumber: dir.RevisionNumber = reader.Text(); break;
        default: break;
        }
    }
    if (dir.Modified.ticks == 0)
        dir.Modified = dir.Created;
    if (dir.HeaderModified.ticks == 0)
        dir.HeaderModified = dir.Modified;
    if (dir.FormatMajor == 1 && dir.FormatMinor < 9)
        for (const auto time : TimedFields)
            dir.*time = dir.HeaderModified;
}

std::uint32_t ReadTail(platform::ByteView last)
{
    if (last.size() < TailSize || !std::equal(Magic.begin(), Magic.end(), last.end() - MagicSize))
        return 0;
    platform::ByteReader reader(last, last.size() - 8);
    return reader.U32();
}

} // namespace rzm
