// CRZM: the transfer document, which holds the blocks that are newer here than in the copy that
// sent its snapshot.
#include "rzm/container/block_copy.h"
#include "rzm/container/snapshot.h"

#include "platform/files.h"
#include "rzm/container/accessors.h"
#include "rzm/container/page_blocks.h"

namespace rzm {

std::optional<SnapShot> MakeSnapShot(DocumentCore& core);
std::optional<SnapShot> OwnSnapShot(const DocumentCore& core, platform::ByteView bytes,
                                    bool report);

namespace {

// The codes reported when a copy of a block kind fails: load, get, set.
struct KindCodes {
    std::uint32_t load, get, set, setInfo = 0;
};

KindCodes CodesOf(std::uint16_t kind, bool onPage)
{
    if (onPage) {
        switch (kind) {
        case PageKind::Drawing: return {0xC0020008, 0xC0020009, 0xC0020010};
        case PageKind::Preview: return {0xC0020011, 0xC0020012, 0xC0020013};
        case PageKind::Thumbnail: return {0xC0020014, 0xC0020015, 0xC0020016};
        case PageKind::TitleBlock: return {0xC0020017, 0xC0020018, 0xC0020019};
        case PageKind::Stamp: return {0xC0020020, 0xC0020021, 0xC0020022};
        case PageKind::StampPreview: return {0xC0020023, 0xC0020024, 0xC0020025};
        case PageKind::Info: return {0xC0020026, 0xC0020026, 0xC0020027};
        default: return {0xC0020028, 0xC0020029, 0xC0020030};
        }
    }
    switch (kind) {
    case DocKind::PenSet: return {0xC0020031, 0xC0020032, 0xC0020033};
    case DocKind::StampImage: return {0xC0020034, 0xC0020035, 0xC0020036};
    case DocKind::Shop: return {0xC0020037, 0xC0020038, 0xC0020039, 0xC0020040};
    case DocKind::Customer: return {0xC0020041, 0xC0020042, 0xC0020043, 0xC0020044};
    default: return {0xC0020045, 0xC0020046, 0xC0020047};
    }
}

/// A failed step of the transfer: its code has been reported.
struct TransferFailed {};

class Transfer {
public:
    Transfer(CRZM& self, CRZM& target, const SnapShot& snap, bool withoutData)
        : core_(self.Core()),
          target_(target),
          copy_(self, target),
          snap_(snap),
          withoutData_(withoutData)
    {}

    void Run()
    {
        const auto& entries = snap_.entries;
        for (std::size_t n = 0; n < entries.size(); ++n) {
            const SnapShotEntry& entry = entries[n];
            switch (entry.kind) {
            case DocKind::Page: n += Page(n); break;
            case DocKind::PenSet:
            case DocKind::StampImage:
            case DocKind::UserBlock: DocEntry(entry); break;
            case DocKind::Shop:
            case DocKind::Customer: Company(entry); break;
            case DocKind::Directory:
                if (core_.dir.HeaderModified > entry.headerModified) {
                    copy_.DirectoryHeader(!core_.dir.RevisionNumber.empty());
                    target_.DontDeleteOnClose();
                }
                break;
            case FieldEntryKind:
                if (entry.count < TimedFieldCount &&
                    core_.dir.*TimedFields[entry.count] > entry.modified) {
                    copy_.Field(entry.count);
                    target_.DontDeleteOnClose();
                }
                break;
            default: break;
            }
        }
        if (snap_.lastSync.ticks != 0)
            for (auto [kind, list] : {std::pair{DocKind::PenSet, &core_.penSets},
                                      std::pair{DocKind::StampImage, &core_.stampImages},
                                      std::pair{DocKind::UserBlock, &core_.userBlocks}})
                for (std::uint32_t i = 0; i < list->size(); ++i)
                    if (Load(BlockRef{BlockRef::NoPage, kind, HeaderFormat::FileEntry, &(*list)[i]},
                             kind, false) &&
                        (*list)[i].Created > snap_.lastSync && !snap_.Lists((*list)[i].Guid))
                        Must(copy_.DocEntry(kind, i, Count(kind)), CodesOf(kind, false).set);
    }

private:
    static void Must(bool done, std::uint32_t code)
    {
        if (!done) {
            ReportRZMError(platform::MakeHResult(code));
            throw TransferFailed{};
        }
    }

