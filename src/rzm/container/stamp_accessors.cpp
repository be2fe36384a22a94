// CRZM: stamps placed on a page, and the document's stamp images they name. A placement is a
// header-only block; its image is kept once per name for the whole document.
#include "rzm/cipher/key_token.h"
#include "rzm/cipher/stamp_password.h"
#include "rzm/container/accessors.h"
#include "rzm/container/page_blocks.h"
#include "rzm/container/rzm_document.h"

using rzm::Access;
using rzm::DataArgs;
using Dr = tagRZMDrawing;
using Fe = tagRZMFileEntry;

namespace {

// The document's stamp image that a placement names (byte for byte), or none.
rzm::Block ImageOf(rzm::Accessors& access, const rzm::Block& placement)
{
    if (!access.Ready(placement))
        return std::nullopt;
    auto& images = access.Core().stampImages;
    const std::uint32_t index =
        access.FindByName(images, rzm::BlockRef::NoPage, rzm::DocKind::StampImage,
                          rzm::HeaderFormat::FileEntry, placement->record->Name, true);
    return index == rzm::NotFound ? std::nullopt : access.StampImage(index);
}

// Whether a placement of that name other than `skip` exists: on `page` only, or on any page.
// None when a header cannot be read.
std::optional<bool> NameInUse(rzm::Accessors& access, const std::string& name, std::uint32_t page,
                              std::uint32_t skip, bool anyPage)
{
    rzm::DocumentCore& core = access.Core();
    for (std::uint32_t row = 0; row < core.pages.size(); ++row) {
        if (!anyPage && row != page)
            continue;
        for (std::uint32_t n = 0; n < core.pages[row].Stamps.size(); ++n) {
            if (row == page && n == skip)
                continue;
            if (!access.Ready(access.Stamp(row, n)))
                return std::nullopt;
            if (core.pages[row].Stamps[n].Name == name)
                return true;
        }
    }
    return false;
}

std::uint32_t SourceSize(const char* path, std::uint32_t size)
{
    return path && *path ? CRZM::FileSize(path) : size;
}

} // namespace

tagRZMDrawing* CRZM::StampData(u32 page, u32 index)
{
    if (!access_->PageFor(page, core_->Writable()))
        return nullptr;
    auto& list = core_->pages[page].Stamps;
    if (index > list.size())
        return nullptr;
    if (index == list.size()) {
        if (!core_->Writable())
            return nullptr;
        auto& stamp = list.emplace_back();
        access_->Fresh(stamp, false);
        access_->Changed(*access_->Stamp(page, index));
        return &stamp;
    }
    const auto block = access_->Stamp(page, index);
    return access_->Ready(block) ? &list[index] : nullptr;
}

namespace {

// A document's password never stands readable in a stamp: the placement keeps its digest.
std::optional<std::string> KeptStampPassword(const std::string& given)
{
    try {
        return rzm::StoredStampPassword(given);
    } catch (const platform::Error&) {
        return std::nullopt;
    }
}

} // namespace

