// The block machinery: loading heads and headers when they are first needed, encoding headers,
// and keeping offsets in step. Every change to the file moves what follows and shifts every
// offset behind it, so that records, block heads and directory agree at every step.
#include "rzm/container/document_core.h"

#include "rzm/container/page_blocks.h"

namespace rzm {

namespace {

[[noreturn]] void Damaged(const std::string& path)
{
    throw StoreError(Status::IoError, "A block of the layered document " + path + " is damaged.");
}

// A header read into a record replaces all of its fields: what the header leaves out takes the
// value of a new record. Only where the block lies, and how its data is stored, stays.
template <class R>
void ClearHeaderFields(tagRZMFileEntry& record)
{
    R fresh;
    fresh.Offset = record.Offset;
    fresh.BlockSize = record.BlockSize;
    fresh.HeaderSize = record.HeaderSize;
    fresh.DataSize = record.DataSize;
    fresh.Compressed = record.Compressed;
    fresh.Encryption = record.Encryption;
    static_cast<R&>(record) = std::move(fresh);
}

} // namespace

std::uint64_t DocumentCore::Position(const BlockRef& block) const
{
    const std::uint64_t base = block.OnPage() ? pages.at(block.page).Offset : 0;
    return base + block.record->Offset;
}

BlockHead DocumentCore::ReadHead(std::uint64_t offset, std::uint64_t limit) const
{
    if (offset + BlockHeadSize > limit)
        Damaged(fileName_);
    std::array<std::uint8_t, BlockHeadSize> bytes{};
    file_->ReadAt(offset, bytes);
    const auto head = BlockHead::Decode(bytes);
    if (!head || !head->SizesFit() || head->BlockSize > limit - offset)
        Damaged(fileName_);
    return *head;
}

bool DocumentCore::LoadPageBlock(std::uint32_t row)
{
    if (row >= pages.size())
        return false;
    CRZMPage& page = pages[row];
    if (page.Loaded)
        return true;
    try {
        const BlockHead head = ReadHead(page.Offset, directoryOffset_);
        if (head.Type != DocKind::Page)
            Damaged(fileName_);
        // The page's own fields only: records of its blocks are pointed at while this runs.
        CRZMPage header;
        if (head.HeaderSize > 0) {
            const platform::Bytes stored =
                file_->ReadAt(page.Offset + BlockHeadSize, head.HeaderSize);
            const auto fields = OpenHeader(stored, head.Encryption == Rc4Cipher, headerCipher_);
            if (!fields)
                return false;
            DecodePageHeader(*fields, header);
        }
        // Every block of the page must lie inside it.
        bool inside = true;
        ForEachBlock(page, [&](std::uint16_t, const tagRZMFileEntry& record) {
            if (record.Exists() && (record.Offset < BlockHeadSize + head.HeaderSize ||
                                    record.Offset + BlockHeadSize > head.BlockSize))
                inside = false;
        });
        if (!inside)
            return false;
        page.BlockSize = head.BlockSize;
        page.HeaderSize = head.HeaderSize;
        page.HeaderEncryption = head.Encryption;
        page.Guid = header.Guid;
        page.Extra = std::move(header.Extra);
        // writable_, not Writable(): the scan at open loads blocks before the document is open.
        if (page.Guid.IsNil() && writable_) {
            page.Guid = platform::Guid::Generate();
            page.Changed = true;
        }
        page.Loaded = true;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void DocumentCore::DecodeHeader(const BlockRef& block, platform::ByteView stored,
                                std::uint8_t encryption)
{
    const auto fields = OpenHeader(stored, encryption == Rc4Cipher, headerCipher_);
    if (!fields)
        Damaged(fileName_);
    HeaderNotes notes;
    switch (block.format) {
    case HeaderFormat::FileEntry:
        ClearHeaderFields<tagRZMFileEntry>(*block.record);
        notes = DecodeFileEntryHeader(*fields, *block.record);
        break;
    case HeaderFormat::Image:
        ClearHeaderFields<tagRZMImage>(*block.record);
        notes = DecodeImageHeader(*fields, static_cast<tagRZMImage&>(*block.record));
        break;
    case HeaderFormat::Drawing:
        ClearHeaderFields<tagRZMDrawing>(*block.record);
        notes = DecodeDrawingHeader(*fields, static_cast<tagRZMDrawing&>(*block.record));
        break;
    case HeaderFormat::Company:
        ClearHeaderFields<tagRZMCompany>(*block.record);
        notes = DecodeCompanyHeader(*fields, static_cast<tagRZMCompany&>(*block.record));
        break;
    case HeaderFormat::Info: {
        ClearHeaderFields<tagRZMInfoBlock>(*block.record);
        InfoLegacyFields legacy;
        notes = DecodeInfoHeader(*fields, static_cast<tagRZMInfoBlock&>(*block.record), legacy);
        const auto move = [&](std::optional<std::string>& from, std::string& to) {
            if (from)
                to = *from;
        };
        move(legacy.Release, dir.Release);
        move(legacy.Account, dir.Account);
        move(legacy.Client, dir.Client);
        move(legacy.Project, dir.Project);
        move(legacy.Issue, dir.Issue);
        move(legacy.Sheet, dir.Sheet);
        move(legacy.Description, dir.Description);
        move(legacy.Seed, dir.Seed);
        move(legacy.Discipline, dir.Discipline);
        move(legacy.CDSerialNum, dir.CDSerialNum);
        move(legacy.Vault, dir.Vault);
        if (legacy.PrintSequence)
            dir.PrintSequence = *legacy.PrintSequence;
        if (legacy.Any())
            dirChanged_ = true;
        break;
    }
    }
    if (notes.oldForm)
        block.record->Changed = true;
}

void DocumentCore::FinishLoad(const BlockRef& block)
{
    tagRZMFileEntry& record = *block.record;
    if (block.format == HeaderFormat::Info && record.Created.ticks == 0)
        record.Created = dir.Created;
    if (record.Modified.ticks == 0)
        record.Modified = record.Created;
    if (block.format == HeaderFormat::Drawing) {
        auto& drawing = static_cast<tagRZMDrawing&>(record);
        if (drawing.HeaderModified.ticks == 0)
            drawing.HeaderModified = drawing.Created;
    }
    if (block.format == HeaderFormat::Company) {
        auto& company = static_cast<tagRZMCompany&>(record);
        if (company.HeaderModified.ticks == 0)
            company.HeaderModified = company.Created;
    }
    if (record.Guid.IsNil() && writable_) {
        record.Guid = platform::Guid::Generate();
        record.Changed = true;
    }
    record.Loaded = true;
}

bool DocumentCore::Load(const BlockRef& block)
{
    tagRZMFileEntry& record = *block.record;
    if (!record.Exists() || !file_)
        return false;
    if (record.Loaded)
        return true;
    if (block.OnPage() && !LoadPageBlock(block.page))
        return false;
    const RecordBackup backup(block);
    try {
        const std::uint64_t at = Position(block);
        const std::uint64_t limit =
            block.OnPage() ? std::uint64_t{pages[block.page].Offset} + pages[block.page].BlockSize
                           : directoryOffset_;
        const BlockHead head = ReadHead(at, limit);
        if (head.Type != block.kind)
            Damaged(fileName_);
        record.BlockSize = head.BlockSize;
        record.HeaderSize = head.HeaderSize;
        record.DataSize = head.DataSize;
        record.Compressed = head.Compressed;
        record.Encryption = head.Encryption;
        DecodeHeader(block, file_->ReadAt(at + BlockHeadSize, head.HeaderSize), head.Encryption);
        FinishLoad(block);
        return true;
    } catch (const std::exception&) {
        backup.Restore();
        return false;
    }
}

bool DocumentCore::Ready(const BlockRef& block)
{
    return !block.record->Exists() || block.record->Loaded || Load(block);
}

void DocumentCore::StampHeaderTimes(const BlockRef& block)
{
    if (newFile_)
        return;
    tagRZMFileEntry& record = *block.record;
    switch (block.format) {
    case HeaderFormat::Drawing: {
        auto& drawing = static_cast<tagRZMDrawing&>(record);
        if (!drawing.HeaderModifiedSet)
            drawing.HeaderModified = Now();
        break;
    }
    case HeaderFormat::Company: {
        auto& company = static_cast<tagRZMCompany&>(record);
        if (!company.HeaderModifiedSet)
            company.HeaderModified = Now();
        break;
    }
    default:
        if (!record.ModifiedSet)
            record.Modified = Now();
        break;
    }
}

platform::Bytes DocumentCore::EncodeHeader(const BlockRef& block)
{
    FieldWriter fields;
    const tagRZMFileEntry& record = *block.record;
    switch (block.format) {
    case HeaderFormat::FileEntry: EncodeFileEntryHeader(record, fields); break;
    case HeaderFormat::Image:
        EncodeImageHeader(static_cast<const tagRZMImage&>(record), fields);
        break;
    case HeaderFormat::Drawing:
        EncodeDrawingHeader(static_cast<const tagRZMDrawing&>(record), fields);
        break;
    case HeaderFormat::Info:
        EncodeInfoHeader(static_cast<const tagRZMInfoBlock&>(record), fields);
        break;
    case HeaderFormat::Company:
        EncodeCompanyHeader(static_cast<const tagRZMCompany&>(record), fields);
        break;
    }
    return SealHeader(fields, record.Extra, record.Encryption == Rc4Cipher, headerCipher_);
}

void DocumentCore::CheckFits(std::int64_t growth) const
{
    if (growth > 0 && fileSize_ + static_cast<std::uint64_t>(growth) > LargestOffset)
        throw StoreError(Status::DiskFull,
                         "The layered document " + fileName_ + " cannot grow past 4 GiB.");
}

void DocumentCore::AdjustRZMOffsets(std::uint64_t position, std::int64_t delta)
{
    const auto shift = [&](std::uint32_t& offset) {
        if (offset != 0 && offset >= position)
            offset = static_cast<std::uint32_t>(offset + delta);
    };
    for (CRZMPage& page : pages)
        shift(page.Offset);
    for (auto* list : {&penSets, &stampImages, &userBlocks})
        for (tagRZMFileEntry& entry : *list)
            shift(entry.Offset);
    shift(shop.Offset);
    shift(customer.Offset);
    shift(directoryOffset_);
}

void DocumentCore::AdjustRZMPageOffsets(std::uint32_t row, std::uint32_t position,
                                        std::int64_t delta)
{
    if (delta == 0 || row >= pages.size())
        return;
    ForEachBlock(pages[row], [&](std::uint16_t, tagRZMFileEntry& record) {
        if (record.Exists() && record.Offset >= position)
            record.Offset = static_cast<std::uint32_t>(record.Offset + delta);
    });
}

void DocumentCore::UpdateRZMBlockSize(std::uint64_t offset, std::uint32_t blockSize)
{
    std::array<std::uint8_t, BlockHeadSize> bytes{};
    file_->ReadAt(offset, bytes);
    auto head = BlockHead::Decode(bytes);
    if (!head)
        Damaged(fileName_);
    head->BlockSize = blockSize;
    file_->WriteAt(offset, head->Encode());
}

void DocumentCore::GrowPage(std::uint32_t row, std::int64_t delta)
{
    CRZMPage& page = pages[row];
    page.BlockSize = static_cast<std::uint32_t>(page.BlockSize + delta);
    UpdateRZMBlockSize(page.Offset, page.BlockSize);
}

} // namespace rzm

namespace rzm {

bool DocumentCore::HasEncipheredBlocks()
{
    bool found = false;
    const auto check = [&](const BlockRef& block) {
        if (block.record->Exists() && (!Load(block) || block.record->Encryption != NoCipher))
            found = true;
    };
    for (std::uint32_t row = 0; row < pages.size(); ++row) {
        ForEachBlock(pages[row], [&](std::uint16_t kind, tagRZMFileEntry& record) {
            check({row, kind, FormatOf(kind), &record});
        });
    }
    for (auto [kind, list] :
         {std::pair{DocKind::PenSet, &penSets}, std::pair{DocKind::StampImage, &stampImages},
          std::pair{DocKind::UserBlock, &userBlocks}})
        for (auto& entry : *list)
            check({BlockRef::NoPage, kind, HeaderFormat::FileEntry, &entry});
    check({BlockRef::NoPage, DocKind::Shop, HeaderFormat::Company, &shop});
    check({BlockRef::NoPage, DocKind::Customer, HeaderFormat::Company, &customer});
    return found;
}

} // namespace rzm
