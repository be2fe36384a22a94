// Walking the blocks of a page in their fixed order, and keeping a record to put back.
#pragma once

#include "rzm/container/document_core.h"

#include <variant>

namespace rzm {

/// The rank of a page block's kind in the page's fixed order.
inline int Rank(std::uint16_t kind)
{
    switch (kind) {
    case PageKind::Drawing: return 0;
    case PageKind::Preview: return 1;
    case PageKind::Thumbnail: return 2;
    case PageKind::RedLine: return 3;
    case PageKind::Stamp: return 4;
    case PageKind::Info: return 5;
    case PageKind::TitleBlock: return 6;
    case PageKind::StampPreview: return 7;
    default: return 8;
    }
}

/// The header format of a page block's kind.
inline HeaderFormat FormatOf(std::uint16_t pageKind)
{
    switch (pageKind) {
    case PageKind::Drawing:
    case PageKind::RedLine:
    case PageKind::Stamp: return HeaderFormat::Drawing;
    case PageKind::Info: return HeaderFormat::Info;
    case PageKind::UserBlock: return HeaderFormat::FileEntry;
    default: return HeaderFormat::Image;
    }
}

/// Calls `visit(kind, record)` for every block record of a page, in file order.
template <class Page, class Visit>
void ForEachBlock(Page& page, Visit visit)
{
    visit(PageKind::Drawing, page.Drawing);
    visit(PageKind::Preview, page.Preview);
    visit(PageKind::Thumbnail, page.Thumbnail);
    for (auto& record : page.RedLines)
        visit(PageKind::RedLine, record);
    for (auto& record : page.Stamps)
        visit(PageKind::Stamp, record);
    visit(PageKind::Info, page.Info);
    visit(PageKind::TitleBlock, page.TitleBlock);
    for (auto& record : page.StampPreviews)
        visit(PageKind::StampPreview, record);
    for (auto& record : page.UserBlocks)
        visit(PageKind::UserBlock, record);
}

/// A copy of a record, by its format, to put back after a failed change.
class RecordBackup {
public:
    explicit RecordBackup(const BlockRef& block) : block_(block)
    {
        switch (block.format) {
        case HeaderFormat::FileEntry: copy_ = *block.record; break;
        case HeaderFormat::Image: copy_ = static_cast<tagRZMImage&>(*block.record); break;
        case HeaderFormat::Drawing: copy_ = static_cast<tagRZMDrawing&>(*block.record); break;
        case HeaderFormat::Info: copy_ = static_cast<tagRZMInfoBlock&>(*block.record); break;
        case HeaderFormat::Company: copy_ = static_cast<tagRZMCompany&>(*block.record); break;
        }
    }

    void Restore() const
    {
        std::visit(
            [&](const auto& copy) {
                static_cast<std::decay_t<decltype(copy)>&>(*block_.record) = copy;
            },
            copy_);
    }

private:
    BlockRef block_;
    std::variant<tagRZMFileEntry, tagRZMImage, tagRZMDrawing, tagRZMInfoBlock, tagRZMCompany> copy_;
};

} // namespace rzm