int CRZM::SetStamp(u32 page, u32 index, const char* name, const char* password, const char* path,
                   const u8* buffer, u32 size, u8 compress, u8 encrypt)
{
    if (!core_->Writable() || !name || !rzm::FitsField(name) || !access_->PageFor(page))
        return 0;
    const std::string given = password ? password : "";
    if (!rzm::FitsField(given))
        return 0;
    const auto kept = KeptStampPassword(given);
    if (!kept)
        return 0;
    auto& list = core_->pages[page].Stamps;
    if (index > list.size())
        return 0;
    const bool added = index == list.size();
    if (added)
        access_->FreshDrawing(list.emplace_back());
    const auto placement = access_->Stamp(page, index);
    tagRZMDrawing& stamp = list[index];
    const rzm::RecordBackup before(*placement);
    const bool hadBlock = stamp.Exists();
    const auto undo = [&] {
        if (added) {
            if (stamp.Exists())
                core_->DeleteBlock(*placement);
            list.pop_back();
        } else {
            // The old fields go back into the block as it now lies in the file.
            const tagRZMFileEntry layout = stamp;
            before.Restore();
            stamp.Offset = layout.Offset;
            stamp.BlockSize = layout.BlockSize;
            stamp.HeaderSize = layout.HeaderSize;
            if (hadBlock)
                core_->SaveHeader(*placement);
        }
        return 0;
    };
    if (!added && hadBlock && !core_->Load(*placement))
        return 0;
    if (!rzm::StampPasswordAdmits(stamp.StampPassword, given))
        return added ? undo() : 0;

    stamp.Name = name;
    stamp.StampPassword = *kept;
    stamp.Compressed = compress ? 1 : 0;
    stamp.Encryption = core_->DataCipher(encrypt);
    stamp.FileType = DetectFileType(path, buffer, size);
    stamp.DataSize = SourceSize(path, size);
    if (!core_->WriteBlock(*placement, nullptr, compress != 0))
        return undo();

    // The image of that name, made or overwritten; without it the placement goes again.
    auto& images = core_->stampImages;
    std::uint32_t image =
        access_->FindByName(images, rzm::BlockRef::NoPage, rzm::DocKind::StampImage,
                            rzm::HeaderFormat::FileEntry, stamp.Name, true);
    bool imageAdded = false;
    if (image == rzm::NotFound) {
        for (std::uint32_t n = 0; n < images.size(); ++n)
            if (!access_->Ready(access_->StampImage(n)))
                return undo();
        image = static_cast<u32>(images.size());
        auto& entry = images.emplace_back();
        entry.Name = stamp.Name;
        access_->Fresh(entry, true);
        imageAdded = true;
    }
    const auto imageBlock = access_->StampImage(image);
    const rzm::RecordBackup imageBefore(*imageBlock);
    images[image].FileType = stamp.FileType;
    DataArgs args{path, buffer, size, compress, encrypt};
    args.detect = false;
    if (!access_->Store(*imageBlock, args)) {
        if (imageAdded)
            images.pop_back();
        else
            imageBefore.Restore();
        return undo();
    }
    access_->Changed(*imageBlock);
    stamp.StampedDrawingTime = core_->pages[page].Drawing.Modified;
    stamp.Modified = core_->Now();
    stamp.ModifiedSet = true;
    access_->Changed(*placement);
    return 1;
}

int CRZM::SetStampPassword(u32 page, u32 index, const char* oldPassword, const char* newPassword)
{
    const auto block = access_->Stamp(page, index);
    if (!core_->Writable() || !access_->Ready(block) || !newPassword ||
        !rzm::FitsField(newPassword))
        return 0;
    auto& stamp = static_cast<tagRZMDrawing&>(*block->record);
    if (!rzm::StampPasswordAdmits(stamp.StampPassword, oldPassword ? oldPassword : ""))
        return 0;
    const auto kept = KeptStampPassword(newPassword);
    if (!kept)
        return 0;
    stamp.StampPassword = *kept;
    access_->Changed(*block);
    return 1;
}

// The image and previews of a name stay while any other placement still uses them.
int CRZM::DeleteStamp(u32 page, u32 index)
{
    const auto block = access_->Stamp(page, index);
    if (!core_->Writable() || !block || !access_->Ready(block))
        return 0;
    auto& stamps = core_->pages[page].Stamps;
    if (stamps[index].Exists() && !core_->DeleteBlock(*block))
        return 0;
    const std::string name = stamps[index].Name;
    const auto onPage = NameInUse(*access_, name, page, index, false);
    const auto anywhere = onPage ? NameInUse(*access_, name, page, index, true) : std::nullopt;
    stamps.erase(stamps.begin() + index);
    if (!onPage || !anywhere)
        return 0;
    int result = 1;
    if (!*onPage) {
        auto& previews = core_->pages[page].StampPreviews;
        for (std::uint32_t n = 0; n < previews.size();) {
            const auto preview = access_->StampPreview(page, n);
            if (!access_->Ready(preview))
                return 0;
            if (previews[n].Name != name) {
                ++n;
            } else if (core_->DeleteBlock(*preview)) {
                previews.erase(previews.begin() + n);
            } else {
                result = 0;
                ++n;
            }
        }
    }
    if (result && !*anywhere) {
        auto& images = core_->stampImages;
        const std::uint32_t image =
            access_->FindByName(images, rzm::BlockRef::NoPage, rzm::DocKind::StampImage,
                                rzm::HeaderFormat::FileEntry, name, true);
        if (image != rzm::NotFound) {
            if (!core_->DeleteBlock(*access_->StampImage(image)))
                return 0;
            images.erase(images.begin() + image);
        }
    }
    return result;
}

