// CRZM: pen sets, and the named user blocks of the document and of each page. Names are found
// without regard to case.
#include "rzm/container/accessors.h"
#include "rzm/container/page_blocks.h"
#include "rzm/container/rzm_document.h"

using rzm::Access;
using rzm::DataArgs;
using rzm::NotFound;
using Fe = tagRZMFileEntry;

namespace {

// Writes a document list's block at `index`; index = count appends an entry under `name`.
int StoreDocEntry(rzm::Accessors& access, std::uint16_t kind, std::vector<tagRZMFileEntry>& list,
                  std::uint32_t index, const char* name, bool rename, DataArgs args)
{
    if (!access.Core().Writable() || index > list.size() || !name || !rzm::FitsField(name))
        return 0;
    args.detect = false;
    return access.StoreListed(list, rzm::BlockRef::NoPage, kind, rzm::HeaderFormat::FileEntry,
                              index, true, args, [&](tagRZMFileEntry& entry, bool added) {
                                  if (added || rename)
                                      entry.Name = name;
                              });
}

int DeleteEntry(rzm::Accessors& access, const rzm::Block& block, std::vector<tagRZMFileEntry>& list,
                std::uint32_t index)
{
    if (!access.Core().Writable() || !access.Ready(block) || !access.Core().DeleteBlock(*block))
        return 0;
    list.erase(list.begin() + index);
    return 1;
}

std::vector<tagRZMFileEntry>* PageList(rzm::DocumentCore& core, std::uint32_t page)
{
    return page < core.pages.size() ? &core.pages[page].UserBlocks : nullptr;
}

} // namespace

// Pen sets.

CRZM::u32 CRZM::GetPenSetSize(u32 index)
{
    return access_->Get(access_->PenSet(index), &Fe::DataSize);
}

const char* CRZM::GetPenSetName(u32 index)
{
    return access_->Name(access_->PenSet(index));
}

CRZM::u8* CRZM::GetPenSet(u32 index, u8* buffer, u32* size)
{
    return access_->Data(access_->PenSet(index), buffer, size);
}
int CRZM::SavePenSetToFile(u32 index, const char* path)
{
    return access_->SaveData(access_->PenSet(index), path);
}
int CRZM::SetPenSet(u32 index, const char* name, const char* path, const u8* buffer, u32 size,
                    u8 compress, u8 encrypt)
{
    return StoreDocEntry(*access_, rzm::DocKind::PenSet, core_->penSets, index, name, true,
                         {path, buffer, size, compress, encrypt});
}
int CRZM::GetPenSetCreationFileTime(u32 index, FileTime& time)
{
    return access_->GetTime(access_->PenSet(index), &Fe::Created, time);
}
int CRZM::SetPenSetCreationFileTime(u32 index, const FileTime& time)
{
    return access_->SetTime(access_->PenSet(index), &Fe::Created, time);
}
int CRZM::GetPenSetModifiedFileTime(u32 index, FileTime& time)
{
    return access_->GetTime(access_->PenSet(index), &Fe::Modified, time);
}
int CRZM::SetPenSetModifiedFileTime(u32 index, const FileTime& time)
{
    return access_->SetTime(access_->PenSet(index), &Fe::Modified, time, &Fe::ModifiedSet);
}
int CRZM::GetPenSetGUID(u32 index, Guid& guid)
{
    return access_->GetGuid(access_->PenSet(index), guid);
}
int CRZM::SetPenSetGUID(u32 index, const Guid& guid)
{
    return access_->SetGuid(access_->PenSet(index), guid);
}

// The document's user blocks.

