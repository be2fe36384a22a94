// CRZM: making a time snapshot, and deleting what the other copy's snapshot no longer lists.
#include "rzm/container/snapshot.h"

#include "rzm/container/accessors.h"
#include "rzm/container/page_blocks.h"
#include "rzm/container/rzm_document.h"

#include <cstring>

namespace rzm {

namespace {

std::size_t CountEntries(const DocumentCore& core)
{
    std::size_t count = 0;
    for (const CRZMPage& page : core.pages) {
        ++count;
        ForEachBlock(
            page, [&](std::uint16_t, const tagRZMFileEntry& record) { count += record.Exists(); });
    }
    count += core.penSets.size() + core.stampImages.size() + core.userBlocks.size();
    return count + core.shop.Exists() + core.customer.Exists();
}

} // namespace

std::optional<SnapShot> MakeSnapShot(DocumentCore& core)
{
    SnapShot snap;
    snap.databaseGuid = core.dir.DatabaseGuid;
    snap.modified = core.dir.Modified;
    snap.lastSync = core.dir.LastSync;
    snap.mini = core.dir.MiniRZM;
    snap.entries.push_back({DocKind::Directory, {}, core.dir.HeaderModified, {}, 0});
    for (std::uint16_t n = 0; n < TimedFieldCount; ++n)
        snap.entries.push_back({FieldEntryKind, core.dir.*TimedFields[n], {}, {}, n});
    for (std::uint32_t row = 0; row < core.pages.size(); ++row) {
        if (!core.LoadPageBlock(row))
            return std::nullopt;
        CRZMPage& page = core.pages[row];
        const std::size_t at = snap.entries.size();
        snap.entries.push_back({DocKind::Page, {}, {}, page.Guid, 0});
        bool whole = true;
        const auto add = [&](std::uint16_t kind, tagRZMFileEntry& record) {
            if (!whole || !record.Exists())
                return;
            if (!core.Load({row, kind, FormatOf(kind), &record})) {
                whole = false;
                return;
            }
            SnapShotEntry entry{kind, record.Modified, {}, record.Guid, 0};
            if (kind == PageKind::Drawing)
                entry.headerModified = static_cast<tagRZMDrawing&>(record).HeaderModified;
            if (kind == PageKind::Stamp)
                entry = {
                    kind, {}, static_cast<tagRZMDrawing&>(record).HeaderModified, record.Guid, 0};
            snap.entries.push_back(entry);
        };
        add(PageKind::Drawing, page.Drawing);
        add(PageKind::Preview, page.Preview);
        add(PageKind::Thumbnail, page.Thumbnail);
        add(PageKind::TitleBlock, page.TitleBlock);
        for (auto& record : page.RedLines)
            add(PageKind::RedLine, record);
        for (auto& record : page.Stamps)
            add(PageKind::Stamp, record);
        for (auto& record : page.StampPreviews)
            add(PageKind::StampPreview, record);
        add(PageKind::Info, page.Info);
        for (auto& record : page.UserBlocks)
            add(PageKind::UserBlock, record);
        if (!whole)
            return std::nullopt;
        snap.entries[at].count = static_cast<std::uint16_t>(snap.entries.size() - at - 1);
    }
    for (auto [kind, list] : {std::pair{DocKind::PenSet, &core.penSets},
                              std::pair{DocKind::StampImage, &core.stampImages},
                              std::pair{DocKind::UserBlock, &core.userBlocks}})
        for (auto& entry : *list) {
            if (!core.Load({BlockRef::NoPage, kind, HeaderFormat::FileEntry, &entry}))
                return std::nullopt;
            snap.entries.push_back({kind, entry.Modified, {}, entry.Guid, 0});
        }
    for (auto [kind, company] :
         {std::pair{DocKind::Shop, &core.shop}, std::pair{DocKind::Customer, &core.customer}}) {
        if (!company->Exists())
            continue;
        if (!core.Load({BlockRef::NoPage, kind, HeaderFormat::Company, company}))
            return std::nullopt;
        snap.entries.push_back(
            {kind, company->Modified, company->HeaderModified, company->Guid, 0});
    }
    return snap;
}

/// A snapshot of this document: whole, and with this document's database GUID.
std::optional<SnapShot> OwnSnapShot(const DocumentCore& core, platform::ByteView bytes, bool report)
{
    auto snap = SnapShot::Decode(bytes);
    if (!snap) {
        if (report)
            ReportRZMError(Status::BadSnapShot);
        return std::nullopt;
    }
    if (!detail::SameName(snap->databaseGuid, core.dir.DatabaseGuid, false)) {
        if (report)
            ReportRZMError(Status::ForeignSnapShot);
        return std::nullopt;
    }
    return snap;
}

} // namespace rzm

