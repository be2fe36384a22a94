// The exported shell of the layered document library: each function turns its arguments into the
// library's own and its result into the fixed result code. No exception leaves it.
#include "rzm/exports/exports.h"

#include "graphics/drawing/drawing_file.h"
#include "imaging/rasterdecode/detect.h"
#include "platform/error.h"
#include "platform/files.h"
#include "rzm/library/document_names.h"
#include "rzm/library/document_rename.h"
#include "rzm/library/drawing_record.h"
#include "rzm/library/make_document.h"
#include "rzm/library/mini_documents.h"
#include "rzm/library/overlays.h"
#include "rzm/library/page_image.h"
#include "rzm/library/thumbnail_card.h"
#include "rzm/pictures/image_tree.h"
#include "rzm/pictures/library_error.h"
#include "rzm/pictures/preview.h"
#include "rzm/startup/library_state.h"

#include <cstdlib>
#include <cstring>

const rzm::PictureSettings InitialPictures;
std::int32_t gnThumbnailHeight = InitialPictures.thumbnailHeight;
std::int32_t gnThumbnailMaxWidth = InitialPictures.thumbnailMaxWidth;
std::int32_t gnPreviewHeight = InitialPictures.previewHeight;
std::int32_t gnTitleBlockMaxWidth = InitialPictures.titleBlockMaxWidth;
std::int32_t gnTitleBlockHeight = InitialPictures.titleBlockHeight;
std::int32_t gnTitleBlockSourceWidth = InitialPictures.titleBlockSourceWidth;
std::int32_t gnTitleBlockSourceHeight = InitialPictures.titleBlockSourceHeight;
rzm::TitleBlockArea grTitleBlockArea = InitialPictures.titleBlockArea;
char gszThumbnailOutputName[260] = {};

namespace {

/// The module's defaults, with the picture settings as the exported variables hold them.
rzm::ModuleDefaults& Defaults()
{
    rzm::PictureSettings& pictures = rzm::Defaults().pictures;
    pictures.thumbnailHeight = gnThumbnailHeight;
    pictures.thumbnailMaxWidth = gnThumbnailMaxWidth;
    pictures.previewHeight = gnPreviewHeight;
    pictures.titleBlockMaxWidth = gnTitleBlockMaxWidth;
    pictures.titleBlockHeight = gnTitleBlockHeight;
    pictures.titleBlockSourceWidth = gnTitleBlockSourceWidth;
    pictures.titleBlockSourceHeight = gnTitleBlockSourceHeight;
    pictures.titleBlockArea = grTitleBlockArea;
    pictures.thumbnailOutputName.assign(
        gszThumbnailOutputName, strnlen(gszThumbnailOutputName, sizeof gszThumbnailOutputName));
    return rzm::Defaults();
}

/// After a setter: the variables take the module's picture settings.
void PublishPictures()
{
    const rzm::PictureSettings& pictures = rzm::Defaults().pictures;
    gnThumbnailHeight = pictures.thumbnailHeight;
    gnThumbnailMaxWidth = pictures.thumbnailMaxWidth;
    gnPreviewHeight = pictures.previewHeight;
    gnTitleBlockMaxWidth = pictures.titleBlockMaxWidth;
    gnTitleBlockHeight = pictures.titleBlockHeight;
    gnTitleBlockSourceWidth = pictures.titleBlockSourceWidth;
    gnTitleBlockSourceHeight = pictures.titleBlockSourceHeight;
    grTitleBlockArea = pictures.titleBlockArea;
}

/// Mapping a drawing's data.
constexpr std::uint32_t CannotAllocateView = 0xC0010000;
constexpr std::uint32_t CannotOpenFile = 0xC0010001;
constexpr std::uint32_t CannotMapFile = 0xC0010002;
constexpr std::uint32_t NotMapped = 0xC0010003;

std::string Text(const char* text)
{
    return text ? text : "";
}

rzm::tagRZMDefaults& Document()
{
    return Defaults().document;
}

/// Runs `work`, turning an escaped failure into 0 and the drawing error.
template <class Work>
int Guarded(Work work)
{
    (void)Defaults(); // the picture settings as the variables hold them now
    try {
        return work() ? 1 : 0;
    } catch (const std::exception&) {
        rzm::LastError() = rzm::LibraryError::Drawing;
        return 0;
    }
}

/// A copy of `bytes` on the run-time heap, freed with RZMDLLFree.
std::uint8_t* HandOut(const platform::Bytes& bytes, std::uint32_t* size)
{
    auto* buffer = static_cast<std::uint8_t*>(std::malloc(std::max<std::size_t>(bytes.size(), 1)));
    if (!buffer)
        return nullptr;
    std::memcpy(buffer, bytes.data(), bytes.size());
    if (size)
        *size = static_cast<std::uint32_t>(bytes.size());
    return buffer;
}

int PageImage(RZMImage*& image, const char* tempFile, int memory,
              const std::function<std::unique_ptr<RZMImage>(const rzm::PageImageOptions&)>& load)
{
    image = nullptr;
    return Guarded([&] {
        rzm::PageImageOptions options;
        options.inMemory = memory != 0;
        options.drawingFile = Text(tempFile);
        image = load(options).release();
        return image != nullptr;
    });
}

} // namespace

