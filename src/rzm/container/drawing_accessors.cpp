// CRZM: the page's drawing, and the pen set it names.
#include "rzm/container/accessors.h"
#include "rzm/container/page_blocks.h"
#include "rzm/container/rzm_document.h"

using rzm::Access;
using rzm::DataArgs;
using Dr = tagRZMDrawing;
using Fe = tagRZMFileEntry;

tagRZMDrawing* CRZM::DrawingData(u32 page)
{
    if (!access_->PageFor(page, core_->Writable()))
        return nullptr;
    const auto block = access_->Drawing(page);
    auto& drawing = core_->pages[page].Drawing;
    if (drawing.Exists())
        return core_->Load(*block) ? &drawing : nullptr;
    if (!core_->Writable())
        return nullptr;
    const rzm::RecordBackup before(*block);
    access_->FreshDrawing(drawing);
    drawing.Compressed = 0;
    drawing.Encryption = 0;
    if (!core_->WriteBlock(*block, nullptr, false)) {
        before.Restore();
        return nullptr;
    }
    drawing.Modified = core_->Now();
    drawing.ModifiedSet = true;
    access_->Changed(*block);
    return &drawing;
}

int CRZM::SetDrawing(u32 page, const char* path, const u8* buffer, u32 size, u8 compress,
                     u8 encrypt)
{
    if (!core_->Writable() || !access_->PageFor(page))
        return 0;
    const auto block = access_->Drawing(page);
    auto& drawing = core_->pages[page].Drawing;
    const rzm::RecordBackup before(*block);
    if (!drawing.Exists())
        access_->FreshDrawing(drawing);
    else if (!core_->Load(*block))
        return 0;
    const DataArgs args{path, buffer, size, compress, encrypt};
    if (!access_->Store(*block, args)) {
        before.Restore();
        return 0;
    }
    drawing.Modified = core_->Now();
    drawing.ModifiedSet = true;
    access_->Changed(*block);
    if (core_->dir.MiniRZM && args.HasData()) {
        core_->dir.MiniRZM = 0;
        core_->MarkDirectoryChanged();
    }
    return 1;
}