CRZM::u32 CRZM::GetTimeSnapShotSize()
{
    return static_cast<u32>(rzm::SnapShotHeadSize +
                            rzm::SnapShotEntrySize * (6 + rzm::CountEntries(*core_)));
}

CRZM::u8* CRZM::CreateTimeSnapShot(u8* buffer, u32* size)
{
    if (!core_->IsOpen())
        return nullptr;
    const u32 needed = GetTimeSnapShotSize();
    if (buffer && (!size || *size < needed))
        return nullptr;
    const auto snap = rzm::MakeSnapShot(*core_);
    if (!snap)
        return nullptr;
    return rzm::Accessors::HandOut(snap->Encode(), buffer, size);
}

int CRZM::FindGUIDInSnapShot(Guid guid, const u8* snapShot, u32 length)
{
    if (!snapShot || length < rzm::SnapShotHeadSize)
        return 0;
    std::uint16_t first = 0;
    std::memcpy(&first, snapShot + 12, sizeof first);
    const auto stored = guid.ToBytes();
    for (std::size_t at = first; at + rzm::SnapShotEntrySize <= length;
         at += rzm::SnapShotEntrySize)
        if (std::memcmp(snapShot + at + 18, stored.data(), stored.size()) == 0)
            return 1;
    return 0;
}

// Deletes what the other copy no longer has: blocks older than its last synchronisation that its
// snapshot does not list. Another document's snapshot, or a damaged one, deletes nothing.
int CRZM::UpdateFromSnapShot(const u8* snapShot, u32 length, int& changed)
{
    changed = 0;
    if (!core_->Writable() || !snapShot)
        return 0;
    const auto snap = rzm::OwnSnapShot(*core_, platform::ByteView(snapShot, length), false);
    if (!snap)
        return 0;
    const auto stale = [&](const rzm::BlockRef& block) -> std::optional<bool> {
        // A placement that has no block yet has nothing to delete.
        if (!block.record->Exists())
            return false;
        if (!core_->Load(block))
            return std::nullopt;
        return block.record->Modified < snap->lastSync && !snap->Lists(block.record->Guid);
    };
    const auto sweep = [&](auto& list, std::uint32_t page, std::uint16_t kind,
                           rzm::HeaderFormat format) {
        for (std::size_t n = 0; n < list.size();) {
            const rzm::BlockRef block{page, kind, format, &list[n]};
            const auto old = stale(block);
            if (!old)
                return false;
            if (!*old) {
                ++n;
                continue;
            }
            if (!core_->DeleteBlock(block))
                return false;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(n));
            changed = 1;
        }
        return true;
    };
    for (u32 page = 0; page < GetNumPages(); ++page) {
        auto& p = core_->pages[page];
        if (!core_->LoadPageBlock(page) ||
            !sweep(p.Stamps, page, rzm::PageKind::Stamp, rzm::HeaderFormat::Drawing) ||
            !sweep(p.StampPreviews, page, rzm::PageKind::StampPreview, rzm::HeaderFormat::Image) ||
            !sweep(p.UserBlocks, page, rzm::PageKind::UserBlock, rzm::HeaderFormat::FileEntry))
            return 0;
    }
    if (!sweep(core_->penSets, rzm::BlockRef::NoPage, rzm::DocKind::PenSet,
               rzm::HeaderFormat::FileEntry) ||
        !sweep(core_->stampImages, rzm::BlockRef::NoPage, rzm::DocKind::StampImage,
               rzm::HeaderFormat::FileEntry) ||
        !sweep(core_->userBlocks, rzm::BlockRef::NoPage, rzm::DocKind::UserBlock,
               rzm::HeaderFormat::FileEntry))
        return 0;
    if (snap->modified > core_->dir.Modified) {
        core_->dir.Modified = snap->modified;
        core_->MarkModifiedSet();
        core_->MarkDirectoryChanged();
    }
    return 1;
}
