// The machinery under CRZM: the open file, the directory's properties, the records of every
// block, their lazy loading, and the writes that keep offsets and sizes consistent.
#pragma once

#include "rzm/container/rzm_records.h"
#include "rzm/format/block_head.h"
#include "rzm/format/directory.h"
#include "rzm/format/typed_headers.h"
#include "rzm/store/block_data.h"
#include "rzm/store/block_file.h"

#include <optional>
#include <string>
#include <vector>

namespace rzm {

/// The header format of a block record.
enum class HeaderFormat { FileEntry, Image, Drawing, Info, Company };

/// Names one block: its page (none for the document's own blocks), its kind and its record.
struct BlockRef {
    static constexpr std::uint32_t NoPage = 0xFFFFFFFF;

    std::uint32_t page = NoPage;
    std::uint16_t kind = 0;
    HeaderFormat format = HeaderFormat::FileEntry;
    tagRZMFileEntry* record = nullptr;

    bool OnPage() const { return page != NoPage; }
};

class DocumentCore {
public:
    DocumentCore(const char* fileName, const char* password, int openFlags);
    DocumentCore(const DocumentCore&) = delete;
    DocumentCore& operator=(const DocumentCore&) = delete;
    ~DocumentCore();

    /// Writes back and closes; false when any of it failed (the error is reported).
    bool Close();

    bool IsOpen() const { return open_; }
    bool IsNew() const { return newFile_; }
    bool Writable() const { return open_ && writable_; }
    const std::string& FileName() const { return fileName_; }
    const std::string& Password() const { return password_; }
    void SetPassword(std::string password) { password_ = std::move(password); }
    /// Block data is enciphered under the password.
    bool SecuresData() const { return !dir.Security.IsNil() && !password_.empty(); }
    /// The encryption byte for data a caller asks to encipher.
    std::uint8_t DataCipher(std::uint8_t asked) const { return SecuresData() ? asked : 0; }
    const std::string& TempFolder() const { return tempFolder_; }
    void DontDeleteOnClose() { sizeAfterCreation_ = 0; }
    std::uint64_t RefreshFileSize();
    std::uint32_t DirectoryOffset() const { return directoryOffset_; }
    /// Headers of blocks marked for encryption are enciphered from now on.
    void SetHeadersSecured(bool secured) { headerCipher_.secured = secured; }
    /// Some block is stored enciphered; a block that cannot be read counts as one.
    bool HasEncipheredBlocks();

    // Marks acted on at close.
    void MarkDirectoryChanged() { dirChanged_ = true; }
    void MarkHeaderTextsChanged() { headerTextsChanged_ = true; }
    void MarkModifiedSet() { modifiedSet_ = true; }
    void MarkHeaderModifiedSet() { headerModifiedSet_ = true; }

    // Lazy loading. False when the block does not exist or cannot be read.
    bool LoadPageBlock(std::uint32_t page);
    bool Load(const BlockRef& block);
    /// Loaded, or not in the file: the record can be used.
    bool Ready(const BlockRef& block);

    /// Writes a whole block: head, header and data. A new block goes where its kind belongs.
    /// On failure nothing of the records has changed; the file stays readable.
    bool WriteBlock(const BlockRef& block, const DataSource* source, bool compress);
    /// Replaces a block's stored header with bytes in stored form, keeping its data.
    bool ReplaceHeader(const BlockRef& block, platform::ByteView stored);
    /// Rewrites a block's header in place, moving what follows when its size changes.
    bool SaveHeader(const BlockRef& block);
    bool SavePageHeader(std::uint32_t page);
    /// Writes a page's information block, making it first when it has none.
    bool WriteInfoBlock(std::uint32_t page);
    bool DeleteBlock(const BlockRef& block);
    bool AddPage();

    /// The block's data as it was given, or its stored header.
    std::optional<platform::Bytes> ReadData(const BlockRef& block, bool plain);
    bool SaveData(const BlockRef& block, bool plain, const std::string& path);
    std::optional<platform::Bytes> ReadStoredHeader(const BlockRef& block);

