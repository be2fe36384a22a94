// Writing, replacing and deleting blocks, and inserting pages.
#include "rzm/container/document_core.h"
#include "rzm/container/page_blocks.h"

namespace rzm {

namespace {

constexpr std::uint32_t EmptyPageSize = 48;

} // namespace

void DocumentCore::Reshape(std::uint32_t row, std::uint64_t start, std::uint64_t oldSize,
                           std::uint64_t newSize)
{
    const auto delta = static_cast<std::int64_t>(newSize) - static_cast<std::int64_t>(oldSize);
    if (delta == 0)
        return;
    CheckFits(delta);
    const std::uint64_t end = start + oldSize;
    file_->FileMove(start + newSize, end);
    if (end >= fileSize_ && delta > 0)
        file_->Resize(start + newSize);
    fileSize_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(fileSize_) + delta);
    AdjustRZMOffsets(end, delta);
    if (row != BlockRef::NoPage) {
        AdjustRZMPageOffsets(row, static_cast<std::uint32_t>(end - pages[row].Offset), delta);
        GrowPage(row, delta);
    }
}

void DocumentCore::WillChange(std::uint32_t row, std::uint64_t from)
{
    if (row != BlockRef::NoPage) {
        const std::uint64_t page = pages[row].Offset;
        file_->WillChange(page, page + BlockHeadSize);
    }
    file_->WillChange(from);
}

void DocumentCore::WriteHead(std::uint64_t offset, std::uint16_t kind,
                             const tagRZMFileEntry& record)
{
    BlockHead head;
    head.Type = kind;
    head.BlockSize = record.BlockSize;
    head.HeaderSize = record.HeaderSize;
    head.DataSize = record.DataSize;
    head.Compressed = record.Compressed;
    head.Encryption = record.Encryption;
    file_->WriteAt(offset, head.Encode());
}

std::uint32_t DocumentCore::NewPageOffset(std::uint32_t row, std::uint16_t kind) const
{
    const CRZMPage& page = pages.at(row);
    if (kind == PageKind::UserBlock)
        return page.BlockSize;
    // The start of the first block of a later kind, or the page's end.
    const int rank = Rank(kind);
    std::uint32_t point = page.BlockSize;
    const auto consider = [&](std::uint16_t other, const tagRZMFileEntry& record) {
        if (record.Exists() && Rank(other) > rank && record.Offset < point)
            point = record.Offset;
    };
    ForEachBlock(page, consider);
    return point;
}

bool DocumentCore::OpenForWrite(const BlockRef& block)
{
    if (!Writable())
        return false;
    if (block.OnPage() && !LoadPageBlock(block.page))
        return false;
    return !block.record->Exists() || Load(block);
}

DocumentCore::Placement DocumentCore::Place(const BlockRef& block) const
{
    const tagRZMFileEntry& record = *block.record;
    const bool isNew = !record.Exists();
    const std::uint32_t base = block.OnPage() ? pages[block.page].Offset : 0;
    const std::uint32_t relative =
        isNew ? (block.OnPage() ? NewPageOffset(block.page, block.kind) : directoryOffset_)
              : record.Offset;
    return {isNew, relative, std::uint64_t{base} + relative};
}

std::unique_ptr<Rc4> DocumentCore::DataCipherFor(std::uint8_t encryption) const
{
    if (encryption != Rc4Cipher || !SecuresData())
        return nullptr;
    return std::make_unique<Rc4>(password_);
}

bool DocumentCore::SaveHeader(const BlockRef& block)
{
    if (!Writable() || !block.record->Exists() || !Load(block))
        return false;
    tagRZMFileEntry& record = *block.record;
    try {
        const std::uint64_t at = Position(block);
        StampHeaderTimes(block);
        const platform::Bytes header = EncodeHeader(block);
        const auto size = static_cast<std::uint32_t>(header.size());
        WillChange(block.page, at);
        Reshape(block.page, at + BlockHeadSize, record.HeaderSize, size);
        record.BlockSize = record.BlockSize - record.HeaderSize + size;
        record.HeaderSize = size;
        file_->WriteAt(at + BlockHeadSize, header);
        WriteHead(at, block.kind, record);
        record.Changed = false;
        dirChanged_ = true;
        return true;
    } catch (const std::exception& failure) {
        Report(failure);
        return false;
    }
}

