#include "rzm/library/overlays.h"

#include "graphics/drawing/drawing_file.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "rzm/library/drawing_record.h"
#include "rzm/library/make_document.h"
#include "rzm/library/page_pictures.h"
#include "rzm/pictures/image_tree.h"
#include "rzm/pictures/library_error.h"
#include "rzm/pictures/preview.h"

#include <filesystem>
#include <fmt/format.h>

namespace rzm {
namespace {

using records::Image;

constexpr std::uint8_t Compressed = 1;

std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of("\\/");
    std::string name = slash == path.npos ? path : path.substr(slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot != 0)
        name.erase(dot);
    return name;
}

/// The drawing's creation stamp, made now when it has none, in the drawing and its copy.
platform::SystemTime CreationStamp(Image& drawing, Image& copy)
{
    if (drawing.TimeStamp == 0) {
        const platform::TimePoint now = platform::Now();
        const auto seconds = platform::ToUnixSeconds(now);
        drawing.TimeStamp = static_cast<std::uint32_t>(seconds);
        drawing.TimeStampMillis = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
            1000);
        copy.TimeStamp = drawing.TimeStamp;
        copy.TimeStampMillis = drawing.TimeStampMillis;
    }
    platform::SystemTime time = platform::ToUtc(platform::FromUnixSeconds(drawing.TimeStamp));
    time.milliseconds = static_cast<std::uint16_t>(drawing.TimeStampMillis);
    return time;
}

std::string DocumentName(Image& drawing, Image& copy, bool stampName)
{
    if (stampName) {
        const platform::SystemTime time = CreationStamp(drawing, copy);
        return fmt::format("{} ({}.{}.{}.{}.{}.{}.{})", BaseName(drawing.FileName), time.year,
                           time.month, time.day, time.hour, time.minute, time.second,
                           time.milliseconds);
    }
    return BaseName(drawing.RZMFileName.empty() ? drawing.FileName : drawing.RZMFileName);
}

/// Replaces the drawing of an existing container; the page keeps its turn, and its stamps, which
/// were placed on the turned page, stay where they are.
bool UpdateDocument(CRZM& document, const Image& copy)
{
    tagRZMDrawing* record = document.DrawingData(0);
    if (!record)
        return false;
    const double rotation = record->Rotation;
    Image unturned = copy.CopyAlone();
    unturned.SetRotation(0);
    const platform::ByteView data = StoredData(copy);
    const bool stored =
        copy.IsInMemory()
            ? document.SetDrawing(0, nullptr, data.data(), static_cast<std::uint32_t>(data.size()),
                                  Compressed, document.RZMHasPassword())
            : document.SetDrawing(0, copy.FileName.c_str(), nullptr, 0, Compressed,
                                  document.RZMHasPassword()) &&
                  document.SetDrawingName(0, copy.FileName.c_str());
    if (!stored)
        return false;
    PImageToRZMDrawing(unturned, *record);
    // Turning the new drawing by the old angle would turn the stamps a second time.
    record->Rotation = rotation;
    return RotateRZMDirect(document, 0, false);
}

bool CreateDocument(const std::string& path, const Image& copy, const DrawingToDocument& request)
{
    PreviewRequest preview;
    preview.source = &copy;
    PreviewPictures pictures = GeneratePreview(preview, Defaults());
    if (!pictures.preview || !pictures.drawing)
        return Fail(LibraryError::Drawing);
    SaveRequest save;
    save.file = path;
    save.password = request.password;
    save.securityGuid = request.securityGuid;
    save.drawingFile = copy.IsInMemory() ? std::string() : copy.FileName;
    save.drawing = &copy;
    save.preview = &*pictures.preview;
    save.thumbnailHeight = Defaults().pictures.thumbnailHeight;
    save.defaults = &Defaults().document;
    return SaveRZM(save);
}