    /// Where a new block of a page's kind goes, relative to the page.
    std::uint32_t NewPageOffset(std::uint32_t page, std::uint16_t kind) const;
    platform::FileTime Now() const;

    DirectoryProperties dir;
    std::vector<CRZMPage> pages;
    std::vector<tagRZMFileEntry> penSets;
    std::vector<tagRZMFileEntry> stampImages;
    std::vector<tagRZMFileEntry> userBlocks;
    tagRZMCompany shop;
    tagRZMCompany customer;
    /// Texts that the document-level date and time getters hand out.
    RZMTextCaches texts;
    std::string securityText;

private:
    void OpenFile(int openFlags);
    void CreateNew();
    void ReadDirectory();
    void BuildFromEntries(const std::vector<tagRZMDirEntry>& entries);
    void ScanBlocks();
    void ScanPage(std::uint64_t offset, const BlockHead& head);
    void CheckKeyToken() const;
    void WriteDirectoryBlock();
    std::vector<tagRZMDirEntry> CreateDirectoryEntries();
    bool WriteBack();

    std::uint64_t Position(const BlockRef& block) const;
    /// Where a block is written: where it stands, or where a new one of its kind goes.
    struct Placement {
        bool isNew;
        /// From the page's start, or from the file's for the document's own blocks.
        std::uint32_t relative;
        std::uint64_t at;
    };
    Placement Place(const BlockRef& block) const;
    /// The document takes writes, the block's page is read and the block, if stored, loaded.
    bool OpenForWrite(const BlockRef& block);
    BlockHead ReadHead(std::uint64_t offset, std::uint64_t limit) const;
    platform::Bytes EncodeHeader(const BlockRef& block);
    void DecodeHeader(const BlockRef& block, platform::ByteView stored, std::uint8_t encryption);
    void FinishLoad(const BlockRef& block);
    void StampHeaderTimes(const BlockRef& block);
    void AdjustRZMOffsets(std::uint64_t position, std::int64_t delta);
    void AdjustRZMPageOffsets(std::uint32_t page, std::uint32_t position, std::int64_t delta);
    /// Everything that the coming change writes lies in the page's head or at or after `from`;
    /// throws before anything changes when the file's bytes there cannot be kept for undoing.
    void WillChange(std::uint32_t page, std::uint64_t from);
    /// Makes the `oldSize` bytes at `start` take `newSize`, moving what follows and shifting
    /// every offset behind; inside a page, its blocks and its size follow.
    void Reshape(std::uint32_t page, std::uint64_t start, std::uint64_t oldSize,
                 std::uint64_t newSize);
    void WriteHead(std::uint64_t offset, std::uint16_t kind, const tagRZMFileEntry& record);
    void UpdateRZMBlockSize(std::uint64_t offset, std::uint32_t blockSize);
    void GrowPage(std::uint32_t page, std::int64_t delta);
    void CheckFits(std::int64_t growth) const;
    std::unique_ptr<Rc4> DataCipherFor(std::uint8_t encryption) const;
    /// Where a block's data lies in the file, as stored.
    struct StoredData {
        std::uint64_t offset = 0;
        std::uint32_t size = 0;
    };
    /// None for a block that has no data, cannot be loaded, or claims more stored bytes than data.
    std::optional<StoredData> DataOf(const BlockRef& block);
    void Report(const std::exception& failure);

    std::string fileName_;
    std::string password_;
    bool writable_ = false;
    bool open_ = false;
    bool newFile_ = false;
    bool closed_ = false;
    bool upgrade_ = false;
    bool dirChanged_ = false;
    bool headerTextsChanged_ = false;
    bool modifiedSet_ = false;
    bool headerModifiedSet_ = false;
    std::optional<BlockFile> file_;
    HeaderCipher headerCipher_;
    std::uint64_t fileSize_ = 0;
    std::uint64_t sizeAfterCreation_ = 0;
    std::uint32_t directoryOffset_ = 0;
    std::string tempFolder_;
};

} // namespace rzm
