#include "rzm/library/page_image.h"

#include "graphics/drawing/drawing_file.h"
#include "platform/error.h"
#include "platform/files.h"
#include "rzm/library/drawing_record.h"
#include "rzm/pictures/image_tree.h"
#include "rzm/pictures/library_error.h"
#include "rzm/pictures/module_defaults.h"

#include <mutex>
#include <set>

namespace rzm {
namespace {

using records::Image;

/// The files that pages were saved into, so that only they are ever deleted.
class TemporaryFiles {
public:
    void Add(const std::string& path)
    {
        const std::lock_guard lock(mutex_);
        paths_.insert(path);
    }

    /// True when the file was one of them; it is forgotten.
    bool Forget(const std::string& path)
    {
        const std::lock_guard lock(mutex_);
        return paths_.erase(path) != 0;
    }

private:
    std::mutex mutex_;
    std::set<std::string> paths_;
};

TemporaryFiles& MadeFiles()
{
    static TemporaryFiles files;
    return files;
}

/// Hands out a buffer of the document as bytes of our own.
platform::Bytes TakeBuffer(std::uint8_t* buffer, std::uint32_t size)
{
    platform::Bytes bytes(buffer, buffer + size);
    CRZM::RZMFree(buffer);
    return bytes;
}

/// The page's drawing, or a stamp's, in memory or in a new temporary file. False when it has no
/// data.
template <class Get, class Save>
bool AttachData(CRZM& document, Image& drawing, const std::string& givenFile, bool inMemory,
                Get get, Save save)
{
    if (inMemory) {
        std::uint32_t size = 0;
        std::uint8_t* buffer = get(&size);
        if (!buffer || size == 0)
            return false;
        drawing.SetBuffer(TakeBuffer(buffer, size));
        return true;
    }
    const std::string file = givenFile.empty() ? document.GetTempFileNameA() : givenFile;
    if (file.empty())
        return false;
    if (!save(file.c_str())) {
        if (givenFile.empty())
            platform::RemoveFile(file); // made for the data, which is not there
        return false;
    }
    MadeFiles().Add(file);
    drawing.FileName = file;
    drawing.DataSize = platform::GetFileInfo(file) ? platform::GetFileInfo(file)->size : 0;
    return true;
}

/// A temporary copy of an embedded pen set, or "" when there is none.
template <class Save>
std::string SavePenSet(CRZM& document, Save save)
{
    const std::string file = document.GetTempFileNameA();
    if (file.empty())
        return {};
    if (!save(file.c_str())) {
        platform::RemoveFile(file);
        return {};
    }
    MadeFiles().Add(file);
    return file;
}

bool Detect(Image& drawing)
{
    try {
        graphics::DetectImageFile(drawing);
        return drawing.FileFormat != records::FileFormat::None &&
               drawing.FileFormat != records::FileFormat::Unknown;
    } catch (const platform::Error&) {
        return false;
    }
}

bool Validate(Image& drawing)
{
    try {
        graphics::OpenDrawing(drawing);
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

/// Adds the page's stamps as members. False when one that has data cannot be opened.
bool AddStamps(CRZM& document, std::uint32_t page, Image& drawing, bool inMemory)
{
    const std::uint32_t count = document.GetNumStamps(page);
    for (std::uint32_t i = 0; i < count; ++i) {
        const tagRZMDrawing* record = document.StampData(page, i);
        if (!record)
            continue;
        auto stamp = AllocImage();
        drawing.Close();
        stamp->Stored() = drawing.Stored();
        const bool hasData = AttachData(
            document, *stamp, {}, inMemory,
            [&](std::uint32_t* size) { return document.GetStamp(page, i, nullptr, size); },
            [&](const char* file) { return document.SaveStampToFile(page, i, file) != 0; });
        if (!hasData)
            continue; // a stamp whose data cannot be had is left out
        RZMDrawingToPImage(*record, *stamp);
        if (inMemory)
            stamp->FileName = records::MemoryFileName;
        stamp->PenSetFileName = Defaults().job.PenSet;
        if (!record->PenSetName.empty() && document.GetStampPenSetSize(page, i) > 0) {
            const std::string penSet = SavePenSet(document, [&](const char* file) {
                return document.SaveStampPenSetToFile(page, i, file) != 0;
            });
            if (!penSet.empty())
                stamp->PenSetFileName = penSet;
        }
        if (!Detect(*stamp) || !Validate(*stamp)) {
            DeleteRZMTempFiles(*stamp);
            return false;
        }
        stamp->MemberKind = 1;
        stamp->Visible = record->Active != 0;
        drawing.AddMember(std::move(stamp));
    }
    return true;
}

} // namespace

std::unique_ptr<Image> RZMToPImage(CRZM& document, std::uint32_t page,
                                   const PageImageOptions& options)
{
    if (!document.m_bOpen) {
        Fail(LibraryError::NotOpen);
        return nullptr;
    }
    LastError() = LibraryError::None;
    // A page that is not there, or has no drawing data (a mini document), gives no drawing.
    const tagRZMDrawing* record = document.DrawingData(page);
    if (!record) {
        Fail(LibraryError::Drawing);
        return nullptr;
    }

    auto drawing = AllocImage();
    const bool hasData = AttachData(
        document, *drawing, options.drawingFile, options.inMemory,
        [&](std::uint32_t* size) { return document.GetDrawing(page, nullptr, size); },
        [&](const char* file) { return document.SaveDrawingToFile(page, file) != 0; });
    if (!hasData) {
        Fail(LibraryError::Drawing);
        return nullptr;
    }
    if (!Detect(*drawing)) {
        DeleteRZMTempFiles(*drawing);
        Fail(LibraryError::Drawing);
        return nullptr;
    }

    drawing->Visible = true;
    drawing->RenderScale = 1.0;
    drawing->Rasterise = false;
    const records::FileFormat detected = drawing->FileFormat;
    RZMDrawingToPImage(*record, *drawing);
    drawing->FileFormat = detected;
    drawing->PenSetFileName.clear();
    if (!record->PenSetName.empty() && document.GetDrawingPenSetSize(page) > 0)
        drawing->PenSetFileName = SavePenSet(document, [&](const char* file) {
            return document.SaveDrawingPenSetToFile(page, file) != 0;
        });
    if (!Validate(*drawing)) {
        DeleteRZMTempFiles(*drawing);
        Fail(LibraryError::Drawing);
        return nullptr;
    }
    drawing->PaperWidth = static_cast<int>(record->PaperWidth);
    drawing->PaperHeight = static_cast<int>(record->PaperHeight);
    drawing->Units = records::Units::Inches;
    drawing->RenderState.reset();

    if (!AddStamps(document, page, *drawing, options.inMemory)) {
        DeleteRZMTempFiles(*drawing);
        Fail(LibraryError::Drawing);
        return nullptr;
    }
    return drawing;
}

std::unique_ptr<Image> RZMToPImage(const std::string& file, const std::string& password,
                                   std::uint32_t page, const PageImageOptions& options)
{
    CRZM document(file.c_str(), password.c_str(), 0);
    return RZMToPImage(document, page, options);
}

void DeleteRZMTempFiles(const Image& drawing)
{
    for (const auto& member : drawing.Members())
        DeleteRZMTempFiles(*member);
    for (const std::string* path : {&drawing.FileName, &drawing.PenSetFileName}) {
        if (MadeFiles().Forget(*path))
            platform::RemoveFile(*path);
    }
}

void DeleteWithTempFiles::operator()(records::Image* drawing) const
{
    if (!drawing)
        return;
    DeleteRZMTempFiles(*drawing);
    delete drawing;
}

WorkingPage RZMToWorkingPage(CRZM& document, std::uint32_t page)
{
    return WorkingPage(RZMToPImage(document, page).release());
}

} // namespace rzm