/// Stores each member as a stamp of page 0 and renews the pictures.
bool StoreMembers(const std::string& path, const Image& copy, const DrawingToDocument& request)
{
    bool ok = true;
    for (std::size_t i = 0; i < copy.Members().size(); ++i) {
        Image member = copy.Members()[i]->CopyAlone();
        member.OverlayType = 0;
        CRZM document(path.c_str(), request.password.c_str(), 1);
        const auto index = static_cast<std::uint32_t>(i);
        tagRZMDrawing* record = document.m_bOpen ? document.StampData(0, index) : nullptr;
        if (!record) {
            ok = false;
            continue;
        }
        PImageToRZMDrawing(member, *record);
        const std::string name = fmt::format("Stamp {}", i);
        const platform::ByteView data = StoredData(member);
        const std::string& password = request.password;
        const bool stored =
            member.IsInMemory()
                ? document.SetStamp(0, index, name.c_str(), password.c_str(), nullptr, data.data(),
                                    static_cast<std::uint32_t>(data.size()), Compressed,
                                    document.RZMHasPassword())
                : document.SetStamp(0, index, name.c_str(), password.c_str(),
                                    member.FileName.c_str(), nullptr, 0, Compressed,
                                    document.RZMHasPassword());
        ok = stored && RotateRZMDirect(document, 0, false) && document.Close() && ok;
    }
    return ok;
}

} // namespace

bool AddOverlayToRZMDirect(CRZM& document, const OverlayRequest& overlay)
{
    if (!document.m_bOpen)
        return Fail(LibraryError::NotOpen);
    LastError() = LibraryError::None;
    const tagRZMDrawing* page = document.DrawingData(0);
    std::unique_ptr<Image> stamp;
    try {
        stamp = DrawingForPictures(overlay.file, overlay.degrees, Defaults());
    } catch (const platform::Error&) {
        return Fail(LibraryError::Drawing);
    }
    if (!page)
        return Fail(LibraryError::Drawing);
    stamp->PaperWidth = static_cast<int>(page->PaperWidth);
    stamp->PaperHeight = static_cast<int>(page->PaperHeight);
    stamp->PaperHorzDPI = static_cast<int>(page->PaperHorzDPI);
    stamp->PaperVertDPI = static_cast<int>(page->PaperVertDPI);
    stamp->OverlayType = overlay.overlayType;

    const std::uint32_t index = document.GetNumStamps(0);
    tagRZMDrawing* record = document.StampData(0, index);
    if (!record)
        return Fail(LibraryError::Drawing);
    PImageToRZMDrawing(*stamp, *record);
    if (!document.SetStamp(0, index, overlay.name.c_str(), overlay.stampPassword.c_str(),
                           overlay.file.c_str(), nullptr, 0, Compressed,
                           document.RZMHasPassword()) ||
        !document.SetStampDescription(0, index, overlay.description.c_str()))
        return Fail(LibraryError::Drawing);
    stamp->MemberName = overlay.name;
    if (!GenerateStampPreview(document, *stamp, index))
        return Fail(LibraryError::Drawing);
    return true;
}

bool AddOverlayToRZM(const std::string& file, const std::string& password,
                     const OverlayRequest& overlay)
{
    CRZM document(file.c_str(), password.c_str(), 1);
    if (!OpenedExisting(document))
        return false;
    const bool ok = AddOverlayToRZMDirect(document, overlay);
    return document.Close() && ok;
}

bool PImageToRZM(Image& drawing, const DrawingToDocument& request)
{
    auto copy = AllocImage();
    CopyImageTree(*copy, drawing);
    const std::string path =
        request.folderPrefix + DocumentName(drawing, *copy, request.stampName) + ".RZM";
    drawing.RZMFileName = path;
    copy->RZMFileName = path;

    bool ok = false;
    const DefaultsScope keepDefaults;
    if (platform::FileExists(path)) {
        CRZM document(path.c_str(), request.password.c_str(), 1);
        ok = document.m_bOpen && UpdateDocument(document, *copy);
        ok = document.Close() && ok;
        if (!ok)
            platform::Tell("Error Updating RZM");
    } else {
        ok = CreateDocument(path, *copy, request);
    }
    if (ok && !copy->Members().empty())
        ok = StoreMembers(path, *copy, request);
    return ok;
}

} // namespace rzm