    bool Load(const BlockRef& block, std::uint16_t kind, bool onPage)
    {
        Must(core_.Ready(block), CodesOf(kind, onPage).load);
        return true;
    }

    std::uint32_t Count(std::uint16_t kind) const
    {
        const DocumentCore& t = target_.Core();
        return static_cast<std::uint32_t>(kind == DocKind::PenSet       ? t.penSets.size()
                                          : kind == DocKind::StampImage ? t.stampImages.size()
                                                                        : t.userBlocks.size());
    }

    // The index of a list member with that GUID, or none.
    template <class List>
    std::optional<std::uint32_t> WithGuid(List& list, std::uint32_t page, std::uint16_t kind,
                                          HeaderFormat format, const platform::Guid& guid)
    {
        for (std::uint32_t i = 0; i < list.size(); ++i) {
            Load(BlockRef{page, kind, format, &list[i]}, kind, page != BlockRef::NoPage);
            if (list[i].Guid == guid)
                return i;
        }
        return std::nullopt;
    }

    // Gives the number of block entries that belong to the page.
    std::size_t Page(std::size_t at)
    {
        const SnapShotEntry& pageEntry = snap_.entries[at];
        const std::size_t count =
            std::min<std::size_t>(pageEntry.count, snap_.entries.size() - at - 1);
        std::optional<std::uint32_t> row;
        for (std::uint32_t p = 0; p < core_.pages.size(); ++p) {
            if (!core_.LoadPageBlock(p)) {
                ReportRZMError(Status::LoadPageBlock);
                throw TransferFailed{};
            }
            if (core_.pages[p].Guid == pageEntry.guid) {
                row = p;
                break;
            }
        }
        if (!row)
            return count;
        const std::uint32_t target = target_.GetNumPages();
        CRZMPage& page = core_.pages[*row];
        for (std::size_t n = 1; n <= count; ++n)
            PageBlock(snap_.entries[at + n], *row, target);
        if (snap_.lastSync.ticks != 0) {
            // Blocks made here since the last exchange, which the receiver has never seen.
            const auto sinceSync = [&](auto& list, std::uint16_t kind, HeaderFormat format,
                                       ListCopy copy) {
                for (std::uint32_t i = 0; i < list.size(); ++i)
                    if (Load(BlockRef{*row, kind, format, &list[i]}, kind, true) &&
                        list[i].Created > snap_.lastSync && !snap_.Lists(list[i].Guid))
                        Append(copy, kind, *row, i, target);
            };
            sinceSync(page.Stamps, PageKind::Stamp, HeaderFormat::Drawing, &BlockCopier::Stamp);
            sinceSync(page.StampPreviews, PageKind::StampPreview, HeaderFormat::Image,
                      &BlockCopier::StampPreview);
            sinceSync(page.UserBlocks, PageKind::UserBlock, HeaderFormat::FileEntry,
                      &BlockCopier::PageUser);
        }
        return count;
    }

    std::uint32_t Listed(std::uint32_t page, std::uint16_t kind) const
    {
        if (page >= target_.GetNumPages())
            return 0;
        const CRZMPage& p = target_.Core().pages[page];
        return static_cast<std::uint32_t>(kind == PageKind::Stamp          ? p.Stamps.size()
                                          : kind == PageKind::StampPreview ? p.StampPreviews.size()
                                                                           : p.UserBlocks.size());
    }

    using ListCopy = bool (BlockCopier::*)(std::uint32_t, std::uint32_t, std::uint32_t,
                                           std::uint32_t);