RZMImage* AllocImage()
{
    return rzm::AllocImage().release();
}

void FreePImage(RZMImage* image)
{
    if (!image)
        return;
    if (RZMImage* parent = image->Parent())
        rzm::FreePImage(parent->RemoveMember(*image));
    else
        rzm::FreePImage(std::unique_ptr<RZMImage>(image));
}

std::uint32_t OCXUtilMappedViewReadBegin(RZMImage* image)
{
    if (!image)
        return CannotAllocateView;
    if (!image->IsInMemory() && !platform::CanReadFile(image->FileName))
        return CannotOpenFile;
    try {
        graphics::MapDrawingData(*image);
        return 0;
    } catch (const platform::Error&) {
        return CannotMapFile;
    }
}

std::uint32_t OCXUtilMappedViewReadEnd(RZMImage* image)
{
    if (!image || !image->MappedView)
        return NotMapped;
    image->MappedView.Reset();
    image->Data = {};
    return 0;
}

double GetVersionNumber()
{
    return 1.0;
}

void RZMDLLFree(void* buffer)
{
    std::free(buffer);
}

int GetRZMDLLError()
{
    return static_cast<int>(rzm::LastError());
}

const char* GetRZMTempDir()
{
    static std::string folder;
    folder = rzm::LibraryTempFolder();
    return folder.c_str();
}

void AddExtension(char*)
{
    // Paths are taken as given: a relative path with a folder opens from where the caller is.
}

int OCXDetectFileFormat(const std::uint8_t* data, std::size_t size, records::FileFormat* format)
{
    if (!data || !format)
        return 1;
    *format = imaging::DetectFormat({data, size});
    return 0;
}

int RZMToPImage(const char* file, const char* password, int page, RZMImage*& image,
                const char* tempFile, int memory)
{
    return PageImage(image, tempFile, memory, [&](const rzm::PageImageOptions& options) {
        return rzm::RZMToPImage(Text(file), Text(password), static_cast<std::uint32_t>(page),
                                options);
    });
}

int RZMToPImage(CRZM& document, int page, RZMImage*& image, const char* tempFile, int memory)
{
    return PageImage(image, tempFile, memory, [&](const rzm::PageImageOptions& options) {
        return rzm::RZMToPImage(document, static_cast<std::uint32_t>(page), options);
    });
}

void DeleteRZMTempFiles(RZMImage* image)
{
    if (image)
        rzm::DeleteRZMTempFiles(*image);
}

void PImageToRZMDrawing(RZMImage* image, tagRZMDrawing* record)
{
    if (image && record)
        rzm::PImageToRZMDrawing(*image, *record);
}