CRZM::u32 CRZM::GetNumStamps(u32 page)
{
    return page < GetNumPages() ? static_cast<u32>(core_->pages[page].Stamps.size()) : 0;
}

CRZM::u32 CRZM::GetStampNumber(u32 page, const char* name)
{
    if (page >= GetNumPages() || !name)
        return rzm::NotFound;
    return access_->FindByName(core_->pages[page].Stamps, page, rzm::PageKind::Stamp,
                               rzm::HeaderFormat::Drawing, name, false);
}

CRZM::u32 CRZM::GetStampSize(u32 page, u32 index)
{
    return access_->Get(ImageOf(*access_, access_->Stamp(page, index)), &Fe::DataSize);
}
CRZM::u32 CRZM::GetStampFileType(u32 page, u32 index)
{
    return access_->Get(access_->Stamp(page, index), &Fe::FileType);
}
CRZM::u8* CRZM::GetStamp(u32 page, u32 index, u8* buffer, u32* size)
{
    return access_->Data(ImageOf(*access_, access_->Stamp(page, index)), buffer, size);
}
int CRZM::SaveStampToFile(u32 page, u32 index, const char* path)
{
    return access_->SaveData(ImageOf(*access_, access_->Stamp(page, index)), path);
}
CRZM::u32 CRZM::GetStampWidth(u32 page, u32 index)
{
    return access_->Get(access_->Stamp(page, index), &Dr::DrawingWidth);
}
CRZM::u32 CRZM::GetStampHeight(u32 page, u32 index)
{
    return access_->Get(access_->Stamp(page, index), &Dr::DrawingHeight);
}
CRZM::u32 CRZM::GetStampHorzDPI(u32 page, u32 index)
{
    return access_->Get(access_->Stamp(page, index), &Dr::DrawingHorzDPI);
}
CRZM::u32 CRZM::GetStampVertDPI(u32 page, u32 index)
{
    return access_->Get(access_->Stamp(page, index), &Dr::DrawingVertDPI);
}
CRZM::u32 CRZM::GetStampXOffset(u32 page, u32 index)
{
    return static_cast<u32>(access_->Get(access_->Stamp(page, index), &Dr::XOffset));
}
int CRZM::SetStampXOffset(u32 page, u32 index, i32 value)
{
    return access_->Set(access_->Stamp(page, index), &Dr::XOffset, value);
}
CRZM::u32 CRZM::GetStampYOffset(u32 page, u32 index)
{
    return static_cast<u32>(access_->Get(access_->Stamp(page, index), &Dr::YOffset));
}
int CRZM::SetStampYOffset(u32 page, u32 index, i32 value)
{
    return access_->Set(access_->Stamp(page, index), &Dr::YOffset, value);
}
CRZM::u32 CRZM::GetStampAlignment(u32 page, u32 index)
{
    return access_->Get(access_->Stamp(page, index), &Dr::Alignment);
}
int CRZM::SetStampAlignment(u32 page, u32 index, i32 value)
{
    return access_->Set(access_->Stamp(page, index), &Dr::Alignment, value & 0xFF);
}
const char* CRZM::GetStampName(u32 page, u32 index)
{
    return access_->Text(access_->Stamp(page, index), &Fe::Name);
}
int CRZM::SetStampName(u32 page, u32 index, const char* text)
{
    return access_->SetText(access_->Stamp(page, index), &Fe::Name, text);
}
const char* CRZM::GetStampAuthor(u32 page, u32 index)
{
    return access_->Text(access_->Stamp(page, index), &Dr::Author);
}
int CRZM::SetStampAuthor(u32 page, u32 index, const char* text)
{
    return access_->SetText(access_->Stamp(page, index), &Dr::Author, text);
}
const char* CRZM::GetStampDescription(u32 page, u32 index)
{
    return access_->Text(access_->Stamp(page, index), &Dr::Description);
}
int CRZM::SetStampDescription(u32 page, u32 index, const char* text)
{
    return access_->SetText(access_->Stamp(page, index), &Dr::Description, text);
}
int CRZM::GetStampActive(u32 page, u32 index)
{
    return access_->Get(access_->Stamp(page, index), &Dr::Active);
}
int CRZM::SetStampActive(u32 page, u32 index, u8 value)
{
    return access_->Set(access_->Stamp(page, index), &Dr::Active, value);
}
const char* CRZM::GetStampPassword(u32 page, u32 index)
{
    return access_->Text(access_->Stamp(page, index), &Dr::StampPassword);
}
int CRZM::GetStampGUID(u32 page, u32 index, Guid& guid)
{
    return access_->GetGuid(access_->Stamp(page, index), guid);
}
int CRZM::SetStampGUID(u32 page, u32 index, const Guid& guid)
{
    return access_->SetGuid(access_->Stamp(page, index), guid);
}
const char* CRZM::GetStampCreationDate(u32 page, u32 index)
{
    return access_->Date(access_->Stamp(page, index), &Fe::Created, &Fe::CreationDateText);
}
const char* CRZM::GetStampCreationTime(u32 page, u32 index)
{
    return access_->Time(access_->Stamp(page, index), &Fe::Created, &Fe::CreationTimeText);
}
double CRZM::GetStampCreationDateTime(u32 page, u32 index)
{
    return access_->DateTime(access_->Stamp(page, index), &Fe::Created);
}
int CRZM::GetStampCreationFileTime(u32 page, u32 index, FileTime& time)
{
    return access_->GetTime(access_->Stamp(page, index), &Fe::Created, time);
}
int CRZM::SetStampCreationFileTime(u32 page, u32 index, const FileTime& time)
{
    return access_->SetTime(access_->Stamp(page, index), &Fe::Created, time);
}
const char* CRZM::GetStampModifiedDate(u32 page, u32 index)
{
    return access_->Date(access_->Stamp(page, index), &Fe::Modified, &Fe::ModifiedDateText);
}
const char* CRZM::GetStampModifiedTime(u32 page, u32 index)
{
    return access_->Time(access_->Stamp(page, index), &Fe::Modified, &Fe::ModifiedTimeText);
}
double CRZM::GetStampModifiedDateTime(u32 page, u32 index)
{
    return access_->DateTime(access_->Stamp(page, index), &Fe::Modified);
}
int CRZM::GetStampModifiedFileTime(u32 page, u32 index, FileTime& time)
{
    return access_->GetTime(access_->Stamp(page, index), &Fe::Modified, time);
}
int CRZM::SetStampModifiedFileTime(u32 page, u32 index, const FileTime& time)
{
    return access_->SetTime(access_->Stamp(page, index), &Fe::Modified, time, &Fe::ModifiedSet);
}
const char* CRZM::GetStampHeaderModifiedDate(u32 page, u32 index)
{
    return access_->Date(access_->Stamp(page, index), &Dr::HeaderModified,
                         &Dr::HeaderModifiedDateText);
}
const char* CRZM::GetStampHeaderModifiedTime(u32 page, u32 index)
{
    return access_->Time(access_->Stamp(page, index), &Dr::HeaderModified,
                         &Dr::HeaderModifiedTimeText);
}
double CRZM::GetStampHeaderModifiedDateTime(u32 page, u32 index)
{
    return access_->DateTime(access_->Stamp(page, index), &Dr::HeaderModified);
}
int CRZM::GetStampHeaderModifiedFileTime(u32 page, u32 index, FileTime& time)
{
    return access_->GetTime(access_->Stamp(page, index), &Dr::HeaderModified, time);
}
int CRZM::SetStampHeaderModifiedFileTime(u32 page, u32 index, const FileTime& time)
{
    return access_->SetTime(access_->Stamp(page, index), &Dr::HeaderModified, time,
                            &Dr::HeaderModifiedSet);
}
CRZM::u32 CRZM::GetStampHeaderSize(u32 page, u32 index)
{
    return access_->Get(access_->Stamp(page, index), &Fe::HeaderSize);
}
CRZM::u8* CRZM::GetStampHeader(u32 page, u32 index, u8* buffer, u32* size)
{
    return access_->Header(access_->Stamp(page, index), buffer, size);
}
int CRZM::SaveStampHeaderToFile(u32 page, u32 index, const char* path)
{
    return access_->SaveHeader(access_->Stamp(page, index), path);
}
int CRZM::SetStampHeader(u32 page, u32 index, const char* path, const u8* buffer, u32 size)
{
    return access_->SetListedHeader(rzm::PageKind::Stamp, page, index, path, buffer, size);
}