CRZM::u32 CRZM::GetNumUserBlocks()
{
    return core_->IsOpen() ? static_cast<u32>(core_->userBlocks.size()) : 0;
}
const char* CRZM::GetUserBlockName(u32 index)
{
    return access_->Text(access_->DocUser(index), &Fe::Name);
}
CRZM::u32 CRZM::GetUserBlockNumber(const char* name)
{
    return name ? access_->FindByName(core_->userBlocks, rzm::BlockRef::NoPage,
                                      rzm::DocKind::UserBlock, rzm::HeaderFormat::FileEntry, name,
                                      false)
                : NotFound;
}
CRZM::u32 CRZM::GetUserBlockSize(u32 index)
{
    return access_->Get(access_->DocUser(index), &Fe::DataSize);
}
CRZM::u32 CRZM::GetUserBlockSize(const char* name)
{
    return GetUserBlockSize(GetUserBlockNumber(name));
}
CRZM::u8* CRZM::GetUserBlock(u32 index, u8* buffer, u32* size)
{
    return access_->Data(access_->DocUser(index), buffer, size);
}
CRZM::u8* CRZM::GetUserBlock(const char* name, u8* buffer, u32* size)
{
    return GetUserBlock(GetUserBlockNumber(name), buffer, size);
}
int CRZM::SaveUserBlockToFile(u32 index, const char* path)
{
    return access_->SaveData(access_->DocUser(index), path);
}
int CRZM::SaveUserBlockToFile(const char* name, const char* path)
{
    return SaveUserBlockToFile(GetUserBlockNumber(name), path);
}
int CRZM::SetUserBlock(u32 index, const char* name, const char* path, const u8* buffer, u32 size,
                       u8 compress, u8 encrypt)
{
    return name && *name
               ? StoreDocEntry(*access_, rzm::DocKind::UserBlock, core_->userBlocks, index, name,
                               false, {path, buffer, size, compress, encrypt})
               : 0;
}

int CRZM::SetUserBlock(const char* name, const char* path, const u8* buffer, u32 size, u8 compress,
                       u8 encrypt)
{
    if (!name || !*name)
        return 0;
    u32 index = GetUserBlockNumber(name);
    if (index == NotFound) {
        for (u32 n = 0; n < core_->userBlocks.size(); ++n)
            if (!access_->Ready(access_->DocUser(n)))
                return 0;
        index = static_cast<u32>(core_->userBlocks.size());
    }
    return SetUserBlock(index, name, path, buffer, size, compress, encrypt);
}

int CRZM::DeleteUserBlock(u32 index)
{
    return DeleteEntry(*access_, access_->DocUser(index), core_->userBlocks, index);
}
int CRZM::DeleteUserBlock(const char* name)
{
    return DeleteUserBlock(GetUserBlockNumber(name));
}
int CRZM::GetUserBlockCreationFileTime(u32 index, FileTime& time)
{
    return access_->GetTime(access_->DocUser(index), &Fe::Created, time);
}
int CRZM::SetUserBlockCreationFileTime(u32 index, const FileTime& time)
{
    return access_->SetTime(access_->DocUser(index), &Fe::Created, time);
}
int CRZM::GetUserBlockModifiedFileTime(u32 index, FileTime& time)
{
    return access_->GetTime(access_->DocUser(index), &Fe::Modified, time);
}
int CRZM::SetUserBlockModifiedFileTime(u32 index, const FileTime& time)
{
    return access_->SetTime(access_->DocUser(index), &Fe::Modified, time, &Fe::ModifiedSet);
}
int CRZM::GetUserBlockGUID(u32 index, Guid& guid)
{
    return access_->GetGuid(access_->DocUser(index), guid);
}
int CRZM::SetUserBlockGUID(u32 index, const Guid& guid)
{
    return access_->SetGuid(access_->DocUser(index), guid);
}

// A page's user blocks.

CRZM::u32 CRZM::GetNumUserBlocks(u32 page)
{
    return page < GetNumPages() ? static_cast<u32>(core_->pages[page].UserBlocks.size()) : 0;
}
const char* CRZM::GetUserBlockName(u32 page, u32 index)
{
    return access_->Text(access_->PageUser(page, index), &Fe::Name);
}

CRZM::u32 CRZM::GetUserBlockNumber(u32 page, const char* name)
{
    auto* list = PageList(*core_, page);
    return list && name ? access_->FindByName(*list, page, rzm::PageKind::UserBlock,
                                              rzm::HeaderFormat::FileEntry, name, false)
                        : NotFound;
}