void RZMDrawingToPImage(tagRZMDrawing* record, RZMImage* image)
{
    if (image && record)
        rzm::RZMDrawingToPImage(*record, *image);
}

int SaveRZM(const char* file, const char* drawingFile, CThumbnail* preview, CThumbnail* titleBlock,
            int thumbnailHeight, const char* password, const char* securityGuid, RZMImage* image,
            rzm::tagRZMDefaults* defaults)
{
    return Guarded([&] {
        rzm::SaveRequest request;
        request.file = Text(file);
        request.password = Text(password);
        request.securityGuid = Text(securityGuid);
        request.drawingFile = Text(drawingFile);
        request.drawing = image;
        request.preview = preview;
        request.titleBlock = titleBlock;
        request.thumbnailHeight = thumbnailHeight;
        request.defaults = defaults;
        return rzm::SaveRZM(request);
    });
}

int MakeRZM(const char* target, const char* drawingFile, const char* password,
            const char* securityGuid, int degrees, int titleBlock)
{
    return Guarded([&] {
        return rzm::MakeRZM(Text(target), Text(drawingFile), Text(password), Text(securityGuid),
                            degrees, titleBlock != 0);
    });
}

int AddNewDrawingToRZM(CRZM* document, const char* drawingFile, int degrees, int titleBlock)
{
    return document && Guarded([&] {
               return rzm::AddNewDrawingToRZM(*document, Text(drawingFile), degrees,
                                              titleBlock != 0);
           });
}

int MinimizeRZM(const char* file, const char* password)
{
    return Guarded([&] { return rzm::MinimizeRZM(Text(file), Text(password)); });
}

int MakeMiniRZM(const char* source, const char* password, const char* target)
{
    return Guarded([&] { return rzm::MakeMiniRZM(Text(source), Text(password), Text(target)); });
}

int MakeMiniRZMDirect(CRZM* source, const char* password, const char* target)
{
    return source &&
           Guarded([&] { return rzm::MakeMiniRZMDirect(*source, Text(password), Text(target)); });
}

int RegenerateRZMThumbnails(const char* file, const char* password, int titleBlock)
{
    return RotateRZM(file, password, 0, titleBlock);
}

int RotateRZM(const char* file, const char* password, int degrees, int titleBlock)
{
    return Guarded(
        [&] { return rzm::RotateRZM(Text(file), Text(password), degrees, titleBlock != 0); });
}

int RotateRZMDirect(CRZM* document, int degrees, int titleBlock)
{
    return document &&
           Guarded([&] { return rzm::RotateRZMDirect(*document, degrees, titleBlock != 0); });
}

int RegenerateTitleBlock(const char* file, const char* password)
{
    return Guarded([&] { return rzm::RegenerateTitleBlock(Text(file), Text(password)); });
}

std::uint8_t* GetZoomPNGDirect(CRZM* document, int page, rzm::PreviewArea area, int width,
                               int height, std::uint32_t* size)
{
    if (size)
        *size = 0;
    if (!document)
        return nullptr;
    (void)Defaults();
    try {
        const auto png =
            rzm::GetZoomPNGDirect(*document, static_cast<std::uint32_t>(page), area, width, height);
        return png ? HandOut(*png, size) : nullptr;
    } catch (const std::exception&) {
        rzm::LastError() = rzm::LibraryError::Drawing;
        return nullptr;
    }
}

std::uint8_t* GetZoomPNG(const char* file, const char* password, int page, rzm::PreviewArea area,
                         int width, int height, std::uint32_t* size)
{
    CRZM document(Text(file).c_str(), Text(password).c_str(), 0);
    return GetZoomPNGDirect(&document, page, area, width, height, size);
}

int GenerateStampPreview(CRZM* document, RZMImage* stamp, int index)
{
    return document && stamp && Guarded([&] {
               return rzm::GenerateStampPreview(*document, *stamp,
                                                static_cast<std::uint32_t>(index));
           });
}

