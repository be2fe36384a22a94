#include "rzm/library/mini_documents.h"

#include "rzm/container/rzm_document.h"
#include "rzm/library/make_document.h"
#include "rzm/pictures/library_error.h"

#include <cstdint>

namespace rzm {

bool MinimizeRZM(const std::string& file, const std::string& password)
{
    // A file that was not there stays away: nothing is kept by the close.
    CRZM document(file.c_str(), password.c_str(), 1);
    if (!OpenedExisting(document))
        return false;
    platform::FileTime documentModified;
    document.GetModifiedFileTime(documentModified);

    bool ok = true;
    bool removed = false;
    for (std::uint32_t page = 0; page < document.GetNumPages(); ++page) {
        platform::FileTime modified;
        platform::FileTime headerModified;
        if (document.GetDrawingModifiedFileTime(page, modified) != 1 ||
            document.GetDrawingHeaderModifiedFileTime(page, headerModified) != 1)
            continue;
        const tagRZMDrawing* record = document.DrawingData(page);
        if (!record)
            continue;
        const std::uint16_t fileType = record->FileType;
        const std::uint8_t empty = 0;
        const bool stored = document.SetDrawing(page, nullptr, &empty, 0, 1, 0) != 0;
        if (tagRZMDrawing* after = document.DrawingData(page); stored && after) {
            after->FileType = fileType;
            after->Changed = true;
        }
        ok = stored && document.SetDirMiniRZM(1) &&
             document.SetDrawingModifiedFileTime(page, modified) &&
             document.SetDrawingHeaderModifiedFileTime(page, headerModified) && ok;
        removed = removed || stored;
    }
    ok = document.SetModifiedFileTime(documentModified) && ok;
    return document.Close() && removed && ok;
}

} // namespace rzm

