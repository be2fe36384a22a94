// CRZM: the small pictures of placed stamps, found through the placement of the same name or by
// their own index.
#include "rzm/container/accessors.h"
#include "rzm/container/page_blocks.h"
#include "rzm/container/rzm_document.h"

using rzm::Access;
using rzm::DataArgs;
using Fe = tagRZMFileEntry;
using Im = tagRZMImage;

namespace {

// The page's preview named like the placement (byte for byte).
rzm::Block PreviewOf(rzm::Accessors& access, std::uint32_t page, std::uint32_t stamp)
{
    const auto placement = access.Stamp(page, stamp);
    if (!access.Ready(placement))
        return std::nullopt;
    const std::uint32_t index = access.FindByName(
        access.Core().pages[page].StampPreviews, page, rzm::PageKind::StampPreview,
        rzm::HeaderFormat::Image, placement->record->Name, true);
    return index == rzm::NotFound ? std::nullopt : access.StampPreview(page, index);
}

int StorePreview(rzm::Accessors& access, std::uint32_t page, std::uint32_t index,
                 const std::string& name, std::uint32_t width, std::uint32_t height,
                 const char* path, const std::uint8_t* buffer, std::uint32_t size)
{
    DataArgs args{path, buffer, size};
    args.plain = true;
    return access.StoreListed(access.Core().pages[page].StampPreviews, page,
                              rzm::PageKind::StampPreview, rzm::HeaderFormat::Image, index, true,
                              args, [&](tagRZMImage& preview, bool) {
                                  preview.Name = name;
                                  preview.Width = width;
                                  preview.Height = height;
                              });
}

// Converts between a placement's offset in its own units and pixels of the page's preview. A
// record is turned by a quarter when its rotation is 90 or 270 degrees.
struct PreviewScale {
    std::int64_t drawingResolution = 0;
    std::int64_t drawingExtent = 0;
    std::int64_t stampResolution = 0;
    std::int64_t previewExtent = 0;
    std::int32_t* offset = nullptr;
};

bool Turned(const tagRZMDrawing& record)
{
    return record.Rotation == 90.0 || record.Rotation == 270.0;
}

std::optional<PreviewScale> ScaleOf(rzm::Accessors& access, std::uint32_t page, std::uint32_t stamp,
                                    bool x)
{
    const auto drawingBlock = access.Drawing(page);
    const auto stampBlock = access.Stamp(page, stamp);
    const auto previewBlock = access.Preview(page);
    if (!drawingBlock || !drawingBlock->record->Exists() || !previewBlock->record->Exists() ||
        !access.Ready(drawingBlock) || !access.Ready(stampBlock) || !access.Ready(previewBlock))
        return std::nullopt;
    auto& drawing = static_cast<tagRZMDrawing&>(*drawingBlock->record);
    auto& placement = static_cast<tagRZMDrawing&>(*stampBlock->record);
    auto& preview = static_cast<tagRZMImage&>(*previewBlock->record);
    const bool drawingAcross = x != Turned(drawing);
    const bool stampAcross = x != Turned(placement);
    PreviewScale scale;
    scale.drawingResolution = drawingAcross ? drawing.DrawingHorzDPI : drawing.DrawingVertDPI;
    scale.drawingExtent = drawingAcross ? drawing.DrawingWidth : drawing.DrawingHeight;
    scale.stampResolution = stampAcross ? placement.DrawingHorzDPI : placement.DrawingVertDPI;
    scale.previewExtent = x ? preview.Width : preview.Height;
    scale.offset = x ? &placement.XOffset : &placement.YOffset;
    return scale;
}

std::int32_t PreviewOffset(rzm::Accessors& access, std::uint32_t page, std::uint32_t stamp, bool x)
{
    const auto s = ScaleOf(access, page, stamp, x);
    if (!s || s->stampResolution == 0 || s->drawingExtent == 0)
        return 0;
    return static_cast<std::int32_t>(s->drawingResolution * *s->offset / s->stampResolution *
                                     s->previewExtent / s->drawingExtent);
}

int SetPreviewOffset(rzm::Accessors& access, std::uint32_t page, std::uint32_t stamp, bool x,
                     std::int32_t value)
{
    if (!access.Core().Writable())
        return 0;
    const auto s = ScaleOf(access, page, stamp, x);
    if (!s)
        return 0;
    *s->offset =
        s->previewExtent == 0 || s->drawingResolution == 0
            ? 0
            : static_cast<std::int32_t>(std::int64_t{value} * s->drawingExtent / s->previewExtent *
                                        s->stampResolution / s->drawingResolution);
    access.Changed(*access.Stamp(page, stamp));
    return 1;
}

} // namespace