int AddOverlayToRZMDirect(CRZM* document, const char* overlayFile, const char* name,
                          const char* description, const char* stampPassword, int degrees,
                          std::uint8_t overlayType)
{
    return document && Guarded([&] {
               return rzm::AddOverlayToRZMDirect(*document,
                                                 {Text(overlayFile), Text(name), Text(description),
                                                  Text(stampPassword), degrees, overlayType});
           });
}

int AddOverlayToRZM(const char* file, const char* password, const char* overlayFile,
                    const char* name, const char* description, const char* stampPassword,
                    int degrees, std::uint8_t overlayType)
{
    return Guarded([&] {
        return rzm::AddOverlayToRZM(Text(file), Text(password),
                                    {Text(overlayFile), Text(name), Text(description),
                                     Text(stampPassword), degrees, overlayType});
    });
}

int AddStampToRZM(const char* file, const char* password, const char* stampFile, const char* name,
                  const char* description, const char* stampPassword, int degrees)
{
    return AddOverlayToRZM(file, password, stampFile, name, description, stampPassword, degrees, 1);
}

std::int16_t PImageToRZM(const char* folderPrefix, RZMImage* image, const char* password,
                         const char* securityGuid, int stampName)
{
    return static_cast<std::int16_t>(
        image && Guarded([&] {
            return rzm::PImageToRZM(
                *image, {Text(folderPrefix), Text(password), Text(securityGuid), stampName != 0});
        }));
}

int GenerateRZMFileName(const char* text, char* buffer, std::uint32_t size,
                        const platform::SystemTime* time)
{
    if (!buffer)
        return 0;
    const platform::SystemTime when =
        time ? *time
             : platform::ToUtc(platform::FromFileTime(rzm::UtcNow()).value_or(platform::Now()));
    const auto name = rzm::GenerateRZMFileName(Text(text), when, size);
    if (!name)
        return 0;
    std::memcpy(buffer, name->c_str(), name->size() + 1);
    return 1;
}

int UpdateRZMName(const char* path, const char* password, char* buffer, std::uint32_t size)
{
    std::optional<std::string> renamed;
    const int done = Guarded(
        [&] { return (renamed = rzm::UpdateRZMName(Text(path), Text(password))).has_value(); });
    if (done && buffer && renamed->size() < size)
        std::memcpy(buffer, renamed->c_str(), renamed->size() + 1);
    return done;
}

CThumbnail* GeneratePreview(const char* file, CThumbnail** titleBlock, RZMImage* source,
                            RZMImage* copy, int degrees, int titleBlockOnly, int keepMembers)
{
    if (titleBlock)
        *titleBlock = nullptr;
    try {
        rzm::PreviewRequest request;
        request.file = Text(file);
        request.source = source;
        request.degrees = degrees;
        request.titleBlock = titleBlock != nullptr;
        request.titleBlockOnly = titleBlockOnly != 0;
        request.keepMembers = keepMembers != 0;
        rzm::PreviewPictures pictures = rzm::GeneratePreview(request, Defaults());
        rzm::LastError() = pictures.error;
        if (copy && pictures.prepared) {
            copy->Stored() = *pictures.prepared;
            rzm::DetachMembers(*copy);
        }
        if (titleBlock && pictures.titleBlock)
            *titleBlock = new CThumbnail(std::move(*pictures.titleBlock));
        return pictures.preview ? new CThumbnail(std::move(*pictures.preview)) : nullptr;
    } catch (const std::exception&) {
        rzm::LastError() = rzm::LibraryError::Drawing;
        return nullptr;
    }
}

rzm::Dib* GetThumbnailViewBitmap(const char* file, const char* password)
{
    try {
        return rzm::GetThumbnailViewBitmap(Text(file), Text(password)).release();
    } catch (const std::exception&) {
        return nullptr;
    }
}