bool DocumentCore::SavePageHeader(std::uint32_t row)
{
    if (!Writable() || !LoadPageBlock(row))
        return false;
    CRZMPage& page = pages[row];
    try {
        FieldWriter fields;
        EncodePageHeader(page, fields);
        const platform::Bytes header = SealHeader(fields, page.Extra, false, headerCipher_);
        const auto size = static_cast<std::uint32_t>(header.size());
        WillChange(row, page.Offset);
        Reshape(row, page.Offset + BlockHeadSize, page.HeaderSize, size);
        page.HeaderSize = size;
        page.HeaderEncryption = NoCipher;
        file_->WriteAt(page.Offset + BlockHeadSize, header);
        BlockHead head;
        head.Type = DocKind::Page;
        head.BlockSize = page.BlockSize;
        head.HeaderSize = size;
        file_->WriteAt(page.Offset, head.Encode());
        page.Changed = false;
        dirChanged_ = true;
        return true;
    } catch (const std::exception& failure) {
        Report(failure);
        return false;
    }
}

bool DocumentCore::WriteBlock(const BlockRef& block, const DataSource* source, bool compress)
{
    if (!OpenForWrite(block))
        return false;
    tagRZMFileEntry& record = *block.record;

    // Everything that can fail without touching the file comes first: the source is read and
    // compressed, and the header built, before anything moves.
    std::optional<StagedData> staged;
    platform::Bytes header;
    const RecordBackup before(block);
    try {
        if (source)
            staged = StagedData::Prepare(*source, compress, tempFolder_);
        record.Compressed = compress ? 1 : 0;
        if (staged)
            record.DataSize = staged->DataSize();
        StampHeaderTimes(block);
        header = EncodeHeader(block);
    } catch (const std::exception& failure) {
        before.Restore();
        Report(failure);
        return false;
    }

    const auto [isNew, relative, at] = Place(block);
    const std::uint64_t oldSize = isNew ? 0 : record.BlockSize;
    const std::uint64_t newSize =
        BlockHeadSize + header.size() + (staged ? staged->StoredSize() : 0);
    bool reshaped = false;
    try {
        WillChange(block.page, at);
        Reshape(block.page, at, oldSize, newSize);
        reshaped = true;
        record.Offset = relative;
        record.BlockSize = static_cast<std::uint32_t>(newSize);
        record.HeaderSize = static_cast<std::uint32_t>(header.size());
        if (staged) {
            const auto cipher = DataCipherFor(record.Encryption);
            staged->WriteTo(*file_, at + BlockHeadSize + header.size(), cipher.get());
        }
        file_->WriteAt(at + BlockHeadSize, header);
        WriteHead(at, block.kind, record);
        record.Loaded = true;
        record.Changed = false;
        dirChanged_ = true;
        return true;
    } catch (const std::exception& failure) {
        Report(failure);
        // Give the room back, so that the blocks around it stay where the records say.
        if (reshaped) {
            try {
                Reshape(block.page, at, newSize, oldSize);
            } catch (const std::exception&) {
            }
        }
        before.Restore();
        dirChanged_ = true;
        return false;
    }
}

