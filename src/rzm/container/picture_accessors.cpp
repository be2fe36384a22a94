// CRZM: the page's preview, thumbnail and title block. Pictures are stored as given: never
// compressed, never enciphered.
#include "rzm/container/accessors.h"
#include "rzm/container/page_blocks.h"
#include "rzm/container/rzm_document.h"

using rzm::Access;
using Fe = tagRZMFileEntry;
using Im = tagRZMImage;

namespace {

int SetPicture(rzm::Accessors& access, std::uint16_t kind, std::uint32_t page, std::uint32_t width,
               std::uint32_t height, const char* path, const std::uint8_t* buffer,
               std::uint32_t size)
{
    rzm::DocumentCore& core = access.Core();
    if (!core.Writable() || !access.PageFor(page))
        return 0;
    const auto block = kind == rzm::PageKind::Preview     ? access.Preview(page)
                       : kind == rzm::PageKind::Thumbnail ? access.Thumbnail(page)
                                                          : access.TitleBlock(page);
    auto& picture = static_cast<tagRZMImage&>(*block->record);
    const rzm::RecordBackup before(*block);
    if (!picture.Exists())
        access.Fresh(picture, true);
    else if (!core.Load(*block))
        return 0;
    picture.Width = width;
    picture.Height = height;
    rzm::DataArgs args{path, buffer, size};
    args.plain = true;
    if (!access.Store(*block, args)) {
        before.Restore();
        return 0;
    }
    access.Changed(*block);
    return 1;
}

} // namespace

