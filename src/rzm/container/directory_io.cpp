// Reading the directory from the file's end, or rebuilding the model from the blocks themselves,
// and writing the directory back.
#include "rzm/cipher/key_token.h"
#include "rzm/container/document_core.h"
#include "rzm/container/page_blocks.h"

namespace rzm {

namespace {

// How much of the file's end is read to find the tail.
std::uint64_t TailReach(std::uint64_t fileSize)
{
    if (fileSize <= 500)
        return fileSize;
    if (fileSize <= 1'000'000)
        return 500;
    if (fileSize <= 5'000'000)
        return 2'000;
    return 4'000;
}

[[noreturn]] void NotAContainer(const std::string& path)
{
    throw StoreError(Status::IoError, path + " is not a layered document, or it is damaged.");
}

// The record that a block of this kind takes in a page; null for a kind no page holds.
tagRZMFileEntry* SlotFor(CRZMPage& page, std::uint16_t kind)
{
    switch (kind) {
    case PageKind::Drawing: return &page.Drawing;
    case PageKind::Preview: return &page.Preview;
    case PageKind::Thumbnail: return &page.Thumbnail;
    case PageKind::TitleBlock: return &page.TitleBlock;
    case PageKind::Info: return &page.Info;
    case PageKind::RedLine: return &page.RedLines.emplace_back();
    case PageKind::Stamp: return &page.Stamps.emplace_back();
    case PageKind::StampPreview: return &page.StampPreviews.emplace_back();
    case PageKind::UserBlock: return &page.UserBlocks.emplace_back();
    default: return nullptr;
    }
}

} // namespace

void DocumentCore::ReadDirectory()
{
    std::uint64_t reach = TailReach(fileSize_);
    platform::Bytes last = file_->ReadAt(fileSize_ - reach, reach);
    const std::uint32_t size = ReadTail(last);
    if (size < BlockHeadSize + TailSize || size > fileSize_ - MagicSize)
        NotAContainer(fileName_);
    if (size > reach) {
        reach = size;
        last = file_->ReadAt(fileSize_ - reach, reach);
    }
    directoryOffset_ = static_cast<std::uint32_t>(fileSize_ - size);
    const platform::ByteView block = platform::ByteView(last).last(size);

    std::vector<tagRZMDirEntry> entries;
    try {
        DecodeDirectory(block, dir, entries);
    } catch (const platform::FormatError&) {
        NotAContainer(fileName_);
    }
    headerCipher_.secured = !dir.Security.IsNil();
    headerCipher_.legacy = dir.IsLegacy();
    CheckKeyToken();
    if (entries.empty())
        ScanBlocks();
    else
        BuildFromEntries(entries);
    // Older writers kept document properties in every page's information block: read now, they
    // are in the directory before anybody asks for them or sets them anew.
    if (dir.FormatMajor != CurrentFormatMajor || dir.FormatMinor != CurrentFormatMinor)
        for (std::uint32_t row = 0; row < pages.size(); ++row)
            if (pages[row].Info.Exists())
                Load({row, PageKind::Info, HeaderFormat::Info, &pages[row].Info});
}

void DocumentCore::CheckKeyToken() const
{
    if (!KeyTokenMatches(dir.KeyToken, dir.Security.IsNil() ? std::string() : password_))
        throw StoreError(Status::CannotOpen, "The password of the layered document " + fileName_ +
                                                 " is wrong or missing.");
}

void DocumentCore::BuildFromEntries(const std::vector<tagRZMDirEntry>& entries)
{
    for (std::size_t n = 0; n < entries.size(); ++n) {
        const tagRZMDirEntry& entry = entries[n];
        if (entry.Offset >= directoryOffset_ || entry.Offset < MagicSize)
            NotAContainer(fileName_);
        if (entry.Kind == DocKind::Page) {
            CRZMPage page;
            page.Offset = entry.Offset;
            const std::size_t end = std::min(entries.size(), n + 1 + entry.Count);
            for (std::size_t s = n + 1; s < end; ++s) {
                const tagRZMDirEntry& sub = entries[s];
                tagRZMFileEntry* slot = SlotFor(page, sub.Kind);
                if (slot) {
                    if (sub.Offset < BlockHeadSize)
                        NotAContainer(fileName_);
                    slot->Offset = sub.Offset;
                }
            }
            n = end - 1;
            pages.push_back(std::move(page));
            continue;
        }
        switch (entry.Kind) {
        case DocKind::PenSet: penSets.emplace_back().Offset = entry.Offset; break;
        case DocKind::StampImage: stampImages.emplace_back().Offset = entry.Offset; break;
        case DocKind::UserBlock: userBlocks.emplace_back().Offset = entry.Offset; break;
        case DocKind::Shop: shop.Offset = entry.Offset; break;
        case DocKind::Customer: customer.Offset = entry.Offset; break;
        default: break;
        }
    }
}

// Rebuilds the model from the blocks when the directory lists none. Every size is tested against
// the file, so that a damaged block fails the open rather than leading the scan astray.
void DocumentCore::ScanBlocks()
{
    std::uint64_t offset = MagicSize;
    while (offset < directoryOffset_) {
        const BlockHead head = ReadHead(offset, directoryOffset_);
        if (head.Type == DocKind::Page) {
            ScanPage(offset, head);
        } else {
            const auto offset32 = static_cast<std::uint32_t>(offset);
            switch (head.Type) {
            case DocKind::PenSet: penSets.emplace_back().Offset = offset32; break;
            case DocKind::StampImage: stampImages.emplace_back().Offset = offset32; break;
            case DocKind::UserBlock: userBlocks.emplace_back().Offset = offset32; break;
            case DocKind::Shop: shop.Offset = offset32; break;
            case DocKind::Customer: customer.Offset = offset32; break;
            default: break;
            }
        }
        offset += head.BlockSize;
    }
    for (std::uint32_t row = 0; row < pages.size(); ++row) {
        if (!LoadPageBlock(row))
            NotAContainer(fileName_);
        CRZMPage& page = pages[row];
        ForEachBlock(page, [&](std::uint16_t kind, tagRZMFileEntry& record) {
            if (record.Exists() && !Load({row, kind, FormatOf(kind), &record}))
                NotAContainer(fileName_);
        });
        for (auto& stamp : page.Stamps) {
            // A stamp placed on an older state of the drawing is hidden until it is placed again.
            if (stamp.Active && stamp.StampedDrawingTime != page.Drawing.Modified) {
                stamp.Active = 0;
                stamp.Changed = true;
            }
        }
    }
}

void DocumentCore::ScanPage(std::uint64_t offset, const BlockHead& head)
{
    CRZMPage& page = pages.emplace_back();
    page.Offset = static_cast<std::uint32_t>(offset);
    const std::uint64_t end = offset + head.BlockSize;
    std::uint64_t at = offset + BlockHeadSize + head.HeaderSize;
    while (at < end) {
        const BlockHead sub = ReadHead(at, end);
        const auto relative = static_cast<std::uint32_t>(at - offset);
        tagRZMFileEntry* slot = SlotFor(page, sub.Type);
        if (slot)
            slot->Offset = relative;
        at += sub.BlockSize;
    }
}

std::vector<tagRZMDirEntry> DocumentCore::CreateDirectoryEntries()
{
    std::vector<tagRZMDirEntry> entries;
    const auto add = [&](std::uint16_t kind, const tagRZMFileEntry& record) {
        if (record.Exists())
            entries.push_back({kind, record.Offset, 0});
    };
    for (const CRZMPage& page : pages) {
        const std::size_t at = entries.size();
        entries.push_back({DocKind::Page, page.Offset, 0});
        add(PageKind::Drawing, page.Drawing);
        add(PageKind::Preview, page.Preview);
        add(PageKind::Thumbnail, page.Thumbnail);
        add(PageKind::TitleBlock, page.TitleBlock);
        add(PageKind::Info, page.Info);
        for (const auto& record : page.RedLines)
            add(PageKind::RedLine, record);
        for (const auto& record : page.Stamps)
            add(PageKind::Stamp, record);
        for (const auto& record : page.StampPreviews)
            add(PageKind::StampPreview, record);
        for (const auto& record : page.UserBlocks)
            add(PageKind::UserBlock, record);
        entries[at].Count = static_cast<std::uint16_t>(entries.size() - at - 1);
    }
    for (const auto& record : penSets)
        add(DocKind::PenSet, record);
    for (const auto& record : stampImages)
        add(DocKind::StampImage, record);
    for (const auto& record : userBlocks)
        add(DocKind::UserBlock, record);
    add(DocKind::Shop, shop);
    add(DocKind::Customer, customer);
    return entries;
}

void DocumentCore::WriteDirectoryBlock()
{
    RefreshFileSize();
    if (directoryOffset_ == 0)
        directoryOffset_ = static_cast<std::uint32_t>(fileSize_);
    dir.KeyToken = MakeKeyToken(dir.Security.IsNil() ? std::string() : password_);
    if (!newFile_ && headerTextsChanged_ && !headerModifiedSet_)
        dir.HeaderModified = Now();
    platform::Bytes block = EncodeDirectory(dir, CreateDirectoryEntries());
    CheckFits(static_cast<std::int64_t>(directoryOffset_ + block.size()) -
              static_cast<std::int64_t>(fileSize_));
    file_->WillChange(directoryOffset_);
    std::uint64_t end = directoryOffset_ + block.size();
    if (end > fileSize_) {
        // Without room for the entry table, a directory without one still makes the document
        // readable: readers then find the blocks themselves.
        try {
            file_->Resize(end);
        } catch (const StoreError&) {
            block = EncodeDirectory(dir, {});
            end = directoryOffset_ + block.size();
            if (end > fileSize_)
                file_->Resize(end);
        }
    }
    file_->WriteAt(directoryOffset_, block);
    if (end < fileSize_ || end > fileSize_)
        file_->Resize(end);
    fileSize_ = end;
    dir.FormatMajor = CurrentFormatMajor;
    dir.FormatMinor = CurrentFormatMinor;
    headerCipher_.legacy = false;
}

} // namespace rzm