bool DocumentCore::ReplaceHeader(const BlockRef& block, platform::ByteView stored)
{
    if (!OpenForWrite(block))
        return false;
    tagRZMFileEntry& record = *block.record;
    // The given bytes must read as a header of this kind before anything is replaced.
    try {
        RecordBackup probe(block);
        DecodeHeader(block, stored, record.Encryption);
        probe.Restore();
    } catch (const std::exception&) {
        return false;
    }
    const auto [isNew, relative, at] = Place(block);
    const auto size = static_cast<std::uint32_t>(stored.size());
    const RecordBackup backup(block);
    try {
        WillChange(block.page, at);
        if (isNew)
            Reshape(block.page, at, 0, BlockHeadSize + size);
        else
            Reshape(block.page, at + BlockHeadSize, record.HeaderSize, size);
        record.BlockSize =
            isNew ? BlockHeadSize + size : record.BlockSize - record.HeaderSize + size;
        record.Offset = relative;
        record.HeaderSize = size;
        file_->WriteAt(at + BlockHeadSize, stored);
        WriteHead(at, block.kind, record);
        dirChanged_ = true;
        DecodeHeader(block, stored, record.Encryption);
        FinishLoad(block);
        return true;
    } catch (const std::exception& failure) {
        Report(failure);
        backup.Restore();
        return false;
    }
}

bool DocumentCore::WriteInfoBlock(std::uint32_t row)
{
    if (row >= pages.size())
        return false;
    tagRZMInfoBlock& info = pages[row].Info;
    const BlockRef block{row, PageKind::Info, HeaderFormat::Info, &info};
    if (!OpenForWrite(block))
        return false;
    const RecordBackup backup(block);
    if (!info.Exists()) {
        const platform::FileTime now = Now();
        if (info.Created.ticks == 0)
            info.Created = now;
        if (info.Modified.ticks == 0)
            info.Modified = now;
        if (info.Guid.IsNil())
            info.Guid = platform::Guid::Generate();
    }
    info.Encryption = SecuresData() ? Rc4Cipher : NoCipher;
    info.Compressed = 0;
    info.DataSize = 0;
    try {
        StampHeaderTimes(block);
        const platform::Bytes header = EncodeHeader(block);
        const auto [isNew, relative, at] = Place(block);
        const std::uint32_t blockSize = static_cast<std::uint32_t>(BlockHeadSize + header.size());
        WillChange(row, at);
        Reshape(row, at, isNew ? 0 : info.BlockSize, blockSize);
        info.Offset = relative;
        info.BlockSize = blockSize;
        info.HeaderSize = static_cast<std::uint32_t>(header.size());
        file_->WriteAt(at + BlockHeadSize, header);
        WriteHead(at, PageKind::Info, info);
        info.Loaded = true;
        info.Changed = false;
        dirChanged_ = true;
        return true;
    } catch (const std::exception& failure) {
        Report(failure);
        backup.Restore();
        return false;
    }
}

bool DocumentCore::DeleteBlock(const BlockRef& block)
{
    if (!Writable() || !block.record->Exists() || !Load(block))
        return false;
    dirChanged_ = true;
    try {
        WillChange(block.page, Position(block));
        Reshape(block.page, Position(block), block.record->BlockSize, 0);
        return true;
    } catch (const std::exception& failure) {
        Report(failure);
        return false;
    }
}

bool DocumentCore::AddPage()
{
    if (!Writable())
        return false;
    try {
        CRZMPage page;
        page.Guid = platform::Guid::Generate();
        FieldWriter fields;
        EncodePageHeader(page, fields);
        const platform::Bytes header = SealHeader(fields, {}, false, headerCipher_);
        const std::uint32_t at = directoryOffset_;
        WillChange(BlockRef::NoPage, at);
        Reshape(BlockRef::NoPage, at, 0, EmptyPageSize);
        BlockHead head;
        head.Type = DocKind::Page;
        head.BlockSize = EmptyPageSize;
        head.HeaderSize = static_cast<std::uint32_t>(header.size());
        file_->WriteAt(at, head.Encode());
        file_->WriteAt(at + BlockHeadSize, header);
        page.Offset = at;
        page.BlockSize = EmptyPageSize;
        page.HeaderSize = head.HeaderSize;
        page.Loaded = true;
        pages.push_back(std::move(page));
        dirChanged_ = true;
        return true;
    } catch (const std::exception& failure) {
        Report(failure);
        return false;
    }
}

} // namespace rzm