CRZM::u32 CRZM::GetPreviewSize(u32 page)
{
    return access_->Get(access_->Preview(page), &Fe::DataSize);
}
CRZM::u32 CRZM::GetPreviewFileType(u32 page)
{
    return access_->Get(access_->Preview(page), &Fe::FileType);
}
CRZM::u32 CRZM::GetPreviewWidth(u32 page)
{
    return access_->Get(access_->Preview(page), &Im::Width);
}
CRZM::u32 CRZM::GetPreviewHeight(u32 page)
{
    return access_->Get(access_->Preview(page), &Im::Height);
}
CRZM::u8* CRZM::GetPreview(u32 page, u8* buffer, u32* size)
{
    return access_->Data(access_->Preview(page), buffer, size, true);
}
int CRZM::SavePreviewToFile(u32 page, const char* path)
{
    return access_->SaveData(access_->Preview(page), path, true);
}
int CRZM::SetPreview(u32 page, u32 width, u32 height, const char* path, const u8* buffer, u32 size)
{
    return SetPicture(*access_, rzm::PageKind::Preview, page, width, height, path, buffer, size);
}
int CRZM::GetPreviewCreationFileTime(u32 page, FileTime& time)
{
    return access_->GetTime(access_->Preview(page), &Fe::Created, time);
}
int CRZM::SetPreviewCreationFileTime(u32 page, const FileTime& time)
{
    return access_->SetTime(access_->Preview(page), &Fe::Created, time);
}
int CRZM::GetPreviewModifiedFileTime(u32 page, FileTime& time)
{
    return access_->GetTime(access_->Preview(page), &Fe::Modified, time);
}
int CRZM::SetPreviewModifiedFileTime(u32 page, const FileTime& time)
{
    return access_->SetTime(access_->Preview(page), &Fe::Modified, time, &Fe::ModifiedSet);
}
int CRZM::GetPreviewGUID(u32 page, Guid& guid)
{
    return access_->GetGuid(access_->Preview(page), guid);
}
int CRZM::SetPreviewGUID(u32 page, const Guid& guid)
{
    return access_->SetGuid(access_->Preview(page), guid, Access::Open);
}
CRZM::u32 CRZM::GetThumbnailSize(u32 page)
{
    return access_->Get(access_->Thumbnail(page), &Fe::DataSize);
}
CRZM::u32 CRZM::GetThumbnailFileType(u32 page)
{
    return access_->Get(access_->Thumbnail(page), &Fe::FileType);
}
CRZM::u32 CRZM::GetThumbnailWidth(u32 page)
{
    return access_->Get(access_->Thumbnail(page), &Im::Width);
}
CRZM::u32 CRZM::GetThumbnailHeight(u32 page)
{
    return access_->Get(access_->Thumbnail(page), &Im::Height);
}
CRZM::u8* CRZM::GetThumbnail(u32 page, u8* buffer, u32* size)
{
    return access_->Data(access_->Thumbnail(page), buffer, size, true);
}
int CRZM::SaveThumbnailToFile(u32 page, const char* path)
{
    return access_->SaveData(access_->Thumbnail(page), path, true);
}
int CRZM::SetThumbnail(u32 page, u32 width, u32 height, const char* path, const u8* buffer,
                       u32 size)
{
    return SetPicture(*access_, rzm::PageKind::Thumbnail, page, width, height, path, buffer, size);
}
int CRZM::GetThumbnailCreationFileTime(u32 page, FileTime& time)
{
    return access_->GetTime(access_->Thumbnail(page), &Fe::Created, time);
}
int CRZM::SetThumbnailCreationFileTime(u32 page, const FileTime& time)
{
    return access_->SetTime(access_->Thumbnail(page), &Fe::Created, time);
}
int CRZM::GetThumbnailModifiedFileTime(u32 page, FileTime& time)
{
    return access_->GetTime(access_->Thumbnail(page), &Fe::Modified, time);
}
int CRZM::SetThumbnailModifiedFileTime(u32 page, const FileTime& time)
{
    return access_->SetTime(access_->Thumbnail(page), &Fe::Modified, time, &Fe::ModifiedSet);
}
int CRZM::GetThumbnailGUID(u32 page, Guid& guid)
{
    return access_->GetGuid(access_->Thumbnail(page), guid);
}
int CRZM::SetThumbnailGUID(u32 page, const Guid& guid)
{
    return access_->SetGuid(access_->Thumbnail(page), guid, Access::Open);
}
CRZM::u32 CRZM::GetTitleBlockSize(u32 page)
{
    return access_->Get(access_->TitleBlock(page), &Fe::DataSize);
}
CRZM::u32 CRZM::GetTitleBlockFileType(u32 page)
{
    return access_->Get(access_->TitleBlock(page), &Fe::FileType);
}
CRZM::u32 CRZM::GetTitleBlockWidth(u32 page)
{
    return access_->Get(access_->TitleBlock(page), &Im::Width);
}
CRZM::u32 CRZM::GetTitleBlockHeight(u32 page)
{
    return access_->Get(access_->TitleBlock(page), &Im::Height);
}
CRZM::u8* CRZM::GetTitleBlock(u32 page, u8* buffer, u32* size)
{
    return access_->Data(access_->TitleBlock(page), buffer, size, true);
}
int CRZM::SaveTitleBlockToFile(u32 page, const char* path)
{
    return access_->SaveData(access_->TitleBlock(page), path, true);
}
int CRZM::SetTitleBlock(u32 page, u32 width, u32 height, const char* path, const u8* buffer,
                        u32 size)
{
    return SetPicture(*access_, rzm::PageKind::TitleBlock, page, width, height, path, buffer, size);
}
int CRZM::GetTitleBlockCreationFileTime(u32 page, FileTime& time)
{
    return access_->GetTime(access_->TitleBlock(page), &Fe::Created, time);
}
int CRZM::SetTitleBlockCreationFileTime(u32 page, const FileTime& time)
{
    return access_->SetTime(access_->TitleBlock(page), &Fe::Created, time);
}
int CRZM::GetTitleBlockModifiedFileTime(u32 page, FileTime& time)
{
    return access_->GetTime(access_->TitleBlock(page), &Fe::Modified, time);
}
int CRZM::SetTitleBlockModifiedFileTime(u32 page, const FileTime& time)
{
    return access_->SetTime(access_->TitleBlock(page), &Fe::Modified, time, &Fe::ModifiedSet);
}
int CRZM::GetTitleBlockGUID(u32 page, Guid& guid)
{
    return access_->GetGuid(access_->TitleBlock(page), guid);
}
int CRZM::SetTitleBlockGUID(u32 page, const Guid& guid)
{
    return access_->SetGuid(access_->TitleBlock(page), guid, Access::Open);
}

int CRZM::DeleteTitleBlock(u32 page)
{
    const auto block = access_->TitleBlock(page);
    if (!core_->Writable() || !block || !block->record->Exists() || !core_->Load(*block))
        return 0;
    if (!core_->DeleteBlock(*block))
        return 0;
    core_->pages[page].TitleBlock = tagRZMImage{};
    return 1;
}
