#include "rzm/container/block_copy.h"

#include "platform/file.h"
#include "rzm/container/accessors.h"
#include "rzm/container/page_blocks.h"

namespace rzm {

namespace {

/// Drawing data this large travels through a file rather than memory.
constexpr std::uint32_t LargeData = 2'000'000;

// The header fields of a drawing record, leaving the target's block fields alone.
void CopyHeaderFields(const tagRZMDrawing& from, tagRZMDrawing& to, bool withModified)
{
    tagRZMDrawing copy = from;
    copy.Offset = to.Offset;
    copy.BlockSize = to.BlockSize;
    copy.HeaderSize = to.HeaderSize;
    copy.DataSize = to.DataSize;
    copy.Loaded = to.Loaded;
    copy.Compressed = to.Compressed;
    copy.Encryption = to.Encryption;
    copy.Extra = to.Extra;
    copy.OverlayType = to.OverlayType;
    if (!withModified)
        copy.Modified = to.Modified;
    copy.ModifiedSet = true;
    copy.HeaderModifiedSet = true;
    copy.Changed = true;
    to = std::move(copy);
}

struct Data {
    std::optional<platform::Bytes> bytes;
    std::optional<platform::TemporaryPath> file;

    const char* Path() const { return file ? file->Path().c_str() : nullptr; }
    const std::uint8_t* Buffer() const { return bytes ? bytes->data() : nullptr; }
    std::uint32_t Size() const { return bytes ? static_cast<std::uint32_t>(bytes->size()) : 0; }
    bool Ok() const { return bytes || file; }
};

Data ReadOut(DocumentCore& core, const BlockRef& block, bool plain)
{
    Data data;
    if (block.record->DataSize >= LargeData) {
        const std::string& folder = core.TempFolder();
        if (folder.empty())
            return data;
        try {
            auto file =
                platform::TemporaryPath::NewFile(".tmp", folder.substr(0, folder.size() - 1));
            if (core.SaveData(block, plain, file.Path()))
                data.file = std::move(file);
        } catch (const std::exception&) {
            // No room for the data: the copy fails, as one whose source cannot be read.
        }
    } else {
        data.bytes = core.ReadData(block, plain);
    }
    return data;
}

template <class Record>
Record* Loaded(DocumentCore& core, const Block& block)
{
    return block && core.Ready(*block) ? static_cast<Record*>(block->record) : nullptr;
}

} // namespace

// A block that is already there keeps how it is stored; one that is new, or an empty drawing
// made for the header just copied, is stored as this document stores what it secures.
std::uint8_t BlockCopier::CipherFor(const tagRZMFileEntry* existing) const
{
    if (existing && existing->Exists() && existing->DataSize > 0)
        return existing->Encryption;
    return to_.Core().SecuresData() ? Rc4Cipher : NoCipher;
}

bool BlockCopier::DrawingHeader(std::uint32_t fromPage, std::uint32_t toPage, bool withModified)
{
    Accessors from(from_.Core());
    auto* source = Loaded<tagRZMDrawing>(from_.Core(), from.Drawing(fromPage));
    tagRZMDrawing* target = source ? to_.DrawingData(toPage) : nullptr;
    if (!target)
        return false;
    CopyHeaderFields(*source, *target, withModified);
    to_.Core().MarkDirectoryChanged();
    return true;
}

bool BlockCopier::DrawingData(std::uint32_t fromPage, std::uint32_t toPage)
{
    Accessors from(from_.Core());
    const auto block = from.Drawing(fromPage);
    auto* source = Loaded<tagRZMDrawing>(from_.Core(), block);
    if (!source)
        return false;
    const Data data = ReadOut(from_.Core(), *block, false);
    const tagRZMDrawing* existing =
        toPage < to_.GetNumPages() ? &to_.Core().pages[toPage].Drawing : nullptr;
    if (!data.Ok() || !to_.SetDrawing(toPage, data.Path(), data.Buffer(), data.Size(),
                                      source->Compressed, CipherFor(existing)))
        return false;
    return to_.SetDrawingCreationFileTime(toPage, source->Created) &&
           to_.SetDrawingModifiedFileTime(toPage, source->Modified) &&
           to_.SetDrawingHeaderModifiedFileTime(toPage, source->HeaderModified) &&
           to_.SetDrawingGUID(toPage, source->Guid);
}

bool BlockCopier::Picture(std::uint16_t kind, std::uint32_t fromPage, std::uint32_t toPage)
{
    Accessors from(from_.Core());
    const auto block = kind == PageKind::Preview     ? from.Preview(fromPage)
                       : kind == PageKind::Thumbnail ? from.Thumbnail(fromPage)
                                                     : from.TitleBlock(fromPage);
    auto* source = Loaded<tagRZMImage>(from_.Core(), block);
    if (!source)
        return false;
    const auto bytes = from_.Core().ReadData(*block, true);
    if (!bytes)
        return false;
    const auto size = static_cast<std::uint32_t>(bytes->size());
    switch (kind) {
    case PageKind::Preview:
        return to_.SetPreview(toPage, source->Width, source->Height, nullptr, bytes->data(),
                              size) &&
               to_.SetPreviewModifiedFileTime(toPage, source->Modified) &&
               to_.SetPreviewCreationFileTime(toPage, source->Created) &&
               to_.SetPreviewGUID(toPage, source->Guid);
    case PageKind::Thumbnail:
        return to_.SetThumbnail(toPage, source->Width, source->Height, nullptr, bytes->data(),
                                size) &&
               to_.SetThumbnailModifiedFileTime(toPage, source->Modified) &&
               to_.SetThumbnailCreationFileTime(toPage, source->Created) &&
               to_.SetThumbnailGUID(toPage, source->Guid);
    default:
        return to_.SetTitleBlock(toPage, source->Width, source->Height, nullptr, bytes->data(),
                                 size) &&
               to_.SetTitleBlockModifiedFileTime(toPage, source->Modified) &&
               to_.SetTitleBlockCreationFileTime(toPage, source->Created) &&
               to_.SetTitleBlockGUID(toPage, source->Guid);
    }
}

bool BlockCopier::Info(std::uint32_t fromPage, std::uint32_t toPage)
{
    Accessors from(from_.Core());
    auto* source = Loaded<tagRZMInfoBlock>(from_.Core(), from.Info(fromPage));
    return source && to_.SetInfoAuthor(toPage, source->Name.c_str()) &&
           to_.SetInfoRedLineFlag(toPage, source->RedLineFlag) &&
           to_.SetInfoDigitallyCreated(toPage, source->DigitallyCreated) &&
           to_.SetInfoStampFlag(toPage, source->StampFlag) &&
           to_.SetInfoPloviScan(toPage, source->ShopScan) &&
           to_.SetInfoParentModifiedFileTime(toPage, source->ParentModified) &&
           to_.SetInfoCreationFileTime(toPage, source->Created) &&
           to_.SetInfoModifiedFileTime(toPage, source->Modified) &&
           to_.SetInfoGUID(toPage, source->Guid);
}

bool BlockCopier::Stamp(std::uint32_t fromPage, std::uint32_t fromIndex, std::uint32_t toPage,
                        std::uint32_t toIndex)
{
    Accessors from(from_.Core());
    Accessors to(to_.Core());
    auto* source = Loaded<tagRZMDrawing>(from_.Core(), from.Stamp(fromPage, fromIndex));
    if (!source || !to.PageFor(toPage))
        return false;
    auto& list = to_.Core().pages[toPage].Stamps;
    if (toIndex > list.size())
        return false;
    const bool added = toIndex == list.size();
    if (added)
        list.emplace_back();
    const auto block = to.Stamp(toPage, toIndex);
    if (!added && !to_.Core().Ready(*block))
        return false;
    const RecordBackup before(*block);
    tagRZMDrawing& target = list[toIndex];
    const std::uint8_t cipher = CipherFor(&target);
    CopyHeaderFields(*source, target, true);
    target.Encryption = cipher;
    target.DataSize = source->DataSize;
    target.Loaded = true;
    if (!to_.Core().WriteBlock(*block, nullptr, source->Compressed != 0)) {
        if (added)
            list.pop_back();
        else
            before.Restore();
        return false;
    }
    to.Changed(*block);
    return true;
}

bool BlockCopier::StampPreview(std::uint32_t fromPage, std::uint32_t fromIndex,
                               std::uint32_t toPage, std::uint32_t toIndex)
{
    Accessors from(from_.Core());
    const auto block = from.StampPreview(fromPage, fromIndex);
    auto* source = Loaded<tagRZMImage>(from_.Core(), block);
    const auto bytes = source ? from_.Core().ReadData(*block, true) : std::nullopt;
    return bytes &&
           to_.SetStampPreview(toPage, toIndex, source->Name.c_str(), source->Width, source->Height,
                               nullptr, bytes->data(), static_cast<std::uint32_t>(bytes->size())) &&
           to_.SetStampPreviewModifiedFileTime(toPage, toIndex, source->Modified) &&
           to_.SetStampPreviewCreationFileTime(toPage, toIndex, source->Created) &&
           to_.SetStampPreviewGUID(toPage, toIndex, source->Guid);
}

bool BlockCopier::PageUser(std::uint32_t fromPage, std::uint32_t fromIndex, std::uint32_t toPage,
                           std::uint32_t toIndex)
{
    Accessors from(from_.Core());
    const auto block = from.PageUser(fromPage, fromIndex);
    auto* source = Loaded<tagRZMFileEntry>(from_.Core(), block);
    const auto bytes = source ? from_.Core().ReadData(*block, false) : std::nullopt;
    if (!bytes)
        return false;
    const tagRZMFileEntry* existing =
        toPage < to_.GetNumPages() && toIndex < to_.Core().pages[toPage].UserBlocks.size()
            ? &to_.Core().pages[toPage].UserBlocks[toIndex]
            : nullptr;
    return to_.SetPageUserBlock(toPage, toIndex, source->Name.c_str(), nullptr, bytes->data(),
                                static_cast<std::uint32_t>(bytes->size()), source->Compressed,
                                CipherFor(existing)) &&
           to_.SetUserBlockModifiedFileTime(toPage, toIndex, source->Modified) &&
           to_.SetUserBlockCreationFileTime(toPage, toIndex, source->Created) &&
           to_.SetUserBlockGUID(toPage, toIndex, source->Guid);
}

bool BlockCopier::DocEntry(std::uint16_t kind, std::uint32_t fromIndex, std::uint32_t toIndex)
{
    Accessors from(from_.Core());
    const auto block = kind == DocKind::PenSet       ? from.PenSet(fromIndex)
                       : kind == DocKind::StampImage ? from.StampImage(fromIndex)
                                                     : from.DocUser(fromIndex);
    auto* source = Loaded<tagRZMFileEntry>(from_.Core(), block);
    const auto bytes = source ? from_.Core().ReadData(*block, false) : std::nullopt;
    if (!bytes)
        return false;
    auto& list = kind == DocKind::PenSet       ? to_.Core().penSets
                 : kind == DocKind::StampImage ? to_.Core().stampImages
                                               : to_.Core().userBlocks;
    const std::uint8_t cipher = CipherFor(toIndex < list.size() ? &list[toIndex] : nullptr);
    const auto size = static_cast<std::uint32_t>(bytes->size());
    const char* name = source->Name.c_str();
    switch (kind) {
    case DocKind::PenSet:
        return to_.SetPenSet(toIndex, name, nullptr, bytes->data(), size, source->Compressed,
                             cipher) &&
               to_.SetPenSetModifiedFileTime(toIndex, source->Modified) &&
               to_.SetPenSetCreationFileTime(toIndex, source->Created) &&
               to_.SetPenSetGUID(toIndex, source->Guid);
    case DocKind::StampImage:
        return to_.SetStamp(toIndex, name, nullptr, bytes->data(), size, source->Compressed,
                            cipher) &&
               to_.SetStampModifiedFileTime(toIndex, source->Modified) &&
               to_.SetStampCreationFileTime(toIndex, source->Created) &&
               to_.SetStampGUID(toIndex, source->Guid);
    default:
        return to_.SetUserBlock(toIndex, name, nullptr, bytes->data(), size, source->Compressed,
                                cipher) &&
               to_.SetUserBlockModifiedFileTime(toIndex, source->Modified) &&
               to_.SetUserBlockCreationFileTime(toIndex, source->Created) &&
               to_.SetUserBlockGUID(toIndex, source->Guid);
    }
}

bool BlockCopier::CompanyTexts(std::uint16_t kind)
{
    Accessors from(from_.Core());
    auto* source =
        Loaded<tagRZMCompany>(from_.Core(), kind == DocKind::Shop ? from.Shop() : from.Customer());
    if (!source || !to_.Core().Writable())
        return false;
    Accessors to(to_.Core());
    const auto block = kind == DocKind::Shop ? to.Shop() : to.Customer();
    auto* target = Loaded<tagRZMCompany>(to_.Core(), block);
    if (!target)
        return false;
    const tagRZMCompany keep = *target;
    *target = *source;
    target->Offset = keep.Offset;
    target->BlockSize = keep.BlockSize;
    target->HeaderSize = keep.HeaderSize;
    target->DataSize = keep.DataSize;
    target->Loaded = keep.Loaded;
    target->Extra = keep.Extra;
    target->Compressed = keep.Compressed;
    target->Encryption = keep.Encryption;
    target->Modified = keep.Modified;
    target->ModifiedSet = keep.ModifiedSet;
    target->HeaderModifiedSet = true;
    to.Changed(*block);
    return true;
}

bool BlockCopier::CompanyGraphic(std::uint16_t kind)
{
    Accessors from(from_.Core());
    const auto block = kind == DocKind::Shop ? from.Shop() : from.Customer();
    auto* source = Loaded<tagRZMCompany>(from_.Core(), block);
    const auto bytes = source ? from_.Core().ReadData(*block, true) : std::nullopt;
    if (!bytes)
        return false;
    const auto size = static_cast<std::uint32_t>(bytes->size());
    if (kind == DocKind::Shop)
        return to_.SetPlovigrapherGraphic(nullptr, bytes->data(), size) &&
               to_.SetPlovigrapherCreationFileTime(source->Created) &&
               to_.SetPlovigrapherModifiedFileTime(source->Modified);
    return to_.SetCustomerGraphic(nullptr, bytes->data(), size) &&
           to_.SetCustomerCreationFileTime(source->Created) &&
           to_.SetCustomerModifiedFileTime(source->Modified);
}

void BlockCopier::DirectoryHeader(bool withRevision)
{
    const DirectoryProperties& from = from_.Core().dir;
    DirectoryProperties& to = to_.Core().dir;
    to.Release = from.Release;
    to.Vault = from.Vault;
    to.Account = from.Account;
    to.Client = from.Client;
    to.Project = from.Project;
    to.Issue = from.Issue;
    to.Discipline = from.Discipline;
    to.Seed = from.Seed;
    to.CDSerialNum = from.CDSerialNum;
    to.KeepRevisionHistory = from.KeepRevisionHistory;
    to.ActivePage = from.ActivePage;
    to.CreationApp = from.CreationApp;
    to.CreationAppVerMajor = from.CreationAppVerMajor;
    to.CreationAppVerMinor = from.CreationAppVerMinor;
    if (withRevision)
        to.RevisionNumber = from.RevisionNumber;
    to_.Core().MarkDirectoryChanged();
}

void BlockCopier::Field(std::uint16_t field)
{
    const DirectoryProperties& from = from_.Core().dir;
    DirectoryProperties& to = to_.Core().dir;
    // A field goes over together with the time it was last changed.
    const auto take = [&](auto value, auto modified) {
        to.*value = from.*value;
        to.*modified = from.*modified;
    };
    using D = DirectoryProperties;
    switch (field) {
    case 0: take(&D::PrintSequence, &D::PrintSequenceModified); break;
    case 1: take(&D::Sheet, &D::SheetModified); break;
    case 2: take(&D::Description, &D::DescriptionModified); break;
    case 3: take(&D::ContainerGuid, &D::ContainerGuidModified); break;
    default: take(&D::DisciplineGuid, &D::DisciplineGuidModified); break;
    }
    to_.Core().MarkDirectoryChanged();
}

} // namespace rzm