CRZM::u32 CRZM::GetDrawingSize(u32 page)
{
    return access_->Get(access_->Drawing(page), &Fe::DataSize);
}
CRZM::u32 CRZM::GetDrawingFileType(u32 page)
{
    return access_->Get(access_->Drawing(page), &Fe::FileType);
}
CRZM::u8* CRZM::GetDrawing(u32 page, u8* buffer, u32* size)
{
    return access_->Data(access_->Drawing(page), buffer, size);
}
int CRZM::SaveDrawingToFile(u32 page, const char* path)
{
    return access_->SaveData(access_->Drawing(page), path);
}
const char* CRZM::GetDrawingName(u32 page)
{
    return access_->Text(access_->Drawing(page), &Fe::Name);
}
int CRZM::SetDrawingName(u32 page, const char* name)
{
    return access_->SetText(access_->Drawing(page), &Fe::Name, name, Access::Open);
}
CRZM::u32 CRZM::GetDrawingWidth(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::DrawingWidth);
}
CRZM::u32 CRZM::GetDrawingHeight(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::DrawingHeight);
}
CRZM::u32 CRZM::GetDrawingHorzDPI(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::DrawingHorzDPI);
}
CRZM::u32 CRZM::GetDrawingVertDPI(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::DrawingVertDPI);
}
CRZM::u32 CRZM::GetDrawingPaperWidth(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::PaperWidth);
}
CRZM::u32 CRZM::GetDrawingPaperHeight(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::PaperHeight);
}
int CRZM::SetDrawingPaperWidth(u32 page, u32 value)
{
    return access_->Set(access_->Drawing(page), &Dr::PaperWidth, value, Access::Open);
}
int CRZM::SetDrawingPaperHeight(u32 page, u32 value)
{
    return access_->Set(access_->Drawing(page), &Dr::PaperHeight, value, Access::Open);
}
CRZM::u32 CRZM::GetDrawingPaperHorzDPI(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::PaperHorzDPI);
}
CRZM::u32 CRZM::GetDrawingPaperVertDPI(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::PaperVertDPI);
}
CRZM::u32 CRZM::GetDrawingUsesEmbeddedPens(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::UsesEmbeddedPens);
}
double CRZM::GetDrawingRotation(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::Rotation);
}
int CRZM::SetDrawingRotation(u32 page, double value)
{
    return access_->Set(access_->Drawing(page), &Dr::Rotation, value, Access::Open);
}
CRZM::u8 CRZM::GetDrawingAlignment(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::Alignment);
}
int CRZM::SetDrawingAlignment(u32 page, u8 value)
{
    return access_->Set(access_->Drawing(page), &Dr::Alignment, value, Access::Open);
}
int CRZM::GetDrawingGUID(u32 page, Guid& guid)
{
    return access_->GetGuid(access_->Drawing(page), guid);
}
int CRZM::SetDrawingGUID(u32 page, const Guid& guid)
{
    return access_->SetGuid(access_->Drawing(page), guid, Access::Open);
}
CRZM::u8 CRZM::GetDrawingPaperUnits(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::PaperUnits);
}
int CRZM::SetDrawingPaperUnits(u32 page, u8 value)
{
    return access_->Set(access_->Drawing(page), &Dr::PaperUnits, value, Access::Open);
}
CRZM::u8 CRZM::GetDrawingDrawingUnits(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::DrawingUnits);
}
int CRZM::SetDrawingDrawingUnits(u32 page, u8 value)
{
    return access_->Set(access_->Drawing(page), &Dr::DrawingUnits, value, Access::Open);
}
CRZM::i32 CRZM::GetDrawingXOffset(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::XOffset);
}
int CRZM::SetDrawingXOffset(u32 page, i32 value)
{
    return access_->Set(access_->Drawing(page), &Dr::XOffset, value, Access::Open);
}
CRZM::i32 CRZM::GetDrawingYOffset(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::YOffset);
}
int CRZM::SetDrawingYOffset(u32 page, i32 value)
{
    return access_->Set(access_->Drawing(page), &Dr::YOffset, value, Access::Open);
}
CRZM::u8 CRZM::GetDrawingBorderRemoval(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::BorderRemoval);
}
int CRZM::SetDrawingBorderRemoval(u32 page, u8 value)
{
    return access_->Set(access_->Drawing(page), &Dr::BorderRemoval, value, Access::Open);
}
CRZM::i32 CRZM::GetDrawingBorderSize(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::BorderSize);
}
int CRZM::SetDrawingBorderSize(u32 page, i32 value)
{
    return access_->Set(access_->Drawing(page), &Dr::BorderSize, value, Access::Open);
}
int CRZM::GetDrawingMirror(u32 page)
{
    return access_->Get(access_->Drawing(page), &Dr::Mirror);
}
int CRZM::SetDrawingMirror(u32 page, int value)
{
    return access_->Set(access_->Drawing(page), &Dr::Mirror, value & 0xFF, Access::Open);
}
const char* CRZM::GetDrawingCreationDate(u32 page)
{
    return access_->Date(access_->Drawing(page), &Fe::Created, &Fe::CreationDateText);
}
const char* CRZM::GetDrawingCreationTime(u32 page)
{
    return access_->Time(access_->Drawing(page), &Fe::Created, &Fe::CreationTimeText);
}
double CRZM::GetDrawingCreationDateTime(u32 page)
{
    return access_->DateTime(access_->Drawing(page), &Fe::Created);
}
int CRZM::GetDrawingCreationFileTime(u32 page, FileTime& time)
{
    return access_->GetTime(access_->Drawing(page), &Fe::Created, time);
}
int CRZM::SetDrawingCreationFileTime(u32 page, const FileTime& time)
{
    return access_->SetTime(access_->Drawing(page), &Fe::Created, time);
}
const char* CRZM::GetDrawingModifiedDate(u32 page)
{
    return access_->Date(access_->Drawing(page), &Fe::Modified, &Fe::ModifiedDateText);
}
const char* CRZM::GetDrawingModifiedTime(u32 page)
{
    return access_->Time(access_->Drawing(page), &Fe::Modified, &Fe::ModifiedTimeText);
}
double CRZM::GetDrawingModifiedDateTime(u32 page)
{
    return access_->DateTime(access_->Drawing(page), &Fe::Modified);
}
int CRZM::GetDrawingModifiedFileTime(u32 page, FileTime& time)
{
    return access_->GetTime(access_->Drawing(page), &Fe::Modified, time);
}
int CRZM::SetDrawingModifiedFileTime(u32 page, const FileTime& time)
{
    return access_->SetTime(access_->Drawing(page), &Fe::Modified, time, &Fe::ModifiedSet);
}
const char* CRZM::GetDrawingHeaderModifiedDate(u32 page)
{
    return access_->Date(access_->Drawing(page), &Dr::HeaderModified, &Dr::HeaderModifiedDateText);
}
const char* CRZM::GetDrawingHeaderModifiedTime(u32 page)
{
    return access_->Time(access_->Drawing(page), &Dr::HeaderModified, &Dr::HeaderModifiedTimeText);
}
double CRZM::GetDrawingHeaderModifiedDateTime(u32 page)
{
    return access_->DateTime(access_->Drawing(page), &Dr::HeaderModified);
}
int CRZM::GetDrawingHeaderModifiedFileTime(u32 page, FileTime& time)
{
    return access_->GetTime(access_->Drawing(page), &Dr::HeaderModified, time);
}
int CRZM::SetDrawingHeaderModifiedFileTime(u32 page, const FileTime& time)
{
    return access_->SetTime(access_->Drawing(page), &Dr::HeaderModified, time,
                            &Dr::HeaderModifiedSet);
}