CRZM::u32 CRZM::GetUserBlockSize(u32 page, u32 index)
{
    return access_->Get(access_->PageUser(page, index), &Fe::DataSize);
}
CRZM::u32 CRZM::GetUserBlockSize(u32 page, const char* name)
{
    return GetUserBlockSize(page, GetUserBlockNumber(page, name));
}
CRZM::u8* CRZM::GetUserBlock(u32 page, u32 index, u8* buffer, u32* size)
{
    return access_->Data(access_->PageUser(page, index), buffer, size);
}
CRZM::u8* CRZM::GetUserBlock(u32 page, const char* name, u8* buffer, u32* size)
{
    return GetUserBlock(page, GetUserBlockNumber(page, name), buffer, size);
}
int CRZM::SaveUserBlockToFile(u32 page, u32 index, const char* path)
{
    return access_->SaveData(access_->PageUser(page, index), path);
}
int CRZM::SaveUserBlockToFile(u32 page, const char* name, const char* path)
{
    return SaveUserBlockToFile(page, GetUserBlockNumber(page, name), path);
}

int CRZM::SetPageUserBlock(u32 page, u32 index, const char* name, const char* path,
                           const u8* buffer, u32 size, u8 compress, u8 encrypt)
{
    if (!core_->Writable() || !name || !*name || !rzm::FitsField(name) || page > GetNumPages())
        return 0;
    if (page == GetNumPages() && (index != 0 || !access_->PageFor(page)))
        return 0;
    auto& list = core_->pages[page].UserBlocks;
    if (index > list.size())
        return 0;
    DataArgs args{path, buffer, size, compress, encrypt};
    args.detect = false;
    if (!access_->StoreListed(list, page, rzm::PageKind::UserBlock, rzm::HeaderFormat::FileEntry,
                              index, false, args, [&](tagRZMFileEntry& entry, bool added) {
                                  if (added)
                                      entry.Name = name;
                              }))
        return 0;
    list[index].Modified = core_->Now();
    list[index].ModifiedSet = true;
    return 1;
}

int CRZM::SetPageUserBlock(u32 page, const char* name, const char* path, const u8* buffer, u32 size,
                           u8 compress, u8 encrypt)
{
    if (!core_->Writable() || !name || !*name || !access_->PageFor(page))
        return 0;
    u32 index = GetUserBlockNumber(page, name);
    if (index == NotFound) {
        for (u32 n = 0; n < core_->pages[page].UserBlocks.size(); ++n)
            if (!access_->Ready(access_->PageUser(page, n)))
                return 0;
        index = static_cast<u32>(core_->pages[page].UserBlocks.size());
    }
    return SetPageUserBlock(page, index, name, path, buffer, size, compress, encrypt);
}

int CRZM::DeleteUserBlock(u32 page, u32 index)
{
    auto* list = PageList(*core_, page);
    return list ? DeleteEntry(*access_, access_->PageUser(page, index), *list, index) : 0;
}

int CRZM::DeleteUserBlock(u32 page, const char* name)
{
    return DeleteUserBlock(page, GetUserBlockNumber(page, name));
}
int CRZM::GetUserBlockCreationFileTime(u32 page, u32 index, FileTime& time)
{
    return access_->GetTime(access_->PageUser(page, index), &Fe::Created, time);
}
int CRZM::SetUserBlockCreationFileTime(u32 page, u32 index, const FileTime& time)
{
    return access_->SetTime(access_->PageUser(page, index), &Fe::Created, time);
}
int CRZM::GetUserBlockModifiedFileTime(u32 page, u32 index, FileTime& time)
{
    return access_->GetTime(access_->PageUser(page, index), &Fe::Modified, time);
}
int CRZM::SetUserBlockModifiedFileTime(u32 page, u32 index, const FileTime& time)
{
    return access_->SetTime(access_->PageUser(page, index), &Fe::Modified, time, &Fe::ModifiedSet);
}
int CRZM::GetUserBlockGUID(u32 page, u32 index, Guid& guid)
{
    return access_->GetGuid(access_->PageUser(page, index), guid);
}
int CRZM::SetUserBlockGUID(u32 page, u32 index, const Guid& guid)
{
    return access_->SetGuid(access_->PageUser(page, index), guid);
}