    /// Copies block `i` of one of the page's lists onto the end of the target page's list.
    void Append(ListCopy copy, std::uint16_t kind, std::uint32_t row, std::uint32_t i,
                std::uint32_t target)
    {
        Copied((copy_.*copy)(row, i, target, Listed(target, kind)), kind, row, target);
    }

    // Every copy into the target's page also gives it this page's GUID.
    void Copied(bool done, std::uint16_t kind, std::uint32_t row, std::uint32_t target)
    {
        Must(done, CodesOf(kind, true).set);
        target_.SetPageGUID(target, core_.pages[row].Guid);
    }

    void PageBlock(const SnapShotEntry& entry, std::uint32_t row, std::uint32_t target)
    {
        CRZMPage& page = core_.pages[row];
        switch (entry.kind) {
        case PageKind::Drawing: {
            const BlockRef block{row, PageKind::Drawing, HeaderFormat::Drawing, &page.Drawing};
            if (!page.Drawing.Exists())
                return;
            Load(block, PageKind::Drawing, true);
            if (page.Drawing.HeaderModified > entry.headerModified)
                Copied(copy_.DrawingHeader(row, target, true), PageKind::Drawing, row, target);
            if (!withoutData_ && (page.Drawing.Modified > entry.modified || snap_.mini) &&
                page.Drawing.DataSize > 0)
                Copied(copy_.DrawingData(row, target), PageKind::Drawing, row, target);
            return;
        }
        case PageKind::Preview:
        case PageKind::Thumbnail:
        case PageKind::TitleBlock: {
            tagRZMImage& picture = entry.kind == PageKind::Preview     ? page.Preview
                                   : entry.kind == PageKind::Thumbnail ? page.Thumbnail
                                                                       : page.TitleBlock;
            if (picture.Exists() &&
                Load(BlockRef{row, entry.kind, HeaderFormat::Image, &picture}, entry.kind, true) &&
                picture.Modified > entry.modified)
                Copied(copy_.Picture(entry.kind, row, target), entry.kind, row, target);
            return;
        }
        case PageKind::Info:
            if (page.Info.Exists() &&
                Load(BlockRef{row, PageKind::Info, HeaderFormat::Info, &page.Info}, PageKind::Info,
                     true) &&
                page.Info.Modified > entry.modified)
                Copied(copy_.Info(row, target), PageKind::Info, row, target);
            return;
        case PageKind::Stamp:
            if (const auto i =
                    WithGuid(page.Stamps, row, PageKind::Stamp, HeaderFormat::Drawing, entry.guid);
                i && page.Stamps[*i].HeaderModified > entry.headerModified)
                Append(&BlockCopier::Stamp, PageKind::Stamp, row, *i, target);
            return;
        case PageKind::StampPreview:
            if (const auto i = WithGuid(page.StampPreviews, row, PageKind::StampPreview,
                                        HeaderFormat::Image, entry.guid);
                i && page.StampPreviews[*i].Modified > entry.modified)
                Append(&BlockCopier::StampPreview, PageKind::StampPreview, row, *i, target);
            return;
        case PageKind::UserBlock:
            if (const auto i = WithGuid(page.UserBlocks, row, PageKind::UserBlock,
                                        HeaderFormat::FileEntry, entry.guid);
                i && page.UserBlocks[*i].Modified > entry.modified)
                Append(&BlockCopier::PageUser, PageKind::UserBlock, row, *i, target);
            return;
        default: return; // Redlines take no part.
        }
    }

    void DocEntry(const SnapShotEntry& entry)
    {
        auto& list = entry.kind == DocKind::PenSet       ? core_.penSets
                     : entry.kind == DocKind::StampImage ? core_.stampImages
                                                         : core_.userBlocks;
        if (const auto i =
                WithGuid(list, BlockRef::NoPage, entry.kind, HeaderFormat::FileEntry, entry.guid);
            i && list[*i].Modified > entry.modified)
            Must(copy_.DocEntry(entry.kind, *i, Count(entry.kind)), CodesOf(entry.kind, false).set);
    }