rzm::Dib* GetThumbnailViewBitmap(CRZM& document)
{
    try {
        return rzm::GetThumbnailViewBitmap(document).release();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void FreeThumbnailViewBitmap(rzm::Dib* bitmap)
{
    delete bitmap;
}

int GetClosestColor(const rzm::PaletteEntry* palette, int entries, int red, int green, int blue)
{
    if (!palette || entries <= 0)
        return 0;
    return rzm::GetClosestColor({palette, static_cast<std::size_t>(entries)}, red, green, blue);
}

void SetThumbnailHeight(int pixels)
{
    Defaults().SetThumbnailHeight(pixels);
    PublishPictures();
}
void SetThumbnailMaxWidth(int pixels)
{
    gnThumbnailMaxWidth = pixels;
}
void SetPreviewHeight(int pixels)
{
    Defaults().SetPreviewHeight(pixels);
    PublishPictures();
}
void SetTitleBlockMaxWidth(int pixels)
{
    gnTitleBlockMaxWidth = pixels;
}
void SetTitleBlockHeight(int pixels)
{
    gnTitleBlockHeight = pixels;
}
void SetTitleBlockSourceWidth(int pixels)
{
    gnTitleBlockSourceWidth = pixels;
}
void SetTitleBlockSourceHeight(int pixels)
{
    gnTitleBlockSourceHeight = pixels;
}
void SetTitleBlockArea(rzm::TitleBlockArea area)
{
    grTitleBlockArea = area;
}

void SetJobDefaults(const records::DrawingDefaults* defaults)
{
    if (defaults)
        Defaults().job = *defaults;
}

void SetDefaultDrawingWidth(double inches)
{
    Defaults().job.DrawingWidth = inches;
}
void SetDefaultDrawingHeight(double inches)
{
    Defaults().job.DrawingHeight = inches;
}
void SetDefaultPaperWidth(double inches)
{
    Defaults().job.PaperWidth = inches;
}
void SetDefaultPaperHeight(double inches)
{
    Defaults().job.PaperHeight = inches;
}
void SetDefaultXOffset(double offset)
{
    Defaults().job.XOffset = offset;
}
void SetDefaultYOffset(double offset)
{
    Defaults().job.YOffset = offset;
}
void SetDefaultScale(double scale)
{
    Defaults().job.Scale = scale;
}
void SetDefaultMirror(int mirror)
{
    Defaults().job.Mirror = (mirror & 0xFF) != 0;
}
void SetDefaultAlignment(int alignment)
{
    Defaults().job.Center = static_cast<records::Alignment>(alignment & 0xFF);
}
void SetDefaultRotate180(int turned)
{
    Defaults().job.Rotate180 = (turned & 0xFF) != 0;
}
void SetDefaultRotate90(int turned)
{
    Defaults().job.Rotate90 = (turned & 0xFF) != 0;
}
void SetDefaultBorderRemoval(int on)
{
    Defaults().SetBorderRemoval(on != 0);
}
void SetDefaultBorderSize(std::uint32_t size)
{
    Defaults().job.BorderRemoval = static_cast<int>(size);
}
void SetDefaultUnits(int units)
{
    Defaults().job.Units = static_cast<records::Units>(units);
}
void SetDefaultPenSet(const char* path)
{
    Defaults().job.PenSet = Text(path);
}
void SetDefaultPaperUnits(std::uint8_t units)
{
    Document().paperUnits = units;
}
void SetDefaultDrawingUnits(std::uint8_t units)
{
    Document().drawingUnits = units;
}

void SetDirRelease(const char* text)
{
    Document().release = Text(text);
}
void SetDirVault(const char* text)
{
    Document().vault = Text(text);
}
void SetDirAccount(const char* text)
{
    Document().account = Text(text);
}
void SetDirClient(const char* text)
{
    Document().client = Text(text);
}
void SetDirProject(const char* text)
{
    Document().project = Text(text);
}
void SetDirIssue(const char* text)
{
    Document().issue = Text(text);
}
void SetDirDiscipline(const char* text)
{
    Document().discipline = Text(text);
}
void SetDirSheet(const char* text)
{
    Document().sheet = Text(text);
}
void SetDirDescription(const char* text)
{
    Document().description = Text(text);
}
void SetDirSeed(const char* text)
{
    Document().seed = Text(text);
}
void SetDirCDSerialNum(const char* text)
{
    Document().cdSerialNumber = Text(text);
}
void SetDirPrintSequence(std::int32_t value)
{
    Document().printSequence = value;
}
void SetDirCreationApp(std::uint32_t value)
{
    Document().creationApp = value;
}
void SetDirCreationAppVerMajor(std::uint16_t value)
{
    Document().creationAppVerMajor = value;
}
void SetDirCreationAppVerMinor(std::uint16_t value)
{
    Document().creationAppVerMinor = value;
}

void SetDirRevisionNumber(const char* text)
{
    if (Document().revisionNumber)
        Document().revisionNumber = Text(text);
}

void SetInfoAuthor(const char* text)
{
    Document().pageAuthor = Text(text);
}
void SetInfoRedLineFlag(int flag)
{
    Document().redLineFlag = flag;
}
void SetInfoDigitallyCreated(int flag)
{
    Document().digitallyCreated = flag;
}
void SetInfoStampFlag(int flag)
{
    Document().stampFlag = flag;
}
void SetInfoPloviScan(int flag)
{
    Document().ploviScan = flag;
}

void SetInfoParentModifiedDateTime(double date)
{
    const auto time = platform::FromOleDate(date);
    if (!time)
        return; // a date that cannot be turned into a time is ignored
    if (const auto moment = platform::FromUtc(*time))
        Document().parentModified = platform::ToFileTime(*moment).ticks;
}

void SetPlovigrapherName(const char* text)
{
    Document().shop.name = Text(text);
}
void SetPlovigrapherAddress(const char* text)
{
    Document().shop.address = Text(text);
}
void SetPlovigrapherCity(const char* text)
{
    Document().shop.city = Text(text);
}
void SetPlovigrapherState(const char* text)
{
    Document().shop.state = Text(text);
}
void SetPlovigrapherZip(const char* text)
{
    Document().shop.zip = Text(text);
}
void SetPlovigrapherCountry(const char* text)
{
    Document().shop.country = Text(text);
}
void SetPlovigrapherPhone(const char* text)
{
    Document().shop.phone = Text(text);
}
void SetPlovigrapherFax(const char* text)
{
    Document().shop.fax = Text(text);
}
void SetPlovigrapherEMail(const char* text)
{
    Document().shop.eMail = Text(text);
}
void SetPlovigrapherWebSite(const char* text)
{
    Document().shop.webSite = Text(text);
}
void SetPlovigrapherGraphicPath(const char* text)
{
    Document().shop.graphicPath = Text(text);
}
void SetCustomerName(const char* text)
{
    Document().customer.name = Text(text);
}
void SetCustomerAddress(const char* text)
{
    Document().customer.address = Text(text);
}
void SetCustomerCity(const char* text)
{
    Document().customer.city = Text(text);
}
void SetCustomerState(const char* text)
{
    Document().customer.state = Text(text);
}
void SetCustomerZip(const char* text)
{
    Document().customer.zip = Text(text);
}
void SetCustomerCountry(const char* text)
{
    Document().customer.country = Text(text);
}
void SetCustomerPhone(const char* text)
{
    Document().customer.phone = Text(text);
}
void SetCustomerFax(const char* text)
{
    Document().customer.fax = Text(text);
}
void SetCustomerEMail(const char* text)
{
    Document().customer.eMail = Text(text);
}
void SetCustomerWebSite(const char* text)
{
    Document().customer.webSite = Text(text);
}
void SetCustomerGraphicPath(const char* text)
{
    Document().customer.graphicPath = Text(text);
}
void SetContainerGUIDDefault(const char* text)
{
    Document().containerGuid = Text(text);
}
void SetDisciplineGUIDDefault(const char* text)
{
    Document().disciplineGuid = Text(text);
}

void SetRZMDefaults(const rzm::tagRZMDefaults* defaults)
{
    if (defaults)
        Document().TakeOverFrom(*defaults);
}