namespace rzm {
namespace {

using FileTime = platform::FileTime;
using Guid = platform::Guid;
using u32 = std::uint32_t;

constexpr std::uint8_t Compressed = 1;

/// A buffer of the source, handed to `store`; true when there was none to copy.
template <class Get, class Store>
bool CopyData(Get get, Store store)
{
    u32 size = 0;
    std::uint8_t* bytes = get(&size);
    if (!bytes)
        return true;
    const bool stored = store(bytes, size);
    CRZM::RZMFree(bytes);
    return stored;
}

/// Copies a time or identifier that the source has; one that it lacks is left out.
template <class Value, class Get, class Set>
bool CopyValue(Get get, Set set)
{
    Value value{};
    return get(value) != 1 || set(value);
}

/// The drawing, redline or stamp record without its data and without the target's own block
/// bookkeeping.
void CopyRecord(const tagRZMDrawing& from, tagRZMDrawing& to)
{
    const tagRZMFileEntry own = to;
    tagRZMDrawing copy = from;
    static_cast<tagRZMFileEntry&>(copy) = own;
    copy.Name = from.Name;
    copy.FileType = from.FileType;
    copy.Guid = from.Guid;
    copy.Created = from.Created;
    copy.Modified = from.Modified;
    copy.ModifiedSet = true;
    copy.Loaded = true;
    copy.Changed = true;
    to = copy;
}

bool CopyDirectory(CRZM& from, CRZM& to)
{
    FileTime time;
    bool ok = to.SetDBGUID(from.GetDBGUID()) && to.SetContainerGUID(from.GetContainerGUID()) &&
              to.SetDisciplineGUID(from.GetDisciplineGUID());
    if (const char* security = from.GetSecurityGUID(); security && *security)
        ok = to.SetSecurityGUID(security) && ok;
    ok = to.SetDirRelease(from.GetDirRelease()) && to.SetDirVault(from.GetDirVault()) &&
         to.SetDirAccount(from.GetDirAccount()) && to.SetDirClient(from.GetDirClient()) &&
         to.SetDirProject(from.GetDirProject()) && to.SetDirIssue(from.GetDirIssue()) &&
         to.SetDirDiscipline(from.GetDirDiscipline()) && to.SetDirSeed(from.GetDirSeed()) &&
         to.SetDirSheet(from.GetDirSheet()) && to.SetDirDescription(from.GetDirDescription()) &&
         to.SetDirCDSerialNum(from.GetDirCDSerialNum()) &&
         to.SetDirRevisionNumber(from.GetDirRevisionNumber()) &&
         to.SetDirPrintSequence(from.GetDirPrintSequence()) &&
         to.SetDirKeepRevisionHistory(from.GetDirKeepRevisionHistory()) &&
         to.SetDirActivePage(from.GetDirActivePage()) &&
         to.SetDirCreationApp(from.GetDirCreationApp()) &&
         to.SetDirCreationAppVerMajor(from.GetDirCreationAppVerMajor()) &&
         to.SetDirCreationAppVerMinor(from.GetDirCreationAppVerMinor()) && ok;
    from.GetDirLastSyncFileTime(time);
    ok = to.SetDirLastSyncFileTime(time) && ok;
    from.GetDirPrintSequenceModifiedFileTime(time);
    ok = to.SetDirPrintSequenceModifiedFileTime(time) && ok;
    from.GetDirSheetModifiedFileTime(time);
    ok = to.SetDirSheetModifiedFileTime(time) && ok;
    from.GetDirDescriptionModifiedFileTime(time);
    ok = to.SetDirDescriptionModifiedFileTime(time) && ok;
    from.GetContainerGUIDModifiedFileTime(time);
    ok = to.SetContainerGUIDModifiedFileTime(time) && ok;
    from.GetDisciplineGUIDModifiedFileTime(time);
    ok = to.SetDisciplineGUIDModifiedFileTime(time) && ok;
    from.GetDirHeaderModifiedFileTime(time);
    ok = to.SetDirHeaderModifiedFileTime(time) && ok;
    return to.SetDirMiniRZM(1) && ok;
}

/// Preview, thumbnail or title block, by the accessors of one kind.
#define COPY_PICTURE(Kind)                                                                         \
    (CopyData([&](u32* size) { return from.Get##Kind(page, nullptr, size); },                      \
              [&](const std::uint8_t* bytes, u32 size) {                                           \
                  return to.Set##Kind(page, from.Get##Kind##Width(page),                           \
                                      from.Get##Kind##Height(page), nullptr, bytes, size) != 0;    \
              }) &&                                                                                \
     CopyValue<FileTime>(                                                                          \
         [&](FileTime& t) { return from.Get##Kind##CreationFileTime(page, t); },                   \
         [&](const FileTime& t) { return to.Set##Kind##CreationFileTime(page, t); }) &&            \
     CopyValue<FileTime>(                                                                          \
         [&](FileTime& t) { return from.Get##Kind##ModifiedFileTime(page, t); },                   \
         [&](const FileTime& t) { return to.Set##Kind##ModifiedFileTime(page, t); }) &&            \
     CopyValue<Guid>([&](Guid& g) { return from.Get##Kind##GUID(page, g); },                       \
                     [&](const Guid& g) { return to.Set##Kind##GUID(page, g); }))

bool CopyPage(CRZM& from, CRZM& to, u32 page)
{
    if (page >= to.GetNumPages() && !to.AddNewPageToFile())
        return false;
    const tagRZMDrawing* drawing = from.DrawingData(page);
    tagRZMDrawing* target = to.DrawingData(page);
    if (!drawing || !target)
        return false;
    CopyRecord(*drawing, *target);
    bool ok = COPY_PICTURE(Preview) && COPY_PICTURE(Thumbnail) && COPY_PICTURE(TitleBlock);

    // A placement is written with its image, which the document keeps once by name.
    for (u32 i = 0; i < from.GetNumStamps(page); ++i) {
        const tagRZMDrawing* stamp = from.StampData(page, i);
        if (!stamp || !to.StampData(page, i)) {
            ok = false;
            continue;
        }
        const tagRZMDrawing placement = *stamp;
        ok = CopyData([&](u32* size) { return from.GetStamp(page, i, nullptr, size); },
                      [&](const std::uint8_t* bytes, u32 size) {
                          return to.SetStamp(page, i, placement.Name.c_str(),
                                             placement.StampPassword.c_str(), nullptr, bytes, size,
                                             Compressed, to.RZMHasPassword()) != 0;
                      }) &&
             ok;
        if (tagRZMDrawing* copy = to.StampData(page, i))
            CopyRecord(placement, *copy);
        ok =
            CopyValue<FileTime>(
                [&](FileTime& t) { return from.GetStampHeaderModifiedFileTime(page, i, t); },
                [&](const FileTime& t) { return to.SetStampHeaderModifiedFileTime(page, i, t); }) &&
            ok;
    }
    for (u32 i = 0; i < from.GetNumStampPreviews(page); ++i) {
        const std::string name = from.GetStampPreviewNameDirect(page, i);
        ok = CopyData([&](u32* size) { return from.GetStampPreviewDirect(page, i, nullptr, size); },
                      [&](const std::uint8_t* bytes, u32 size) {
                          return to.SetStampPreview(page, i, name.c_str(),
                                                    from.GetStampPreviewWidthDirect(page, i),
                                                    from.GetStampPreviewHeightDirect(page, i),
                                                    nullptr, bytes, size) != 0;
                      }) &&
             ok;
    }
    for (u32 i = 0; i < from.GetNumUserBlocks(page); ++i) {
        const std::string name = from.GetUserBlockName(page, i);
        ok = CopyData([&](u32* size) { return from.GetUserBlock(page, i, nullptr, size); },
                      [&](const std::uint8_t* bytes, u32 size) {
                          return to.SetPageUserBlock(page, i, name.c_str(), nullptr, bytes, size,
                                                     Compressed, to.RZMHasPassword()) != 0;
                      }) &&
             ok;
    }
    ok = CopyData([&](u32* size) { return from.GetInfoBlock(page, nullptr, size); },
                  [&](const std::uint8_t* bytes, u32 size) {
                      return to.SetInfoBlock(page, nullptr, bytes, size) != 0;
                  }) &&
         CopyValue<Guid>([&](Guid& g) { return from.GetPageGUID(page, g); },
                         [&](const Guid& g) { return to.SetPageGUID(page, g); }) &&
         ok;
    return ok;
}

#define COPY_TIMES_AND_GUID(Kind)                                                                  \
    (CopyValue<FileTime>(                                                                          \
         [&](FileTime& t) { return from.Get##Kind##CreationFileTime(i, t); },                      \
         [&](const FileTime& t) { return to.Set##Kind##CreationFileTime(i, t); }) &&               \
     CopyValue<FileTime>(                                                                          \
         [&](FileTime& t) { return from.Get##Kind##ModifiedFileTime(i, t); },                      \
         [&](const FileTime& t) { return to.Set##Kind##ModifiedFileTime(i, t); }) &&               \
     CopyValue<Guid>([&](Guid& g) { return from.Get##Kind##GUID(i, g); },                          \
                     [&](const Guid& g) { return to.Set##Kind##GUID(i, g); }))

bool CopyDocumentBlocks(CRZM& from, CRZM& to)
{
    bool ok = true;
    const std::uint8_t cipher = to.RZMHasPassword();
    for (u32 i = 0; from.GetPenSetName(i) && *from.GetPenSetName(i); ++i) {
        const std::string name = from.GetPenSetName(i);
        ok = CopyData([&](u32* size) { return from.GetPenSet(i, nullptr, size); },
                      [&](const std::uint8_t* bytes, u32 size) {
                          return to.SetPenSet(i, name.c_str(), nullptr, bytes, size, Compressed,
                                              cipher) != 0;
                      }) &&
             COPY_TIMES_AND_GUID(PenSet) && ok;
    }
    for (u32 i = 0; *from.GetStampName(i); ++i) {
        const std::string name = from.GetStampName(i);
        ok = CopyData([&](u32* size) { return from.GetStamp(i, nullptr, size); },
                      [&](const std::uint8_t* bytes, u32 size) {
                          return to.SetStamp(i, name.c_str(), nullptr, bytes, size, Compressed,
                                             cipher) != 0;
                      }) &&
             COPY_TIMES_AND_GUID(Stamp) && ok;
    }
    for (u32 i = 0; i < from.GetNumUserBlocks(); ++i) {
        const std::string name = from.GetUserBlockName(i);
        ok = CopyData([&](u32* size) { return from.GetUserBlock(i, nullptr, size); },
                      [&](const std::uint8_t* bytes, u32 size) {
                          return to.SetUserBlock(i, name.c_str(), nullptr, bytes, size, Compressed,
                                                 cipher) != 0;
                      }) &&
             COPY_TIMES_AND_GUID(UserBlock) && ok;
    }
    return ok;
}

#define COPY_ADDRESS(Card)                                                                         \
    (to.Set##Card##Name(from.Get##Card##Name()) &&                                                 \
     to.Set##Card##Address(from.Get##Card##Address()) &&                                           \
     to.Set##Card##City(from.Get##Card##City()) && to.Set##Card##State(from.Get##Card##State()) && \
     to.Set##Card##Zip(from.Get##Card##Zip()) &&                                                   \
     to.Set##Card##Country(from.Get##Card##Country()) &&                                           \
     to.Set##Card##Phone(from.Get##Card##Phone()) && to.Set##Card##Fax(from.Get##Card##Fax()) &&   \
     to.Set##Card##EMail(from.Get##Card##EMail()) &&                                               \
     to.Set##Card##WebSite(from.Get##Card##WebSite()) &&                                           \
     CopyData([&](u32* size) { return from.Get##Card##Graphic(nullptr, size); },                   \
              [&](const std::uint8_t* bytes, u32 size) {                                           \
                  return to.Set##Card##Graphic(nullptr, bytes, size) != 0;                         \
              }) &&                                                                                \
     CopyValue<FileTime>([&](FileTime& t) { return from.Get##Card##CreationFileTime(t); },         \
                         [&](const FileTime& t) { return to.Set##Card##CreationFileTime(t); }) &&  \
     CopyValue<FileTime>([&](FileTime& t) { return from.Get##Card##ModifiedFileTime(t); },         \
                         [&](const FileTime& t) { return to.Set##Card##ModifiedFileTime(t); }) &&  \
     CopyValue<FileTime>(                                                                          \
         [&](FileTime& t) { return from.Get##Card##HeaderModifiedFileTime(t); },                   \
         [&](const FileTime& t) { return to.Set##Card##HeaderModifiedFileTime(t); }))

bool CopyAddresses(CRZM& from, CRZM& to)
{
    FileTime probe;
    bool ok = true;
    if (from.GetPlovigrapherCreationFileTime(probe) == 1)
        ok = COPY_ADDRESS(Plovigrapher) && ok;
    if (from.GetCustomerCreationFileTime(probe) == 1)
        ok = COPY_ADDRESS(Customer) && ok;
    return ok;
}

} // namespace

bool MakeMiniRZMDirect(CRZM& from, const std::string& password, const std::string& target)
{
    if (!from.m_bOpen)
        return Fail(LibraryError::NotOpen);
    LastError() = LibraryError::None;
    CRZM to(target.c_str(), password.c_str(), 1);
    if (!to.m_bOpen)
        return Fail(LibraryError::NotOpen);
    if (!to.m_bNewFile)
        return false; // an existing document is someone's: it is left as it is
    bool ok = CopyDirectory(from, to);
    for (u32 page = 0; page < from.GetNumPages(); ++page)
        ok = CopyPage(from, to, page) && ok;
    ok = CopyDocumentBlocks(from, to) && CopyAddresses(from, to) && ok;

    FileTime time;
    from.GetCreationFileTime(time);
    ok = to.SetCreationFileTime(time) && ok;
    from.GetModifiedFileTime(time);
    ok = to.SetModifiedFileTime(time) && ok;
    return to.Close() && ok;
}

bool MakeMiniRZM(const std::string& source, const std::string& password, const std::string& target)
{
    CRZM from(source.c_str(), password.c_str(), 0);
    return MakeMiniRZMDirect(from, password, target);
}

} // namespace rzm
