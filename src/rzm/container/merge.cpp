// CRZM: merging another copy (a transfer document) into this one. Blocks are matched by GUID and
// the later time wins; ties keep what is here. Redlines take no part.
#include "rzm/container/accessors.h"
#include "rzm/container/block_copy.h"
#include "rzm/container/snapshot.h"

#include <type_traits>

namespace rzm {

namespace {

class Merge {
public:
    Merge(CRZM& self, CRZM& other)
        : self_(self), here_(self.Core()), there_(other.Core()), copy_(other, self)
    {}

    bool Run()
    {
        const DirectoryProperties& from = there_.dir;
        DirectoryProperties& to = here_.dir;
        if (from.HeaderModified > to.HeaderModified) {
            copy_.DirectoryHeader(from.HeadMajor > 1 ||
                                  (from.HeadMajor == 1 && from.HeadMinor > 1));
            to.HeaderModified = from.HeaderModified;
            here_.MarkHeaderModifiedSet();
        }
        for (std::uint16_t field = 0; field < TimedFieldCount; ++field)
            if (from.*TimedFields[field] > to.*TimedFields[field])
                copy_.Field(field);

        // Read once: the first page's drawing clears it.
        const bool mini = to.MiniRZM != 0;
        for (std::uint32_t page = 0; page < there_.pages.size(); ++page)
            if (!Page(page, mini))
                return false;

        for (std::uint16_t kind : {DocKind::PenSet, DocKind::StampImage, DocKind::UserBlock})
            if (!DocList(kind))
                return false;
        for (std::uint16_t kind : {DocKind::Shop, DocKind::Customer})
            if (!Company(kind))
                return false;
        return true;
    }

private:
    template <class List>
    std::optional<std::uint32_t> Find(List& list, std::uint32_t page, std::uint16_t kind,
                                      HeaderFormat format, const platform::Guid& guid, bool& failed)
    {
        for (std::uint32_t i = 0; i < list.size(); ++i) {
            if (!here_.Ready({page, kind, format, &list[i]})) {
                failed = true;
                return std::nullopt;
            }
            if (list[i].Guid == guid)
                return i;
        }
        return std::nullopt;
    }

    bool Page(std::uint32_t from, bool mini)
    {
        if (!there_.LoadPageBlock(from))
            return false;
        CRZMPage& source = there_.pages[from];
        std::optional<std::uint32_t> row;
        for (std::uint32_t p = 0; p < here_.pages.size(); ++p) {
            if (!here_.LoadPageBlock(p))
                return false;
            if (here_.pages[p].Guid == source.Guid) {
                row = p;
                break;
            }
        }
        if (!row) {
            if (!self_.AddNewPageToFile() ||
                !self_.SetPageGUID(self_.GetNumPages() - 1, source.Guid))
                return false;
            row = self_.GetNumPages() - 1;
        }
        const auto ready = [&](std::uint16_t kind, HeaderFormat format, tagRZMFileEntry& record) {
            return !record.Exists() || there_.Ready({from, kind, format, &record});
        };
        CRZMPage& target = here_.pages[*row];
        if (!ready(PageKind::Drawing, HeaderFormat::Drawing, source.Drawing) ||
            !here_.Ready({*row, PageKind::Drawing, HeaderFormat::Drawing, &target.Drawing}))
            return false;
        if (source.Drawing.Exists()) {
            // Judged before the header is copied: a page without a drawing gets an empty one
            // there, whose times are those of now.
            const bool newerData = (source.Drawing.Modified > target.Drawing.Modified || mini) &&
                                   source.Drawing.DataSize > 0;
            if (source.Drawing.HeaderModified > target.Drawing.HeaderModified &&
                !copy_.DrawingHeader(from, *row, false))
                return false;
            if (newerData) {
                if (!copy_.DrawingData(from, *row))
                    return false;
                here_.dir.MiniRZM = 0;
                here_.MarkDirectoryChanged();
            }
        }
        for (auto [kind, from_, to_] :
             {std::tuple{PageKind::Preview, &source.Preview, &target.Preview},
              std::tuple{PageKind::Thumbnail, &source.Thumbnail, &target.Thumbnail},
              std::tuple{PageKind::TitleBlock, &source.TitleBlock, &target.TitleBlock}}) {
            if (!from_->Exists())
                continue;
            if (!ready(kind, HeaderFormat::Image, *from_) ||
                !here_.Ready({*row, kind, HeaderFormat::Image, to_}))
                return false;
            if (from_->Modified > to_->Modified && !copy_.Picture(kind, from, *row))
                return false;
        }
        if (!Listed(from, *row, PageKind::Stamp, HeaderFormat::Drawing, source.Stamps,
                    target.Stamps, &tagRZMDrawing::HeaderModified, &BlockCopier::Stamp) ||
            !Listed(from, *row, PageKind::StampPreview, HeaderFormat::Image, source.StampPreviews,
                    target.StampPreviews, &tagRZMImage::Modified, &BlockCopier::StampPreview))
            return false;
        if (source.Info.Exists()) {
            if (!ready(PageKind::Info, HeaderFormat::Info, source.Info) ||
                !here_.Ready({*row, PageKind::Info, HeaderFormat::Info, &target.Info}))
                return false;
            if (source.Info.Modified > target.Info.Modified && !copy_.Info(from, *row))
                return false;
        }
        return Listed(from, *row, PageKind::UserBlock, HeaderFormat::FileEntry, source.UserBlocks,
                      target.UserBlocks, &tagRZMFileEntry::Modified, &BlockCopier::PageUser);
    }

