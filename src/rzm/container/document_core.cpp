// Opening, creating and closing a layered document.
#include "rzm/container/document_core.h"

#include "platform/files.h"
#include "rzm/startup/library_state.h"

#include <cerrno>

namespace rzm {

DocumentCore::DocumentCore(const char* fileName, const char* password, int openFlags)
    : fileName_(fileName ? fileName : ""),
      password_(password ? password : ""),
      writable_(openFlags != 0),
      tempFolder_(LibraryTempFolder())
{
    headerCipher_.passPhrase = HeaderPassPhrase();
    try {
        OpenFile(openFlags);
    } catch (const std::exception& failure) {
        Report(failure);
        open_ = false;
    }
    if (!open_) {
        // A file that was empty when this object took it goes again, also when its head or
        // directory was written in part.
        const bool madeEmpty = file_ && writable_ && (newFile_ || fileSize_ == 0);
        file_.reset();
        if (madeEmpty)
            platform::RemoveFile(fileName_);
        closed_ = true;
    }
}

DocumentCore::~DocumentCore()
{
    Close();
}

void DocumentCore::Report(const std::exception& failure)
{
    if (const auto* store = dynamic_cast<const StoreError*>(&failure))
        ReportRZMError(store->Status(), fileName_);
    else if (dynamic_cast<const std::bad_alloc*>(&failure))
        ReportRZMError(Status::OutOfMemory, fileName_);
    else
        ReportRZMError(Status::IoError, fileName_);
}

platform::FileTime DocumentCore::Now() const
{
    return UtcNow();
}

std::uint64_t DocumentCore::RefreshFileSize()
{
    if (file_)
        fileSize_ = file_->Size();
    return fileSize_;
}

void DocumentCore::OpenFile(int openFlags)
{
    if (fileName_.empty())
        return;
    if (!writable_ && !platform::FileExists(fileName_))
        return;
    file_ =
        BlockFile::Open(fileName_, writable_ ? BlockFile::Access::Write : BlockFile::Access::Read);
    if (!file_)
        return; // Still locked by another after every attempt: no error record, by design.
    fileSize_ = file_->Size();
    if (fileSize_ == 0) {
        if (openFlags == 0)
            throw StoreError(Status::IoError, fileName_ + " is empty, not a layered document.");
        newFile_ = true;
        CreateNew();
        return;
    }
    ReadDirectory();
    open_ = true;
    if (writable_ &&
        (dir.FormatMajor != CurrentFormatMajor || dir.FormatMinor != CurrentFormatMinor))
        upgrade_ = true;
}

void DocumentCore::CreateNew()
{
    file_->WriteAt(0, Magic);
    fileSize_ = MagicSize;
    const platform::FileTime now = Now();
    dir.Created = dir.Modified = dir.HeaderModified = now;
    dir.PrintSequenceModified = dir.SheetModified = dir.DescriptionModified = now;
    dir.ContainerGuidModified = dir.DisciplineGuidModified = now;
    directoryOffset_ = MagicSize;
    WriteDirectoryBlock();
    sizeAfterCreation_ = RefreshFileSize();
    open_ = true;
}

bool DocumentCore::Close()
{
    if (closed_)
        return true;
    closed_ = true;
    bool whole = true;
    if (open_ && writable_)
        whole = WriteBack();
    try {
        if (newFile_)
            RefreshFileSize();
        // A session that could not be written back whole would leave neither the old document
        // nor the new one, so none of it stays.
        if (file_ && whole)
            file_->Close();
        else if (file_)
            file_->Abandon();
    } catch (const std::exception& failure) {
        Report(failure);
        whole = false;
    }
    file_.reset();
    // A new document goes when nothing was added to it, or when what was added did not stay.
    const bool unchanged = sizeAfterCreation_ != 0 && fileSize_ == sizeAfterCreation_;
    if (open_ && newFile_ && (unchanged || !whole))
        platform::RemoveFile(fileName_);
    open_ = false;
    return whole;
}

// Every changed header, then the directory. Each failure is reported and makes the close fail,
// but the rest is still written so that as much as possible reaches the file.
bool DocumentCore::WriteBack()
{
    bool whole = true;
    const auto save = [&](const BlockRef& block) {
        if (!block.record->Exists() || !(block.record->Changed || upgrade_))
            return;
        if (!block.record->Loaded && !Load(block)) {
            whole = false;
            return;
        }
        if (!SaveHeader(block))
            whole = false;
    };
    for (std::uint32_t row = 0; row < pages.size(); ++row) {
        CRZMPage& page = pages[row];
        if ((page.Changed || upgrade_) && !SavePageHeader(row))
            whole = false;
        save({row, PageKind::Drawing, HeaderFormat::Drawing, &page.Drawing});
        save({row, PageKind::Preview, HeaderFormat::Image, &page.Preview});
        save({row, PageKind::Thumbnail, HeaderFormat::Image, &page.Thumbnail});
        save({row, PageKind::TitleBlock, HeaderFormat::Image, &page.TitleBlock});
        if ((page.Info.Changed || (upgrade_ && page.Info.Exists())) && !WriteInfoBlock(row))
            whole = false;
        for (auto& redLine : page.RedLines)
            save({row, PageKind::RedLine, HeaderFormat::Drawing, &redLine});
        for (auto& stamp : page.Stamps)
            save({row, PageKind::Stamp, HeaderFormat::Drawing, &stamp});
        for (auto& preview : page.StampPreviews)
            save({row, PageKind::StampPreview, HeaderFormat::Image, &preview});
        for (auto& user : page.UserBlocks)
            save({row, PageKind::UserBlock, HeaderFormat::FileEntry, &user});
    }
    // An address card that only its texts were given to is made here.
    for (auto [kind, company] :
         {std::pair{DocKind::Shop, &shop}, std::pair{DocKind::Customer, &customer}}) {
        const BlockRef block{BlockRef::NoPage, kind, HeaderFormat::Company, company};
        if (company->Exists())
            save(block);
        else if (company->Changed) {
            if (company->Created.ticks == 0)
                company->Created = Now();
            if (company->HeaderModified.ticks == 0)
                company->HeaderModified = company->Created;
            if (company->Modified.ticks == 0)
                company->Modified = company->Created;
            company->HeaderModifiedSet = true;
            if (company->Guid.IsNil())
                company->Guid = platform::Guid::Generate();
            company->DataSize = 0;
            if (!WriteBlock(block, nullptr, false))
                whole = false;
        }
    }
    for (auto& entry : penSets)
        save({BlockRef::NoPage, DocKind::PenSet, HeaderFormat::FileEntry, &entry});
    for (auto& entry : stampImages)
        save({BlockRef::NoPage, DocKind::StampImage, HeaderFormat::FileEntry, &entry});
    for (auto& entry : userBlocks)
        save({BlockRef::NoPage, DocKind::UserBlock, HeaderFormat::FileEntry, &entry});

    if (dirChanged_ || upgrade_) {
        try {
            if (!newFile_ && !modifiedSet_)
                dir.Modified = Now();
            WriteDirectoryBlock();
            if (const auto point = platform::FromFileTime(dir.Modified))
                platform::SetModifiedTime(file_->Path(), *point);
        } catch (const std::exception& failure) {
            Report(failure);
            whole = false;
        }
    }
    return whole;
}

} // namespace rzm