// The drawing's pen set: the first document pen set of its name.

CRZM::u32 CRZM::GetDrawingPenSetNum(u32 page)
{
    const auto block = access_->Drawing(page);
    if (!block || !block->record->Exists() || !access_->Ready(block))
        return rzm::NotFound;
    const std::string& name = core_->pages[page].Drawing.PenSetName;
    return name.empty() ? rzm::NotFound : access_->FindPenSet(name);
}

CRZM::u32 CRZM::GetDrawingPenSetSize(u32 page)
{
    return GetPenSetSize(GetDrawingPenSetNum(page));
}
const char* CRZM::GetDrawingPenSetName(u32 page)
{
    return GetPenSetName(GetDrawingPenSetNum(page));
}
CRZM::u8* CRZM::GetDrawingPenSet(u32 page, u8* buffer, u32* size)
{
    return GetPenSet(GetDrawingPenSetNum(page), buffer, size);
}
int CRZM::SaveDrawingPenSetToFile(u32 page, const char* path)
{
    return SavePenSetToFile(GetDrawingPenSetNum(page), path);
}

int CRZM::SetDrawingPenSet(u32 page, const char* name, const char* path, const u8* buffer, u32 size,
                           u8 compress, u8 encrypt)
{
    if (!core_->Writable() || !name || !rzm::FitsField(name) || page >= GetNumPages())
        return 0;
    const auto drawing = access_->Drawing(page);
    if (!drawing->record->Exists() || !core_->Load(*drawing))
        return 0;
    std::uint32_t index = access_->FindPenSet(name);
    const bool added = index == rzm::NotFound;
    if (added) {
        for (std::uint32_t n = 0; n < core_->penSets.size(); ++n)
            if (!access_->Ready(access_->PenSet(n)))
                return 0;
        index = static_cast<std::uint32_t>(core_->penSets.size());
        auto& entry = core_->penSets.emplace_back();
        entry.Name = name;
        access_->Fresh(entry, true);
    }
    const auto block = access_->PenSet(index);
    const rzm::RecordBackup before(*block);
    if (!access_->Store(*block, DataArgs{path, buffer, size, compress, encrypt, false, false})) {
        if (added)
            core_->penSets.pop_back();
        else
            before.Restore();
        return 0;
    }
    access_->Changed(*block);
    core_->pages[page].Drawing.PenSetName = name;
    access_->Changed(*drawing);
    return 1;
}
