// CRZM: redline layers, each a small drawing of its own over the page's drawing.
#include "rzm/container/accessors.h"
#include "rzm/container/rzm_document.h"

using rzm::Access;
using rzm::DataArgs;
using Dr = tagRZMDrawing;
using Fe = tagRZMFileEntry;

int CRZM::SetRedLine(u32 page, u32 index, const char* path, const u8* buffer, u32 size, u8 compress,
                     u8 encrypt)
{
    if (!core_->Writable() || !access_->PageFor(page))
        return 0;
    auto& list = core_->pages[page].RedLines;
    if (index > list.size())
        return 0;
    if (!access_->StoreListed(list, page, rzm::PageKind::RedLine, rzm::HeaderFormat::Drawing, index,
                              false, DataArgs{path, buffer, size, compress, encrypt},
                              [](tagRZMDrawing&, bool) {}))
        return 0;
    list[index].Modified = core_->Now();
    list[index].ModifiedSet = true;
    return 1;
}

CRZM::u32 CRZM::GetNumRedLines(u32 page)
{
    return page < GetNumPages() ? static_cast<u32>(core_->pages[page].RedLines.size()) : 0;
}
CRZM::u32 CRZM::GetRedLineSize(u32 page, u32 index)
{
    return access_->Get(access_->RedLine(page, index), &Fe::DataSize);
}
CRZM::u32 CRZM::GetRedLineFileType(u32 page, u32 index)
{
    return access_->Get(access_->RedLine(page, index), &Fe::FileType);
}
CRZM::u8* CRZM::GetRedLine(u32 page, u32 index, u8* buffer, u32* size)
{
    return access_->Data(access_->RedLine(page, index), buffer, size);
}
int CRZM::SaveRedLineToFile(u32 page, u32 index, const char* path)
{
    return access_->SaveData(access_->RedLine(page, index), path);
}
CRZM::u32 CRZM::GetRedLineHeaderSize(u32 page, u32 index)
{
    return access_->Get(access_->RedLine(page, index), &Fe::HeaderSize);
}
CRZM::u8* CRZM::GetRedLineHeader(u32 page, u32 index, u8* buffer, u32* size)
{
    return access_->Header(access_->RedLine(page, index), buffer, size);
}
int CRZM::SaveRedLineHeaderToFile(u32 page, u32 index, const char* path)
{
    return access_->SaveHeader(access_->RedLine(page, index), path);
}
int CRZM::SetRedLineHeader(u32 page, u32 index, const char* path, const u8* buffer, u32 size)
{
    return access_->SetListedHeader(rzm::PageKind::RedLine, page, index, path, buffer, size);
}
const char* CRZM::GetRedLineAuthor(u32 page, u32 index)
{
    return access_->Text(access_->RedLine(page, index), &Dr::Author);
}
int CRZM::SetRedLineAuthor(u32 page, u32 index, const char* text)
{
    return access_->SetText(access_->RedLine(page, index), &Dr::Author, text);
}
const char* CRZM::GetRedLineDescription(u32 page, u32 index)
{
    return access_->Text(access_->RedLine(page, index), &Dr::Description);
}
int CRZM::SetRedLineDescription(u32 page, u32 index, const char* text)
{
    return access_->SetText(access_->RedLine(page, index), &Dr::Description, text);
}
int CRZM::GetRedLineActive(u32 page, u32 index)
{
    return access_->Get(access_->RedLine(page, index), &Dr::Active);
}
int CRZM::SetRedLineActive(u32 page, u32 index, u8 value)
{
    return access_->Set(access_->RedLine(page, index), &Dr::Active, value);
}
const char* CRZM::GetRedLineCreationDate(u32 page, u32 index)
{
    return access_->Date(access_->RedLine(page, index), &Fe::Created, &Fe::CreationDateText);
}
const char* CRZM::GetRedLineCreationTime(u32 page, u32 index)
{
    return access_->Time(access_->RedLine(page, index), &Fe::Created, &Fe::CreationTimeText);
}
double CRZM::GetRedLineCreationDateTime(u32 page, u32 index)
{
    return access_->DateTime(access_->RedLine(page, index), &Fe::Created);
}
int CRZM::GetRedLineCreationFileTime(u32 page, u32 index, FileTime& time)
{
    return access_->GetTime(access_->RedLine(page, index), &Fe::Created, time);
}
int CRZM::SetRedLineCreationFileTime(u32 page, u32 index, const FileTime& time)
{
    return access_->SetTime(access_->RedLine(page, index), &Fe::Created, time);
}
const char* CRZM::GetRedLineModifiedDate(u32 page, u32 index)
{
    return access_->Date(access_->RedLine(page, index), &Fe::Modified, &Fe::ModifiedDateText);
}
const char* CRZM::GetRedLineModifiedTime(u32 page, u32 index)
{
    return access_->Time(access_->RedLine(page, index), &Fe::Modified, &Fe::ModifiedTimeText);
}
double CRZM::GetRedLineModifiedDateTime(u32 page, u32 index)
{
    return access_->DateTime(access_->RedLine(page, index), &Fe::Modified);
}
int CRZM::GetRedLineModifiedFileTime(u32 page, u32 index, FileTime& time)
{
    return access_->GetTime(access_->RedLine(page, index), &Fe::Modified, time);
}
int CRZM::SetRedLineModifiedFileTime(u32 page, u32 index, const FileTime& time)
{
    return access_->SetTime(access_->RedLine(page, index), &Fe::Modified, time, &Fe::ModifiedSet);
}
const char* CRZM::GetRedLineHeaderModifiedDate(u32 page, u32 index)
{
    return access_->Date(access_->RedLine(page, index), &Dr::HeaderModified,
                         &Dr::HeaderModifiedDateText);
}
const char* CRZM::GetRedLineHeaderModifiedTime(u32 page, u32 index)
{
    return access_->Time(access_->RedLine(page, index), &Dr::HeaderModified,
                         &Dr::HeaderModifiedTimeText);
}
double CRZM::GetRedLineHeaderModifiedDateTime(u32 page, u32 index)
{
    return access_->DateTime(access_->RedLine(page, index), &Dr::HeaderModified);
}
int CRZM::GetRedLineHeaderModifiedFileTime(u32 page, u32 index, FileTime& time)
{
    return access_->GetTime(access_->RedLine(page, index), &Dr::HeaderModified, time);
}
int CRZM::SetRedLineHeaderModifiedFileTime(u32 page, u32 index, const FileTime& time)
{
    return access_->SetTime(access_->RedLine(page, index), &Dr::HeaderModified, time,
                            &Dr::HeaderModifiedSet);
}
