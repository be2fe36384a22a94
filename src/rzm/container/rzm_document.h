// A layered document: one file holding pages (each a drawing with its pictures, redlines, stamps,
// information and user blocks) and the document's pen sets, stamp images, user blocks and
// address cards. Opening reads the directory only; each block's header is read when an accessor
// first needs it, and changed headers and the directory are written back at Close. Block data
// reaches the file at once, but everything from an open for writing to Close is one session: a
// writer that is killed before Close ends, or whose Close fails, leaves the document as it was
// when the session began.
//
// Conventions of every accessor: a page or list index out of range gives the empty value (0, "",
// null, 0.0, 0xFFFFFFFF for a lookup). Setters give 1 or 0. FileTime and Guid getters clear their
// argument and give 0 for a bad index or a missing block, -1 when the header cannot be read, 1
// when copied. Buffers that the document hands out are freed with RZMFree; texts belong to the
// document and stay valid until the same getter is called again.
//
// One object is used by one thread at a time.
#pragma once

#include "platform/export.h"
#include "rzm/container/rzm_records.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rzm {
class Accessors;
class DocumentCore;
} // namespace rzm

/// The file errors of multi-step writes travel as this inside the library.
class SHOPFLOOR_API CRZMException {};

class SHOPFLOOR_API CRZM {
public:
    using u8 = std::uint8_t;
    using u16 = std::uint16_t;
    using u32 = std::uint32_t;
    using i32 = std::int32_t;
    using FileTime = platform::FileTime;
    using Guid = platform::Guid;

