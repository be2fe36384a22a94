// CRZM: the page's information block, whose content is its tag list alone. Its setters may append
// the next page; a changed record is written by the size and data getters, or at close.
#include "platform/files.h"
#include "rzm/container/accessors.h"
#include "rzm/container/rzm_document.h"

using rzm::Access;
using Fe = tagRZMFileEntry;
using In = tagRZMInfoBlock;

namespace {

rzm::Block InfoFor(rzm::Accessors& access, std::uint32_t page, bool append)
{
    if (append && access.Core().Writable() && !access.PageFor(page))
        return std::nullopt;
    return access.Info(page);
}

// Writes a changed record first, so that what is handed out is what the file holds.
rzm::Block Written(rzm::Accessors& access, std::uint32_t page)
{
    const auto block = access.Info(page);
    if (!block)
        return std::nullopt;
    if (block->record->Changed && access.Core().Writable() && !access.Core().WriteInfoBlock(page))
        return std::nullopt;
    return block->record->Exists() ? block : std::nullopt;
}

} // namespace

CRZM::u32 CRZM::GetInfoBlockSize(u32 page)
{
    return access_->Get(Written(*access_, page), &Fe::HeaderSize);
}
CRZM::u8* CRZM::GetInfoBlock(u32 page, u8* buffer, u32* size)
{
    return access_->Header(Written(*access_, page), buffer, size);
}
int CRZM::SaveInfoBlockToFile(u32 page, const char* path)
{
    return access_->SaveHeader(Written(*access_, page), path);
}

int CRZM::SetInfoBlock(u32 page, const char* path, const u8* buffer, u32 size)
{
    if (!core_->Writable() || !access_->PageFor(page))
        return 0;
    platform::Bytes bytes;
    try {
        bytes = path && *path ? platform::ReadFile(path)
                              : platform::Bytes(buffer, buffer + (buffer ? size : 0));
    } catch (const std::exception&) {
        return 0;
    }
    const auto block = access_->Info(page);
    auto& info = core_->pages[page].Info;
    if (!info.Exists())
        info.Encryption = core_->SecuresData() ? rzm::Rc4Cipher : rzm::NoCipher;
    else if (!core_->Load(*block))
        return 0;
    return bytes.empty() ? 0 : core_->ReplaceHeader(*block, bytes) ? 1 : 0;
}

const char* CRZM::GetInfoAuthor(u32 page)
{
    return access_->Text(access_->Info(page), &Fe::Name);
}
int CRZM::SetInfoAuthor(u32 page, const char* text)
{
    return access_->SetText(InfoFor(*access_, page, true), &Fe::Name, text);
}
int CRZM::GetInfoRedLineFlag(u32 page)
{
    return access_->Get(access_->Info(page), &In::RedLineFlag);
}
int CRZM::SetInfoRedLineFlag(u32 page, int value)
{
    return access_->Set(InfoFor(*access_, page, true), &In::RedLineFlag, value);
}
int CRZM::GetInfoDigitallyCreated(u32 page)
{
    return access_->Get(access_->Info(page), &In::DigitallyCreated);
}
int CRZM::SetInfoDigitallyCreated(u32 page, int value)
{
    return access_->Set(InfoFor(*access_, page, true), &In::DigitallyCreated, value);
}
int CRZM::GetInfoStampFlag(u32 page)
{
    return access_->Get(access_->Info(page), &In::StampFlag);
}
int CRZM::SetInfoStampFlag(u32 page, int value)
{
    return access_->Set(InfoFor(*access_, page, true), &In::StampFlag, value);
}
int CRZM::GetInfoPloviScan(u32 page)
{
    return access_->Get(access_->Info(page), &In::ShopScan);
}
int CRZM::SetInfoPloviScan(u32 page, int value)
{
    return access_->Set(InfoFor(*access_, page, true), &In::ShopScan, value);
}
const char* CRZM::GetInfoParentModifiedDate(u32 page)
{
    return access_->Date(access_->Info(page), &In::ParentModified, &In::ParentModifiedDateText);
}
const char* CRZM::GetInfoParentModifiedTime(u32 page)
{
    return access_->Time(access_->Info(page), &In::ParentModified, &In::ParentModifiedTimeText);
}
double CRZM::GetInfoParentModifiedDateTime(u32 page)
{
    return access_->DateTime(access_->Info(page), &In::ParentModified);
}

int CRZM::SetInfoParentModifiedDateTime(u32 page, double date)
{
    const auto moment = platform::FromOleDate(date);
    const auto point = moment ? platform::FromUtc(*moment) : std::nullopt;
    if (!point || !core_->Writable())
        return 0;
    return access_->Set(InfoFor(*access_, page, true), &In::ParentModified,
                        platform::ToFileTime(*point));
}

int CRZM::GetInfoParentModifiedFileTime(u32 page, FileTime& time)
{
    return access_->GetTime(access_->Info(page), &In::ParentModified, time);
}
int CRZM::SetInfoParentModifiedFileTime(u32 page, const FileTime& time)
{
    return access_->SetTime(access_->Info(page), &In::ParentModified, time);
}
const char* CRZM::GetInfoCreationDate(u32 page)
{
    return access_->Date(access_->Info(page), &Fe::Created, &Fe::CreationDateText);
}
const char* CRZM::GetInfoCreationTime(u32 page)
{
    return access_->Time(access_->Info(page), &Fe::Created, &Fe::CreationTimeText);
}
double CRZM::GetInfoCreationDateTime(u32 page)
{
    return access_->DateTime(access_->Info(page), &Fe::Created);
}
int CRZM::GetInfoCreationFileTime(u32 page, FileTime& time)
{
    return access_->GetTime(access_->Info(page), &Fe::Created, time);
}
int CRZM::SetInfoCreationFileTime(u32 page, const FileTime& time)
{
    return access_->SetTime(access_->Info(page), &Fe::Created, time);
}
const char* CRZM::GetInfoModifiedDate(u32 page)
{
    return access_->Date(access_->Info(page), &Fe::Modified, &Fe::ModifiedDateText);
}
const char* CRZM::GetInfoModifiedTime(u32 page)
{
    return access_->Time(access_->Info(page), &Fe::Modified, &Fe::ModifiedTimeText);
}
double CRZM::GetInfoModifiedDateTime(u32 page)
{
    return access_->DateTime(access_->Info(page), &Fe::Modified);
}
int CRZM::GetInfoModifiedFileTime(u32 page, FileTime& time)
{
    return access_->GetTime(access_->Info(page), &Fe::Modified, time);
}
int CRZM::SetInfoModifiedFileTime(u32 page, const FileTime& time)
{
    return access_->SetTime(access_->Info(page), &Fe::Modified, time, &Fe::ModifiedSet);
}
int CRZM::GetInfoGUID(u32 page, Guid& guid)
{
    return access_->GetGuid(access_->Info(page), guid, true);
}
int CRZM::SetInfoGUID(u32 page, const Guid& guid)
{
    return access_->SetGuid(access_->Info(page), guid);
}
