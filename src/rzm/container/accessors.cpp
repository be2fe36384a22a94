#include "rzm/container/accessors.h"

#include "platform/files.h"
#include "rzm/container/page_blocks.h"
#include "rzm/container/rzm_document.h"

namespace rzm {

Block Accessors::Single(std::uint32_t row, std::uint16_t kind)
{
    if (row >= core_.pages.size())
        return std::nullopt;
    CRZMPage& page = core_.pages[row];
    switch (kind) {
    case PageKind::Drawing: return BlockRef{row, kind, HeaderFormat::Drawing, &page.Drawing};
    case PageKind::Preview: return BlockRef{row, kind, HeaderFormat::Image, &page.Preview};
    case PageKind::Thumbnail: return BlockRef{row, kind, HeaderFormat::Image, &page.Thumbnail};
    case PageKind::TitleBlock: return BlockRef{row, kind, HeaderFormat::Image, &page.TitleBlock};
    default: return BlockRef{row, kind, HeaderFormat::Info, &page.Info};
    }
}

Block Accessors::Listed(std::uint32_t row, std::uint16_t kind, std::uint32_t index)
{
    if (row >= core_.pages.size())
        return std::nullopt;
    CRZMPage& page = core_.pages[row];
    const auto pick = [&](auto& list, HeaderFormat format) -> Block {
        if (index >= list.size())
            return std::nullopt;
        return BlockRef{row, kind, format, &list[index]};
    };
    switch (kind) {
    case PageKind::RedLine: return pick(page.RedLines, HeaderFormat::Drawing);
    case PageKind::Stamp: return pick(page.Stamps, HeaderFormat::Drawing);
    case PageKind::StampPreview: return pick(page.StampPreviews, HeaderFormat::Image);
    default: return pick(page.UserBlocks, HeaderFormat::FileEntry);
    }
}

Block Accessors::DocListed(std::uint16_t kind, std::uint32_t index)
{
    auto& list = kind == DocKind::PenSet       ? core_.penSets
                 : kind == DocKind::StampImage ? core_.stampImages
                                               : core_.userBlocks;
    if (index >= list.size())
        return std::nullopt;
    return BlockRef{BlockRef::NoPage, kind, HeaderFormat::FileEntry, &list[index]};
}

Block Accessors::Company(std::uint16_t kind)
{
    return BlockRef{BlockRef::NoPage, kind, HeaderFormat::Company,
                    kind == DocKind::Shop ? &core_.shop : &core_.customer};
}

int Accessors::GetGuid(const Block& block, platform::Guid& guid, bool missingIsZero)
{
    guid = {};
    if (!block || !core_.IsOpen())
        return 0;
    if (missingIsZero && !block->record->Exists())
        return 0;
    if (!core_.Ready(*block))
        return -1;
    guid = block->record->Guid;
    return 1;
}

std::uint8_t* Accessors::HandOut(const platform::Bytes& bytes, std::uint8_t* buffer,
                                 std::uint32_t* size)
{
    if (buffer) {
        if (!size || *size < bytes.size())
            return nullptr;
    } else {
        buffer = static_cast<std::uint8_t*>(CountedAlloc(bytes.size()));
        if (!buffer)
            return nullptr;
    }
    std::copy(bytes.begin(), bytes.end(), buffer);
    if (size)
        *size = static_cast<std::uint32_t>(bytes.size());
    return buffer;
}

std::uint8_t* Accessors::Data(const Block& block, std::uint8_t* buffer, std::uint32_t* size,
                              bool plain)
{
    if (!Ready(block) || !block->record->Exists())
        return nullptr;
    if (buffer && (!size || *size < block->record->DataSize))
        return nullptr;
    const auto bytes = core_.ReadData(*block, plain);
    return bytes ? HandOut(*bytes, buffer, size) : nullptr;
}

int Accessors::SaveData(const Block& block, const char* path, bool plain)
{
    return path && Ready(block) && core_.SaveData(*block, plain, path) ? 1 : 0;
}

std::uint8_t* Accessors::Header(const Block& block, std::uint8_t* buffer, std::uint32_t* size)
{
    if (!Ready(block))
        return nullptr;
    const auto bytes = core_.ReadStoredHeader(*block);
    return bytes ? HandOut(*bytes, buffer, size) : nullptr;
}

int Accessors::SaveHeader(const Block& block, const char* path)
{
    if (!path || !Ready(block))
        return 0;
    const auto bytes = core_.ReadStoredHeader(*block);
    if (!bytes)
        return 0;
    try {
        platform::AtomicFileWriter out(path);
        out.Write(*bytes);
        out.Commit();
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

double Accessors::OleDate(const platform::FileTime& time)
{
    const auto point = platform::FromFileTime(time);
    if (!point)
        return 0.0;
    return platform::ToOleDate(platform::ToUtc(*point)).value_or(0.0);
}

bool Accessors::PageFor(std::uint32_t page, bool mayAppend)
{
    if (!core_.IsOpen())
        return false;
    if (page < core_.pages.size())
        return true;
    return mayAppend && page == core_.pages.size() && core_.Writable() && core_.AddPage();
}

void Accessors::Fresh(tagRZMFileEntry& record, bool modifiedNow)
{
    const platform::FileTime now = core_.Now();
    record.Created = now;
    record.Guid = platform::Guid::Generate();
    record.Loaded = true;
    if (modifiedNow) {
        record.Modified = now;
        record.ModifiedSet = true;
    }
}

void Accessors::FreshDrawing(tagRZMDrawing& record)
{
    Fresh(record, false);
    record.HeaderModified = record.Created;
    record.HeaderModifiedSet = true;
}

bool Accessors::Store(const BlockRef& block, const DataArgs& args)
{
    // On failure the record goes back whole: its encryption byte must keep saying how the data
    // that stays in the file is stored.
    const RecordBackup before(block);
    tagRZMFileEntry& record = *block.record;
    record.Encryption = args.plain ? NoCipher : core_.DataCipher(args.encrypt);
    if (args.detect)
        record.FileType = CRZM::DetectFileType(args.path, args.buffer, args.size);
    DataSource source;
    if (args.path && *args.path)
        source.path = args.path;
    else if (args.buffer)
        source.bytes = platform::ByteView(args.buffer, args.size);
    if (core_.WriteBlock(block, &source, args.compress != 0 && !args.plain))
        return true;
    before.Restore();
    return false;
}

std::uint32_t Accessors::FindPenSet(const std::string& name)
{
    return FindByName(core_.penSets, BlockRef::NoPage, DocKind::PenSet, HeaderFormat::FileEntry,
                      name, false);
}

int Accessors::SetListedHeader(std::uint16_t kind, std::uint32_t page, std::uint32_t index,
                               const char* path, const std::uint8_t* buffer, std::uint32_t size)
{
    if (!core_.Writable() || page > core_.pages.size())
        return 0;
    platform::Bytes bytes;
    if (path && *path) {
        try {
            bytes = platform::ReadFile(path);
        } catch (const std::exception&) {
            return 0;
        }
    } else if (buffer) {
        bytes.assign(buffer, buffer + size);
    } else {
        return 0;
    }
    if (!PageFor(page))
        return 0;
    auto& list = kind == PageKind::RedLine ? core_.pages[page].RedLines : core_.pages[page].Stamps;
    if (index > list.size())
        return 0;
    const bool added = index == list.size();
    if (added)
        Fresh(list.emplace_back(), false);
    const BlockRef block{page, kind, HeaderFormat::Drawing, &list[index]};
    if (!core_.ReplaceHeader(block, bytes)) {
        if (added)
            list.pop_back();
        return 0;
    }
    return 1;
}

std::string Accessors::FormatTime(const platform::FileTime& time, bool date)
{
    return date ? CRZM::RZMDate(time) : CRZM::RZMTime(time);
}

} // namespace rzm