CRZM::u32 CRZM::GetStampPenSetNum(u32 page, u32 index)
{
    const auto block = access_->Stamp(page, index);
    if (!access_->Ready(block))
        return rzm::NotFound;
    const std::string& name = static_cast<tagRZMDrawing&>(*block->record).PenSetName;
    return name.empty() ? rzm::NotFound : access_->FindPenSet(name);
}

CRZM::u32 CRZM::GetStampPenSetSize(u32 page, u32 index)
{
    return GetPenSetSize(GetStampPenSetNum(page, index));
}
const char* CRZM::GetStampPenSetName(u32 page, u32 index)
{
    return GetPenSetName(GetStampPenSetNum(page, index));
}
CRZM::u8* CRZM::GetStampPenSet(u32 page, u32 index, u8* buffer, u32* size)
{
    return GetPenSet(GetStampPenSetNum(page, index), buffer, size);
}
int CRZM::SaveStampPenSetToFile(u32 page, u32 index, const char* path)
{
    return SavePenSetToFile(GetStampPenSetNum(page, index), path);
}

// The document's stamp images.

CRZM::u32 CRZM::GetStampSize(u32 index)
{
    return access_->Get(access_->StampImage(index), &Fe::DataSize);
}
CRZM::u32 CRZM::GetStampFileType(u32 index)
{
    return access_->Get(access_->StampImage(index), &Fe::FileType);
}