    /// `openFlags` 0 opens an existing document for reading; 1 opens or creates it for writing.
    /// Never throws: `m_bOpen` tells whether it worked.
    CRZM(const char* fileName, const char* password, int openFlags);
    CRZM(const CRZM&) = delete;
    CRZM& operator=(const CRZM&) = delete;
    /// Writes back what Close would, if it was not called.
    virtual ~CRZM();

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);
    /// Frees a buffer that the document handed out.
    static void RZMFree(void* pointer);

    u32 m_bOpen = 0;
    u32 m_bNewFile = 0;

    // Lifecycle and file.

    /// Writes every changed header and the directory and closes the file. 1 when all of it reached
    /// the file; after 0 the thread's error information says what failed, and the document is as
    /// it was when this object opened it (a new one is gone). Once closed, the object answers as a
    /// document that did not open.
    int Close();
    /// A new document survives a close without changes.
    void DontDeleteOnClose();
    u32 GetRZMFileSize();
    u32 GetNumPages() const;
    /// A new empty file in the library's temporary folder, or "".
    std::string GetTempFileNameA();
    void FlushFileBuffer();
    /// The size of any file, 0 when it cannot be read.
    static u32 FileSize(const char* fileName);
    /// The file-format code of a file's or buffer's first bytes; 1 when it cannot be told.
    static u16 DetectFileType(const char* fileName, const u8* buffer, u32 size);
    static std::string RZMDate(const FileTime& time);
    static std::string RZMDate(const platform::SystemTime& time);
    static std::string RZMTime(const FileTime& time);
    static std::string RZMTime(const platform::SystemTime& time);
    /// Appends an empty page.
    int AddNewPageToFile();
    /// Kept for the callers that bind it: pictures are written through their own setters, and
    /// this writes nothing and gives 0.
    int SetImageBlock();

    // Document times and identifiers.

    const char* GetCreationDate();
    const char* GetCreationTime();
    const char* GetModifiedDate();
    const char* GetModifiedTime();
    double GetCreationDateTime();
    double GetModifiedDateTime();
    void GetCreationFileTime(FileTime& time);
    void GetModifiedFileTime(FileTime& time);
    int SetCreationFileTime(const FileTime& time);
    int SetModifiedFileTime(const FileTime& time);
    const char* GetDBGUID();
    const char* GetContainerGUID();
    const char* GetDisciplineGUID();
    int SetDBGUID(const char* text);
    int SetContainerGUID(const char* text);
    int SetDisciplineGUID(const char* text);
    void GetContainerGUIDModifiedFileTime(FileTime& time);
    void GetDisciplineGUIDModifiedFileTime(FileTime& time);
    int SetContainerGUIDModifiedFileTime(const FileTime& time);
    int SetDisciplineGUIDModifiedFileTime(const FileTime& time);
    const char* GetSecurityGUID();
    int SetSecurityGUID(const char* text);

    // Passwords.

    u8 RZMHasPassword();
    /// Stores the document's password in the directory, enciphered under `keyText`.
    int EncryptPassword(const char* keyText, u8 value);
    /// Recovers the stored password and makes it the document's.
    int DecryptPassword(const char* keyText);

    // Directory properties.

    u16 GetDirVersionMajor();
    u16 GetDirVersionMinor();
    const char* GetDirRelease();
    const char* GetDirVault();
    const char* GetDirAccount();
    const char* GetDirClient();
    const char* GetDirProject();
    const char* GetDirIssue();
    const char* GetDirDiscipline();
    const char* GetDirSeed();
    const char* GetDirSheet();
    const char* GetDirDescription();
    const char* GetDirCDSerialNum();
    const char* GetDirRevisionNumber();
    int SetDirRelease(const char* text);
    int SetDirVault(const char* text);
    int SetDirAccount(const char* text);
    int SetDirClient(const char* text);
    int SetDirProject(const char* text);
    int SetDirIssue(const char* text);
    int SetDirDiscipline(const char* text);
    int SetDirSeed(const char* text);
    int SetDirSheet(const char* text);
    int SetDirDescription(const char* text);
    int SetDirCDSerialNum(const char* text);
    int SetDirRevisionNumber(const char* text);
    void GetDirSheetModifiedFileTime(FileTime& time);
    void GetDirDescriptionModifiedFileTime(FileTime& time);
    void GetDirPrintSequenceModifiedFileTime(FileTime& time);
    void GetDirHeaderModifiedFileTime(FileTime& time);
    void GetDirLastSyncFileTime(FileTime& time);
    int SetDirSheetModifiedFileTime(const FileTime& time);
    int SetDirDescriptionModifiedFileTime(const FileTime& time);
    int SetDirPrintSequenceModifiedFileTime(const FileTime& time);
    int SetDirHeaderModifiedFileTime(const FileTime& time);
    int SetDirLastSyncFileTime(const FileTime& time);
    u32 GetDirPrintSequence();
    int SetDirPrintSequence(u32 value);
    int GetDirKeepRevisionHistory();
    int SetDirKeepRevisionHistory(int value);
    u32 GetDirActivePage();
    int SetDirActivePage(u32 value);
    int GetDirMiniRZM();
    int SetDirMiniRZM(int value);
    u32 GetDirCreationApp();
    int SetDirCreationApp(u32 value);
    u16 GetDirCreationAppVerMajor();
    u16 GetDirCreationAppVerMinor();
    int SetDirCreationAppVerMajor(u16 value);
    int SetDirCreationAppVerMinor(u16 value);
    int GetPageGUID(u32 page, Guid& guid);
    int SetPageGUID(u32 page, const Guid& guid);

    // The page's drawing.

    /// The drawing record; on a writable document a page without a drawing gets an empty one.
    tagRZMDrawing* DrawingData(u32 page);
    u32 GetDrawingSize(u32 page);
    u32 GetDrawingFileType(u32 page);
    u8* GetDrawing(u32 page, u8* buffer, u32* size);
    int SaveDrawingToFile(u32 page, const char* path);
    int SetDrawing(u32 page, const char* path, const u8* buffer, u32 size, u8 compress, u8 encrypt);
    const char* GetDrawingName(u32 page);
    int SetDrawingName(u32 page, const char* name);
    u32 GetDrawingWidth(u32 page);
    u32 GetDrawingHeight(u32 page);
    u32 GetDrawingHorzDPI(u32 page);
    u32 GetDrawingVertDPI(u32 page);
    u32 GetDrawingPaperWidth(u32 page);
    u32 GetDrawingPaperHeight(u32 page);
    int SetDrawingPaperWidth(u32 page, u32 value);
    int SetDrawingPaperHeight(u32 page, u32 value);
    u32 GetDrawingPaperHorzDPI(u32 page);
    u32 GetDrawingPaperVertDPI(u32 page);
    u32 GetDrawingUsesEmbeddedPens(u32 page);
    double GetDrawingRotation(u32 page);
    int SetDrawingRotation(u32 page, double value);
    u8 GetDrawingAlignment(u32 page);
    int SetDrawingAlignment(u32 page, u8 value);
    int GetDrawingGUID(u32 page, Guid& guid);
    int SetDrawingGUID(u32 page, const Guid& guid);
    u8 GetDrawingPaperUnits(u32 page);
    int SetDrawingPaperUnits(u32 page, u8 value);
    u8 GetDrawingDrawingUnits(u32 page);
    int SetDrawingDrawingUnits(u32 page, u8 value);
    i32 GetDrawingXOffset(u32 page);
    int SetDrawingXOffset(u32 page, i32 value);
    i32 GetDrawingYOffset(u32 page);
    int SetDrawingYOffset(u32 page, i32 value);
    u8 GetDrawingBorderRemoval(u32 page);
    int SetDrawingBorderRemoval(u32 page, u8 value);
    i32 GetDrawingBorderSize(u32 page);
    int SetDrawingBorderSize(u32 page, i32 value);
    int GetDrawingMirror(u32 page);
    int SetDrawingMirror(u32 page, int value);
    const char* GetDrawingCreationDate(u32 page);
    const char* GetDrawingCreationTime(u32 page);
    double GetDrawingCreationDateTime(u32 page);
    int GetDrawingCreationFileTime(u32 page, FileTime& time);
    int SetDrawingCreationFileTime(u32 page, const FileTime& time);
    const char* GetDrawingModifiedDate(u32 page);
    const char* GetDrawingModifiedTime(u32 page);
    double GetDrawingModifiedDateTime(u32 page);
    int GetDrawingModifiedFileTime(u32 page, FileTime& time);
    int SetDrawingModifiedFileTime(u32 page, const FileTime& time);
    const char* GetDrawingHeaderModifiedDate(u32 page);
    const char* GetDrawingHeaderModifiedTime(u32 page);
    double GetDrawingHeaderModifiedDateTime(u32 page);
    int GetDrawingHeaderModifiedFileTime(u32 page, FileTime& time);
    int SetDrawingHeaderModifiedFileTime(u32 page, const FileTime& time);
    u32 GetDrawingPenSetNum(u32 page);
    u32 GetDrawingPenSetSize(u32 page);
    const char* GetDrawingPenSetName(u32 page);
    u8* GetDrawingPenSet(u32 page, u8* buffer, u32* size);
    int SaveDrawingPenSetToFile(u32 page, const char* path);
    int SetDrawingPenSet(u32 page, const char* name, const char* path, const u8* buffer, u32 size,
                         u8 compress, u8 encrypt);

    // Previews, thumbnails and title blocks: pictures stored as given, never compressed.

    u32 GetPreviewSize(u32 page);
    u32 GetPreviewFileType(u32 page);
    u32 GetPreviewWidth(u32 page);
    u32 GetPreviewHeight(u32 page);
    u8* GetPreview(u32 page, u8* buffer, u32* size);
    int SavePreviewToFile(u32 page, const char* path);
    int SetPreview(u32 page, u32 width, u32 height, const char* path, const u8* buffer, u32 size);
    int GetPreviewCreationFileTime(u32 page, FileTime& time);
    int SetPreviewCreationFileTime(u32 page, const FileTime& time);
    int GetPreviewModifiedFileTime(u32 page, FileTime& time);
    int SetPreviewModifiedFileTime(u32 page, const FileTime& time);
    int GetPreviewGUID(u32 page, Guid& guid);
    int SetPreviewGUID(u32 page, const Guid& guid);
    u32 GetThumbnailSize(u32 page);
    u32 GetThumbnailFileType(u32 page);
    u32 GetThumbnailWidth(u32 page);
    u32 GetThumbnailHeight(u32 page);
    u8* GetThumbnail(u32 page, u8* buffer, u32* size);
    int SaveThumbnailToFile(u32 page, const char* path);
    int SetThumbnail(u32 page, u32 width, u32 height, const char* path, const u8* buffer, u32 size);
    int GetThumbnailCreationFileTime(u32 page, FileTime& time);
    int SetThumbnailCreationFileTime(u32 page, const FileTime& time);
    int GetThumbnailModifiedFileTime(u32 page, FileTime& time);
    int SetThumbnailModifiedFileTime(u32 page, const FileTime& time);
    int GetThumbnailGUID(u32 page, Guid& guid);
    int SetThumbnailGUID(u32 page, const Guid& guid);
    u32 GetTitleBlockSize(u32 page);
    u32 GetTitleBlockFileType(u32 page);
    u32 GetTitleBlockWidth(u32 page);
    u32 GetTitleBlockHeight(u32 page);
    u8* GetTitleBlock(u32 page, u8* buffer, u32* size);
    int SaveTitleBlockToFile(u32 page, const char* path);
    int SetTitleBlock(u32 page, u32 width, u32 height, const char* path, const u8* buffer,
                      u32 size);
    int GetTitleBlockCreationFileTime(u32 page, FileTime& time);
    int SetTitleBlockCreationFileTime(u32 page, const FileTime& time);
    int GetTitleBlockModifiedFileTime(u32 page, FileTime& time);
    int SetTitleBlockModifiedFileTime(u32 page, const FileTime& time);
    int GetTitleBlockGUID(u32 page, Guid& guid);
    int SetTitleBlockGUID(u32 page, const Guid& guid);
    int DeleteTitleBlock(u32 page);

    // Redline layers.

    u32 GetNumRedLines(u32 page);
    u32 GetRedLineSize(u32 page, u32 index);
    u32 GetRedLineFileType(u32 page, u32 index);
    u8* GetRedLine(u32 page, u32 index, u8* buffer, u32* size);
    int SaveRedLineToFile(u32 page, u32 index, const char* path);
    int SetRedLine(u32 page, u32 index, const char* path, const u8* buffer, u32 size, u8 compress,
                   u8 encrypt);
    u32 GetRedLineHeaderSize(u32 page, u32 index);
    /// The header exactly as stored, enciphered when the block is.
    u8* GetRedLineHeader(u32 page, u32 index, u8* buffer, u32* size);
    int SaveRedLineHeaderToFile(u32 page, u32 index, const char* path);
    int SetRedLineHeader(u32 page, u32 index, const char* path, const u8* buffer, u32 size);
    const char* GetRedLineAuthor(u32 page, u32 index);
    int SetRedLineAuthor(u32 page, u32 index, const char* text);
    const char* GetRedLineDescription(u32 page, u32 index);
    int SetRedLineDescription(u32 page, u32 index, const char* text);
    int GetRedLineActive(u32 page, u32 index);
    int SetRedLineActive(u32 page, u32 index, u8 value);
    const char* GetRedLineCreationDate(u32 page, u32 index);
    const char* GetRedLineCreationTime(u32 page, u32 index);
    double GetRedLineCreationDateTime(u32 page, u32 index);
    int GetRedLineCreationFileTime(u32 page, u32 index, FileTime& time);
    int SetRedLineCreationFileTime(u32 page, u32 index, const FileTime& time);
    const char* GetRedLineModifiedDate(u32 page, u32 index);
    const char* GetRedLineModifiedTime(u32 page, u32 index);
    double GetRedLineModifiedDateTime(u32 page, u32 index);
    int GetRedLineModifiedFileTime(u32 page, u32 index, FileTime& time);
    int SetRedLineModifiedFileTime(u32 page, u32 index, const FileTime& time);
    const char* GetRedLineHeaderModifiedDate(u32 page, u32 index);
    const char* GetRedLineHeaderModifiedTime(u32 page, u32 index);
    double GetRedLineHeaderModifiedDateTime(u32 page, u32 index);
    int GetRedLineHeaderModifiedFileTime(u32 page, u32 index, FileTime& time);
    int SetRedLineHeaderModifiedFileTime(u32 page, u32 index, const FileTime& time);

    // Stamps placed on a page. The placement names its image, which the document keeps once.

    u32 GetNumStamps(u32 page);
    u32 GetStampNumber(u32 page, const char* name);
    /// The placement record; at index = count a new one that the next SetStamp writes.
    tagRZMDrawing* StampData(u32 page, u32 index);
    int SetStamp(u32 page, u32 index, const char* name, const char* password, const char* path,
                 const u8* buffer, u32 size, u8 compress, u8 encrypt);
    u32 GetStampSize(u32 page, u32 index);
    u32 GetStampFileType(u32 page, u32 index);
    u8* GetStamp(u32 page, u32 index, u8* buffer, u32* size);
    int SaveStampToFile(u32 page, u32 index, const char* path);
    u32 GetStampWidth(u32 page, u32 index);
    u32 GetStampHeight(u32 page, u32 index);
    u32 GetStampHorzDPI(u32 page, u32 index);
    u32 GetStampVertDPI(u32 page, u32 index);
    u32 GetStampXOffset(u32 page, u32 index);
    int SetStampXOffset(u32 page, u32 index, i32 value);
    u32 GetStampYOffset(u32 page, u32 index);
    int SetStampYOffset(u32 page, u32 index, i32 value);
    u32 GetStampAlignment(u32 page, u32 index);
    int SetStampAlignment(u32 page, u32 index, i32 value);
    const char* GetStampName(u32 page, u32 index);
    int SetStampName(u32 page, u32 index, const char* text);
    const char* GetStampAuthor(u32 page, u32 index);
    int SetStampAuthor(u32 page, u32 index, const char* text);
    const char* GetStampDescription(u32 page, u32 index);
    int SetStampDescription(u32 page, u32 index, const char* text);
    int GetStampActive(u32 page, u32 index);
    int SetStampActive(u32 page, u32 index, u8 value);
    const char* GetStampPassword(u32 page, u32 index);
    int SetStampPassword(u32 page, u32 index, const char* oldPassword, const char* newPassword);
    int DeleteStamp(u32 page, u32 index);
    int GetStampGUID(u32 page, u32 index, Guid& guid);
    int SetStampGUID(u32 page, u32 index, const Guid& guid);
    const char* GetStampCreationDate(u32 page, u32 index);
    const char* GetStampCreationTime(u32 page, u32 index);
    double GetStampCreationDateTime(u32 page, u32 index);
    int GetStampCreationFileTime(u32 page, u32 index, FileTime& time);
    int SetStampCreationFileTime(u32 page, u32 index, const FileTime& time);
    const char* GetStampModifiedDate(u32 page, u32 index);
    const char* GetStampModifiedTime(u32 page, u32 index);
    double GetStampModifiedDateTime(u32 page, u32 index);
    int GetStampModifiedFileTime(u32 page, u32 index, FileTime& time);
    int SetStampModifiedFileTime(u32 page, u32 index, const FileTime& time);
    const char* GetStampHeaderModifiedDate(u32 page, u32 index);
    const char* GetStampHeaderModifiedTime(u32 page, u32 index);
    double GetStampHeaderModifiedDateTime(u32 page, u32 index);
    int GetStampHeaderModifiedFileTime(u32 page, u32 index, FileTime& time);
    int SetStampHeaderModifiedFileTime(u32 page, u32 index, const FileTime& time);
    u32 GetStampHeaderSize(u32 page, u32 index);
    u8* GetStampHeader(u32 page, u32 index, u8* buffer, u32* size);
    int SaveStampHeaderToFile(u32 page, u32 index, const char* path);
    int SetStampHeader(u32 page, u32 index, const char* path, const u8* buffer, u32 size);
    u32 GetStampPenSetNum(u32 page, u32 index);
    u32 GetStampPenSetSize(u32 page, u32 index);
    const char* GetStampPenSetName(u32 page, u32 index);
    u8* GetStampPenSet(u32 page, u32 index, u8* buffer, u32* size);
    int SaveStampPenSetToFile(u32 page, u32 index, const char* path);

    // The document's stamp images, by their own index.

    u32 GetStampSize(u32 index);
    u32 GetStampFileType(u32 index);
    /// "" past the last image, which is how callers find the end.
    const char* GetStampName(u32 index);
    u8* GetStamp(u32 index, u8* buffer, u32* size);
    int SaveStampToFile(u32 index, const char* path);
    int SetStamp(u32 index, const char* name, const char* path, const u8* buffer, u32 size,
                 u8 compress, u8 encrypt);
    int GetStampCreationFileTime(u32 index, FileTime& time);
    int SetStampCreationFileTime(u32 index, const FileTime& time);
    int GetStampModifiedFileTime(u32 index, FileTime& time);
    int SetStampModifiedFileTime(u32 index, const FileTime& time);
    int GetStampGUID(u32 index, Guid& guid);
    int SetStampGUID(u32 index, const Guid& guid);

    // Stamp previews: through the placement of the same name, or by their own index (Direct).

    u32 GetNumStampPreviews(u32 page);
    u32 GetStampPreviewSize(u32 page, u32 stamp);
    u32 GetStampPreviewFileType(u32 page, u32 stamp);
    u32 GetStampPreviewWidth(u32 page, u32 stamp);
    u32 GetStampPreviewHeight(u32 page, u32 stamp);
    u8* GetStampPreview(u32 page, u32 stamp, u8* buffer, u32* size);
    int SaveStampPreviewToFile(u32 page, u32 stamp, const char* path);
    int SetStampPreview(u32 page, u32 stamp, u32 width, u32 height, const char* path,
                        const u8* buffer, u32 size);
    i32 GetStampPreviewXOffset(u32 page, u32 stamp);
    int SetStampPreviewXOffset(u32 page, u32 stamp, i32 value);
    i32 GetStampPreviewYOffset(u32 page, u32 stamp);
    int SetStampPreviewYOffset(u32 page, u32 stamp, i32 value);
    const char* GetStampPreviewNameDirect(u32 page, u32 index);
    u32 GetStampPreviewWidthDirect(u32 page, u32 index);
    u32 GetStampPreviewHeightDirect(u32 page, u32 index);
    u8* GetStampPreviewDirect(u32 page, u32 index, u8* buffer, u32* size);
    int SaveStampPreviewToFileDirect(u32 page, u32 index, const char* path);
    int SetStampPreview(u32 page, u32 index, const char* name, u32 width, u32 height,
                        const char* path, const u8* buffer, u32 size);
    int GetStampPreviewCreationFileTime(u32 page, u32 index, FileTime& time);
    int SetStampPreviewCreationFileTime(u32 page, u32 index, const FileTime& time);
    int GetStampPreviewModifiedFileTime(u32 page, u32 index, FileTime& time);
    int SetStampPreviewModifiedFileTime(u32 page, u32 index, const FileTime& time);
    int GetStampPreviewGUID(u32 page, u32 index, Guid& guid);
    int SetStampPreviewGUID(u32 page, u32 index, const Guid& guid);

    // The page's information block.

    u32 GetInfoBlockSize(u32 page);
    u8* GetInfoBlock(u32 page, u8* buffer, u32* size);
    int SaveInfoBlockToFile(u32 page, const char* path);
    int SetInfoBlock(u32 page, const char* path, const u8* buffer, u32 size);
    const char* GetInfoAuthor(u32 page);
    int SetInfoAuthor(u32 page, const char* text);
    int GetInfoRedLineFlag(u32 page);
    int SetInfoRedLineFlag(u32 page, int value);
    int GetInfoDigitallyCreated(u32 page);
    int SetInfoDigitallyCreated(u32 page, int value);
    int GetInfoStampFlag(u32 page);
    int SetInfoStampFlag(u32 page, int value);
    int GetInfoPloviScan(u32 page);
    int SetInfoPloviScan(u32 page, int value);
    const char* GetInfoParentModifiedDate(u32 page);
    const char* GetInfoParentModifiedTime(u32 page);
    double GetInfoParentModifiedDateTime(u32 page);
    int SetInfoParentModifiedDateTime(u32 page, double date);
    int GetInfoParentModifiedFileTime(u32 page, FileTime& time);
    int SetInfoParentModifiedFileTime(u32 page, const FileTime& time);
    const char* GetInfoCreationDate(u32 page);
    const char* GetInfoCreationTime(u32 page);
    double GetInfoCreationDateTime(u32 page);
    int GetInfoCreationFileTime(u32 page, FileTime& time);
    int SetInfoCreationFileTime(u32 page, const FileTime& time);
    const char* GetInfoModifiedDate(u32 page);
    const char* GetInfoModifiedTime(u32 page);
    double GetInfoModifiedDateTime(u32 page);
    int GetInfoModifiedFileTime(u32 page, FileTime& time);
    int SetInfoModifiedFileTime(u32 page, const FileTime& time);
    int GetInfoGUID(u32 page, Guid& guid);
    int SetInfoGUID(u32 page, const Guid& guid);

    // Pen sets of the document.

    u32 GetPenSetSize(u32 index);
    /// "" past the last pen set, null when its header cannot be read.
    const char* GetPenSetName(u32 index);
    u8* GetPenSet(u32 index, u8* buffer, u32* size);
    int SavePenSetToFile(u32 index, const char* path);
    int SetPenSet(u32 index, const char* name, const char* path, const u8* buffer, u32 size,
                  u8 compress, u8 encrypt);
    int GetPenSetCreationFileTime(u32 index, FileTime& time);
    int SetPenSetCreationFileTime(u32 index, const FileTime& time);
    int GetPenSetModifiedFileTime(u32 index, FileTime& time);
    int SetPenSetModifiedFileTime(u32 index, const FileTime& time);
    int GetPenSetGUID(u32 index, Guid& guid);
    int SetPenSetGUID(u32 index, const Guid& guid);

    // User blocks of the document, and of a page (the forms with the page first). Names are
    // found without regard to case.

    u32 GetNumUserBlocks();
    const char* GetUserBlockName(u32 index);
    u32 GetUserBlockNumber(const char* name);
    u32 GetUserBlockSize(u32 index);
    u32 GetUserBlockSize(const char* name);
    u8* GetUserBlock(u32 index, u8* buffer, u32* size);
    u8* GetUserBlock(const char* name, u8* buffer, u32* size);
    int SaveUserBlockToFile(u32 index, const char* path);
    int SaveUserBlockToFile(const char* name, const char* path);
    int SetUserBlock(u32 index, const char* name, const char* path, const u8* buffer, u32 size,
                     u8 compress, u8 encrypt);
    int SetUserBlock(const char* name, const char* path, const u8* buffer, u32 size, u8 compress,
                     u8 encrypt);
    int DeleteUserBlock(u32 index);
    int DeleteUserBlock(const char* name);
    int GetUserBlockCreationFileTime(u32 index, FileTime& time);
    int SetUserBlockCreationFileTime(u32 index, const FileTime& time);
    int GetUserBlockModifiedFileTime(u32 index, FileTime& time);
    int SetUserBlockModifiedFileTime(u32 index, const FileTime& time);
    int GetUserBlockGUID(u32 index, Guid& guid);
    int SetUserBlockGUID(u32 index, const Guid& guid);

    u32 GetNumUserBlocks(u32 page);
    const char* GetUserBlockName(u32 page, u32 index);
    u32 GetUserBlockNumber(u32 page, const char* name);
    u32 GetUserBlockSize(u32 page, u32 index);
    u32 GetUserBlockSize(u32 page, const char* name);
    u8* GetUserBlock(u32 page, u32 index, u8* buffer, u32* size);
    u8* GetUserBlock(u32 page, const char* name, u8* buffer, u32* size);
    int SaveUserBlockToFile(u32 page, u32 index, const char* path);
    int SaveUserBlockToFile(u32 page, const char* name, const char* path);
    int SetPageUserBlock(u32 page, u32 index, const char* name, const char* path, const u8* buffer,
                         u32 size, u8 compress, u8 encrypt);
    int SetPageUserBlock(u32 page, const char* name, const char* path, const u8* buffer, u32 size,
                         u8 compress, u8 encrypt);
    int DeleteUserBlock(u32 page, u32 index);
    int DeleteUserBlock(u32 page, const char* name);
    int GetUserBlockCreationFileTime(u32 page, u32 index, FileTime& time);
    int SetUserBlockCreationFileTime(u32 page, u32 index, const FileTime& time);
    int GetUserBlockModifiedFileTime(u32 page, u32 index, FileTime& time);
    int SetUserBlockModifiedFileTime(u32 page, u32 index, const FileTime& time);
    int GetUserBlockGUID(u32 page, u32 index, Guid& guid);
    int SetUserBlockGUID(u32 page, u32 index, const Guid& guid);

    // The shop's address card (Plovigrapher) and the customer's.

    const char* GetPlovigrapherName();
    const char* GetPlovigrapherAddress();
    const char* GetPlovigrapherCity();
    const char* GetPlovigrapherState();
    const char* GetPlovigrapherZip();
    const char* GetPlovigrapherCountry();
    const char* GetPlovigrapherPhone();
    const char* GetPlovigrapherFax();
    const char* GetPlovigrapherEMail();
    const char* GetPlovigrapherWebSite();
    int SetPlovigrapherName(const char* text);
    int SetPlovigrapherAddress(const char* text);
    int SetPlovigrapherCity(const char* text);
    int SetPlovigrapherState(const char* text);
    int SetPlovigrapherZip(const char* text);
    int SetPlovigrapherCountry(const char* text);
    int SetPlovigrapherPhone(const char* text);
    int SetPlovigrapherFax(const char* text);
    int SetPlovigrapherEMail(const char* text);
    int SetPlovigrapherWebSite(const char* text);
    u32 GetPlovigrapherGraphicSize();
    u8* GetPlovigrapherGraphic(u8* buffer, u32* size);
    int SavePlovigrapherGraphicToFile(const char* path);
    int SetPlovigrapherGraphic(const char* path, const u8* buffer, u32 size);
    int GetPlovigrapherCreationFileTime(FileTime& time);
    int SetPlovigrapherCreationFileTime(const FileTime& time);
    int GetPlovigrapherModifiedFileTime(FileTime& time);
    int SetPlovigrapherModifiedFileTime(const FileTime& time);
    int GetPlovigrapherHeaderModifiedFileTime(FileTime& time);
    int SetPlovigrapherHeaderModifiedFileTime(const FileTime& time);

    const char* GetCustomerName();
    const char* GetCustomerAddress();
    const char* GetCustomerCity();
    const char* GetCustomerState();
    const char* GetCustomerZip();
    const char* GetCustomerCountry();
    const char* GetCustomerPhone();
    const char* GetCustomerFax();
    const char* GetCustomerEMail();
    const char* GetCustomerWebSite();
    int SetCustomerName(const char* text);
    int SetCustomerAddress(const char* text);
    int SetCustomerCity(const char* text);
    int SetCustomerState(const char* text);
    int SetCustomerZip(const char* text);
    int SetCustomerCountry(const char* text);
    int SetCustomerPhone(const char* text);
    int SetCustomerFax(const char* text);
    int SetCustomerEMail(const char* text);
    int SetCustomerWebSite(const char* text);
    u32 GetCustomerGraphicSize();
    u8* GetCustomerGraphic(u8* buffer, u32* size);
    int SaveCustomerGraphicToFile(const char* path);
    int SetCustomerGraphic(const char* path, const u8* buffer, u32 size);
    int GetCustomerCreationFileTime(FileTime& time);
    int SetCustomerCreationFileTime(const FileTime& time);
    int GetCustomerModifiedFileTime(FileTime& time);
    int SetCustomerModifiedFileTime(const FileTime& time);
    int GetCustomerHeaderModifiedFileTime(FileTime& time);
    int SetCustomerHeaderModifiedFileTime(const FileTime& time);

    // Bringing two copies together.

    u32 GetTimeSnapShotSize();
    u8* CreateTimeSnapShot(u8* buffer, u32* size);
    static int FindGUIDInSnapShot(Guid guid, const u8* snapShot, u32 length);
    int CreateTransferRZMFromSnapShot(const u8* snapShot, u32 length, const char* fileName,
                                      int embed, int withoutDrawingData);
    int UpdateFromRZM(CRZM* other);
    int UpdateFromSnapShot(const u8* snapShot, u32 length, int& changed);

    /// The machinery under the accessors, for the library's own document functions.
    rzm::DocumentCore& Core() { return *core_; }

private:
    std::unique_ptr<rzm::DocumentCore> core_;
    std::unique_ptr<rzm::Accessors> access_;
};