    void Company(const SnapShotEntry& entry)
    {
        tagRZMCompany& company = entry.kind == DocKind::Shop ? core_.shop : core_.customer;
        if (!company.Exists())
            return;
        Load(BlockRef{BlockRef::NoPage, entry.kind, HeaderFormat::Company, &company}, entry.kind,
             false);
        const KindCodes codes = CodesOf(entry.kind, false);
        if (company.HeaderModified > entry.headerModified)
            Must(copy_.CompanyTexts(entry.kind), codes.setInfo);
        if (company.Modified > entry.modified && company.DataSize > 0)
            Must(copy_.CompanyGraphic(entry.kind), codes.set);
    }

    DocumentCore& core_;
    CRZM& target_;
    BlockCopier copy_;
    const SnapShot& snap_;
    bool withoutData_;
};

} // namespace

} // namespace rzm

int CRZM::CreateTransferRZMFromSnapShot(const u8* snapShot, u32 length, const char* fileName,
                                        int embed, int withoutDrawingData)
{
    if (!core_->IsOpen() || !fileName)
        return 0;
    const auto snap =
        rzm::OwnSnapShot(*core_, platform::ByteView(snapShot, snapShot ? length : 0), true);
    if (!snap)
        return 0;
    // A document already there is not opened for writing at all, which could change it.
    const bool existed = platform::FileExists(fileName);
    if (existed && FileSize(fileName) > 0) {
        rzm::ReportRZMError(rzm::Status::AlreadyExists, fileName);
        return 0;
    }
    auto target = std::make_unique<CRZM>(fileName, "", 1);
    if (!target->m_bNewFile || !target->m_bOpen) {
        const bool opened = target->m_bOpen;
        target.reset();
        rzm::ReportRZMError(
            existed || opened ? rzm::Status::AlreadyExists : rzm::Status::CannotCreate, fileName);
        return 0;
    }
    rzm::DirectoryProperties& to = target->Core().dir;
    const rzm::DirectoryProperties& from = core_->dir;
    to.HeaderModified = from.HeaderModified;
    to.Modified = from.Modified;
    to.ContainerGuid = from.ContainerGuid;
    to.DisciplineGuid = from.DisciplineGuid;
    // Older than any real time, so that the receiver keeps its own fields.
    const FileTime oldest{0x0000000100000001ull};
    to.PrintSequenceModified = to.SheetModified = to.DescriptionModified = oldest;
    to.ContainerGuidModified = to.DisciplineGuidModified = oldest;
    target->Core().MarkDirectoryChanged();
    target->Core().MarkModifiedSet();
    target->Core().MarkHeaderModifiedSet();
    rzm::BlockCopier copy(*this, *target);
    if (snap->versionMinor == 0)
        for (std::uint16_t field = 0; field < 5; ++field)
            copy.Field(field);

    bool whole = true;
    try {
        rzm::Transfer(*this, *target, *snap, withoutDrawingData != 0).Run();
        if (embed) {
            auto own = rzm::MakeSnapShot(*core_);
            if (!own) {
                rzm::ReportRZMError(rzm::Status::SnapShotFailed, fileName);
            } else {
                own->lastSync = snap->lastSync;
                const platform::Bytes bytes = own->Encode();
                if (!target->SetUserBlock(std::string(rzm::SnapShotBlockName).c_str(), nullptr,
                                          bytes.data(), static_cast<u32>(bytes.size()), 1, 0)) {
                    rzm::ReportRZMError(platform::MakeHResult(0xC0020047), fileName);
                    whole = false;
                }
            }
        }
    } catch (const rzm::TransferFailed&) {
        whole = false;
    } catch (const std::exception& failure) {
        rzm::ReportRZMError(dynamic_cast<const std::bad_alloc*>(&failure) ? rzm::Status::OutOfMemory
                                                                          : rzm::Status::IoError,
                            fileName);
        whole = false;
    }
    whole = target->Close() && whole;
    target.reset();
    if (!whole)
        platform::RemoveFile(fileName);
    return whole ? 1 : 0;
}