const char* CRZM::GetStampName(u32 index)
{
    return access_->Name(access_->StampImage(index));
}

CRZM::u8* CRZM::GetStamp(u32 index, u8* buffer, u32* size)
{
    return access_->Data(access_->StampImage(index), buffer, size);
}
int CRZM::SaveStampToFile(u32 index, const char* path)
{
    return access_->SaveData(access_->StampImage(index), path);
}

int CRZM::SetStamp(u32 index, const char* name, const char* path, const u8* buffer, u32 size,
                   u8 compress, u8 encrypt)
{
    auto& images = core_->stampImages;
    if (!core_->Writable() || index > images.size() ||
        (index == images.size() && (!name || !rzm::FitsField(name))))
        return 0;
    return access_->StoreListed(images, rzm::BlockRef::NoPage, rzm::DocKind::StampImage,
                                rzm::HeaderFormat::FileEntry, index, true,
                                DataArgs{path, buffer, size, compress, encrypt},
                                [&](tagRZMFileEntry& entry, bool added) {
                                    if (added)
                                        entry.Name = name;
                                });
}

int CRZM::GetStampCreationFileTime(u32 index, FileTime& time)
{
    return access_->GetTime(access_->StampImage(index), &Fe::Created, time);
}
int CRZM::SetStampCreationFileTime(u32 index, const FileTime& time)
{
    return access_->SetTime(access_->StampImage(index), &Fe::Created, time);
}
int CRZM::GetStampModifiedFileTime(u32 index, FileTime& time)
{
    return access_->GetTime(access_->StampImage(index), &Fe::Modified, time);
}
int CRZM::SetStampModifiedFileTime(u32 index, const FileTime& time)
{
    return access_->SetTime(access_->StampImage(index), &Fe::Modified, time, &Fe::ModifiedSet);
}
int CRZM::GetStampGUID(u32 index, Guid& guid)
{
    return access_->GetGuid(access_->StampImage(index), guid);
}
int CRZM::SetStampGUID(u32 index, const Guid& guid)
{
    return access_->SetGuid(access_->StampImage(index), guid);
}