    /// Brings over each block of one of a page's lists whose `time` is later than that of its
    /// copy here, found by GUID, or that has no copy here: those are appended.
    template <class Record>
    bool Listed(std::uint32_t from, std::uint32_t row, std::uint16_t kind, HeaderFormat format,
                std::vector<Record>& source, std::vector<Record>& target,
                std::type_identity_t<platform::FileTime Record::*> time,
                bool (BlockCopier::*copy)(std::uint32_t, std::uint32_t, std::uint32_t,
                                          std::uint32_t))
    {
        bool failed = false;
        for (std::uint32_t i = 0; i < source.size(); ++i) {
            if (source[i].Exists() && !there_.Ready({from, kind, format, &source[i]}))
                return false;
            const auto at = Find(target, row, kind, format, source[i].Guid, failed);
            const platform::FileTime here = at ? target[*at].*time : platform::FileTime{};
            if (failed)
                return false;
            if (source[i].*time > here &&
                !(copy_.*copy)(from, i, row,
                               at.value_or(static_cast<std::uint32_t>(target.size()))))
                return false;
        }
        return true;
    }

    bool DocList(std::uint16_t kind)
    {
        auto& source = kind == DocKind::PenSet       ? there_.penSets
                       : kind == DocKind::StampImage ? there_.stampImages
                                                     : there_.userBlocks;
        auto& target = kind == DocKind::PenSet       ? here_.penSets
                       : kind == DocKind::StampImage ? here_.stampImages
                                                     : here_.userBlocks;
        bool failed = false;
        for (std::uint32_t i = 0; i < source.size(); ++i) {
            if (!there_.Ready({BlockRef::NoPage, kind, HeaderFormat::FileEntry, &source[i]}))
                return false;
            if (kind == DocKind::UserBlock && source[i].Name == SnapShotBlockName)
                continue;
            const auto at = Find(target, BlockRef::NoPage, kind, HeaderFormat::FileEntry,
                                 source[i].Guid, failed);
            const platform::FileTime here = at ? target[*at].Modified : platform::FileTime{};
            if (failed)
                return false;
            if (source[i].Modified > here &&
                !copy_.DocEntry(kind, i, at.value_or(static_cast<std::uint32_t>(target.size()))))
                return false;
        }
        return true;
    }

    bool Company(std::uint16_t kind)
    {
        tagRZMCompany& source = kind == DocKind::Shop ? there_.shop : there_.customer;
        tagRZMCompany& target = kind == DocKind::Shop ? here_.shop : here_.customer;
        if (!source.Exists())
            return true;
        if (!there_.Ready({BlockRef::NoPage, kind, HeaderFormat::Company, &source}) ||
            !here_.Ready({BlockRef::NoPage, kind, HeaderFormat::Company, &target}))
            return false;
        if (source.HeaderModified > target.HeaderModified && !copy_.CompanyTexts(kind))
            return false;
        return !(source.Modified > target.Modified && source.DataSize > 0) ||
               copy_.CompanyGraphic(kind);
    }

    CRZM& self_;
    DocumentCore& here_;
    DocumentCore& there_;
    BlockCopier copy_;
};

} // namespace

} // namespace rzm

int CRZM::UpdateFromRZM(CRZM* other)
{
    if (!core_->Writable() || !other || !other->Core().IsOpen())
        return 0;
    bool merged = false;
    try {
        merged = rzm::Merge(*this, *other).Run();
    } catch (const std::exception&) {
        // Out of memory part-way: what was merged stays, and the call fails.
    }
    // Taken even after a failure: each block's own times let a second merge complete it.
    if (other->Core().dir.Modified > core_->dir.Modified) {
        core_->dir.Modified = other->Core().dir.Modified;
        core_->MarkModifiedSet();
        core_->MarkDirectoryChanged();
    }
    return merged ? 1 : 0;
}