CRZM::u32 CRZM::GetNumStampPreviews(u32 page)
{
    return page < GetNumPages() ? static_cast<u32>(core_->pages[page].StampPreviews.size()) : 0;
}
CRZM::u32 CRZM::GetStampPreviewSize(u32 page, u32 stamp)
{
    return access_->Get(PreviewOf(*access_, page, stamp), &Fe::DataSize);
}
CRZM::u32 CRZM::GetStampPreviewFileType(u32 page, u32 stamp)
{
    return access_->Get(PreviewOf(*access_, page, stamp), &Fe::FileType);
}
CRZM::u32 CRZM::GetStampPreviewWidth(u32 page, u32 stamp)
{
    return access_->Get(PreviewOf(*access_, page, stamp), &Im::Width);
}
CRZM::u32 CRZM::GetStampPreviewHeight(u32 page, u32 stamp)
{
    return access_->Get(PreviewOf(*access_, page, stamp), &Im::Height);
}
CRZM::u8* CRZM::GetStampPreview(u32 page, u32 stamp, u8* buffer, u32* size)
{
    return access_->Data(PreviewOf(*access_, page, stamp), buffer, size);
}
int CRZM::SaveStampPreviewToFile(u32 page, u32 stamp, const char* path)
{
    return access_->SaveData(PreviewOf(*access_, page, stamp), path);
}

int CRZM::SetStampPreview(u32 page, u32 stamp, u32 width, u32 height, const char* path,
                          const u8* buffer, u32 size)
{
    const auto placement = access_->Stamp(page, stamp);
    if (!core_->Writable() || !access_->Ready(placement))
        return 0;
    const std::string name = placement->record->Name;
    auto& previews = core_->pages[page].StampPreviews;
    std::uint32_t index = access_->FindByName(previews, page, rzm::PageKind::StampPreview,
                                              rzm::HeaderFormat::Image, name, true);
    if (index == rzm::NotFound) {
        for (std::uint32_t n = 0; n < previews.size(); ++n)
            if (!access_->Ready(access_->StampPreview(page, n)))
                return 0;
        index = static_cast<u32>(previews.size());
    }
    return StorePreview(*access_, page, index, name, width, height, path, buffer, size);
}

int CRZM::SetStampPreview(u32 page, u32 index, const char* name, u32 width, u32 height,
                          const char* path, const u8* buffer, u32 size)
{
    if (!core_->Writable() || !name || !rzm::FitsField(name) || !access_->PageFor(page) ||
        index > core_->pages[page].StampPreviews.size())
        return 0;
    return StorePreview(*access_, page, index, name, width, height, path, buffer, size);
}

CRZM::i32 CRZM::GetStampPreviewXOffset(u32 page, u32 stamp)
{
    return PreviewOffset(*access_, page, stamp, true);
}
int CRZM::SetStampPreviewXOffset(u32 page, u32 stamp, i32 value)
{
    return SetPreviewOffset(*access_, page, stamp, true, value);
}
CRZM::i32 CRZM::GetStampPreviewYOffset(u32 page, u32 stamp)
{
    return PreviewOffset(*access_, page, stamp, false);
}
int CRZM::SetStampPreviewYOffset(u32 page, u32 stamp, i32 value)
{
    return SetPreviewOffset(*access_, page, stamp, false, value);
}

const char* CRZM::GetStampPreviewNameDirect(u32 page, u32 index)
{
    return access_->Name(access_->StampPreview(page, index));
}

CRZM::u32 CRZM::GetStampPreviewWidthDirect(u32 page, u32 index)
{
    return access_->Get(access_->StampPreview(page, index), &Im::Width);
}
CRZM::u32 CRZM::GetStampPreviewHeightDirect(u32 page, u32 index)
{
    return access_->Get(access_->StampPreview(page, index), &Im::Height);
}
CRZM::u8* CRZM::GetStampPreviewDirect(u32 page, u32 index, u8* buffer, u32* size)
{
    return access_->Data(access_->StampPreview(page, index), buffer, size);
}
int CRZM::SaveStampPreviewToFileDirect(u32 page, u32 index, const char* path)
{
    return access_->SaveData(access_->StampPreview(page, index), path);
}
int CRZM::GetStampPreviewCreationFileTime(u32 page, u32 index, FileTime& time)
{
    return access_->GetTime(access_->StampPreview(page, index), &Fe::Created, time);
}
int CRZM::SetStampPreviewCreationFileTime(u32 page, u32 index, const FileTime& time)
{
    return access_->SetTime(access_->StampPreview(page, index), &Fe::Created, time);
}
int CRZM::GetStampPreviewModifiedFileTime(u32 page, u32 index, FileTime& time)
{
    return access_->GetTime(access_->StampPreview(page, index), &Fe::Modified, time);
}
int CRZM::SetStampPreviewModifiedFileTime(u32 page, u32 index, const FileTime& time)
{
    return access_->SetTime(access_->StampPreview(page, index), &Fe::Modified, time,
                            &Fe::ModifiedSet);
}
int CRZM::GetStampPreviewGUID(u32 page, u32 index, Guid& guid)
{
    return access_->GetGuid(access_->StampPreview(page, index), guid);
}
int CRZM::SetStampPreviewGUID(u32 page, u32 index, const Guid& guid)
{
    return access_->SetGuid(access_->StampPreview(page, index), guid);
}
