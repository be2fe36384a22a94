#include "rzm/library/make_document.h"

#include "platform/files.h"
#include "rzm/library/document_names.h"
#include "rzm/library/drawing_record.h"
#include "rzm/pictures/library_error.h"
#include "rzm/pictures/png_codec.h"
#include "rzm/pictures/preview.h"
#include "rzm/startup/library_state.h"
#include "rzm/store/status.h"

namespace rzm {
namespace {

constexpr int ThumbnailFrame = 2;
constexpr std::uint8_t Compressed = 1;
/// The room of a path field, with its terminating zero.
constexpr std::size_t MaxPathBytes = 260;
/// "There was an error trying to set a drawing into the RZM."
constexpr platform::HRESULT SetDrawingFailed = platform::MakeHResult(0xC0020010);

std::uint8_t CipherOf(const std::string& password)
{
    return password.empty() ? 0 : 1;
}

/// Page 0, made when the document has none.
tagRZMDrawing* FirstPage(CRZM& document)
{
    if (document.GetNumPages() == 0 && !document.AddNewPageToFile())
        return nullptr;
    return document.DrawingData(0);
}

std::string NamePart(const std::string& path)
{
    const auto slash = path.find_last_of("\\/");
    return slash == path.npos ? path : path.substr(slash + 1);
}

bool StoreDrawing(CRZM& document, const records::Image& drawing, const std::string& drawingFile,
                  std::uint8_t cipher)
{
    if (!drawingFile.empty())
        return document.SetDrawing(0, drawingFile.c_str(), nullptr, 0, Compressed, cipher) &&
               document.SetDrawingName(0, drawingFile.c_str());
    const platform::ByteView data = StoredData(drawing);
    return !data.empty() &&
           document.SetDrawing(0, nullptr, data.data(), static_cast<std::uint32_t>(data.size()),
                               Compressed, cipher);
}

/// The pen set, when the drawing names one that exists. False only when storing it failed.
bool StorePenSet(CRZM& document, const records::Image& drawing, std::uint8_t cipher)
{
    const std::string& penSet = drawing.PenSetFileName;
    if (penSet.empty() || !platform::FileExists(penSet))
        return true;
    return document.SetDrawingPenSet(0, NamePart(penSet).c_str(), penSet.c_str(), nullptr, 0,
                                     Compressed, cipher) != 0;
}

bool StoreTexts(CRZM& document, const tagRZMDefaults& texts)
{
    bool ok = document.SetDirRelease(texts.release.c_str()) &&
              document.SetDirVault(texts.vault.c_str()) &&
              document.SetDirAccount(texts.account.c_str()) &&
              document.SetDirClient(texts.client.c_str()) &&
              document.SetDirProject(texts.project.c_str()) &&
              document.SetDirIssue(texts.issue.c_str()) &&
              document.SetDirDiscipline(texts.discipline.c_str()) &&
              document.SetDirSheet(texts.sheet.c_str()) &&
              document.SetDirDescription(texts.description.c_str()) &&
              document.SetDirSeed(texts.seed.c_str()) &&
              document.SetDirPrintSequence(static_cast<std::uint32_t>(texts.printSequence)) &&
              document.SetDirCDSerialNum(texts.cdSerialNumber.c_str()) &&
              document.SetDirCreationApp(texts.creationApp) &&
              document.SetDirCreationAppVerMajor(texts.creationAppVerMajor) &&
              document.SetDirCreationAppVerMinor(texts.creationAppVerMinor) &&
              document.SetInfoAuthor(0, texts.pageAuthor.c_str()) &&
              document.SetInfoRedLineFlag(0, texts.redLineFlag) &&
              document.SetInfoDigitallyCreated(0, texts.digitallyCreated) &&
              document.SetInfoStampFlag(0, texts.stampFlag) &&
              document.SetInfoPloviScan(0, texts.ploviScan);
    if (ok && texts.revisionNumber)
        ok = document.SetDirRevisionNumber(texts.revisionNumber->c_str());
    if (ok && texts.parentModified != 0)
        ok = document.SetInfoParentModifiedFileTime(0, {texts.parentModified});
    if (ok && !texts.containerGuid.empty())
        ok = document.SetContainerGUID(texts.containerGuid.c_str());
    if (ok && !texts.disciplineGuid.empty())
        ok = document.SetDisciplineGUID(texts.disciplineGuid.c_str());
    return ok;
}

/// The drawing of a file with its pictures, as MakeRZM and AddNewDrawingToRZM store it.
PreviewPictures PicturesOfFile(const std::string& drawingFile, int degrees, bool titleBlock)
{
    PreviewRequest request;
    request.file = drawingFile;
    request.degrees = degrees;
    request.titleBlock = titleBlock;
    return GeneratePreview(request, Defaults());
}

} // namespace

platform::ByteView StoredData(const records::Image& drawing)
{
    if (!drawing.Data.empty())
        return drawing.Data;
    if (drawing.Buffer)
        return *drawing.Buffer;
    return {};
}

bool StorePictures(CRZM& document, std::uint32_t page, const CThumbnail& preview,
                   const CThumbnail* titleBlock, int thumbnailHeight)
{
    bool ok = true;
    if (const auto png = EncodePng(preview.Bitmap()))
        ok = document.SetPreview(page, preview.Width(), preview.Height(), nullptr, png->data(),
                                 static_cast<std::uint32_t>(png->size())) != 0;
    else
        ok = false;

    CThumbnail thumbnail = preview;
    const int width =
        std::max(1, preview.Width() * thumbnailHeight / std::max(preview.Height(), 1));
    const auto framed = thumbnail.ScaleThumbnail(width, thumbnailHeight)
                            ? EncodePng(thumbnail.Bitmap(), {.frameWidth = ThumbnailFrame})
                            : std::nullopt;
    if (framed)
        ok = document.SetThumbnail(page, thumbnail.Width() + 2 + ThumbnailFrame,
                                   thumbnail.Height() + 2 + ThumbnailFrame, nullptr, framed->data(),
                                   static_cast<std::uint32_t>(framed->size())) &&
             ok;
    else
        ok = false;

    if (titleBlock) {
        const auto png = EncodePng(titleBlock->Bitmap());
        ok = png &&
             document.SetTitleBlock(page, titleBlock->Width(), titleBlock->Height(), nullptr,
                                    png->data(), static_cast<std::uint32_t>(png->size())) &&
             ok;
    }
    return ok;
}

bool OpenedExisting(const CRZM& document)
{
    if (document.m_bOpen && !document.m_bNewFile)
        return true;
    return Fail(LibraryError::NotOpen);
}

bool SaveRZM(const SaveRequest& request)
{
    CRZM document(request.file.c_str(), request.password.c_str(), 1);
    if (!document.m_bOpen)
        return Fail(LibraryError::NotOpen);
    LastError() = LibraryError::None;
    const std::uint8_t cipher = CipherOf(request.password);

    bool ok =
        request.securityGuid.empty() || document.SetSecurityGUID(request.securityGuid.c_str()) != 0;
    tagRZMDrawing* record = FirstPage(document);
    if (!record || !request.drawing) {
        (void)document.Close();
        return false;
    }
    PImageToRZMDrawing(*request.drawing, *record);
    if (request.defaults) {
        record->PaperUnits = request.defaults->paperUnits;
        record->DrawingUnits = request.defaults->drawingUnits;
    }
    if (!StoreDrawing(document, *request.drawing, request.drawingFile, cipher)) {
        (void)document.Close();
        return false;
    }
    ok = StorePenSet(document, *request.drawing, cipher) && ok;
    if (request.preview)
        ok = StorePictures(document, 0, *request.preview, request.titleBlock,
                           request.thumbnailHeight) &&
             ok;
    else
        ok = false;
    if (request.defaults)
        ok = StoreTexts(document, *request.defaults) && ok;
    return document.Close() && ok;
}

bool MakeRZM(const std::string& target, const std::string& drawingFile, const std::string& password,
             const std::string& securityGuid, int degrees, bool titleBlock)
{
    if (target.empty())
        return false;
    std::string file = target;
    if (const char last = target.back(); last == '/' || last == '\\') {
        const auto now = platform::FromFileTime(UtcNow());
        const auto name =
            GenerateRZMFileName(Defaults().document.sheet,
                                platform::ToUtc(now.value_or(platform::Now())), MaxPathBytes);
        if (!name)
            return false;
        file += *name;
    }

    PreviewPictures pictures = PicturesOfFile(drawingFile, degrees, titleBlock);
    if (!pictures.preview || !pictures.drawing)
        return Fail(pictures.error == LibraryError::None ? LibraryError::Drawing : pictures.error);

    SaveRequest request;
    request.file = file;
    request.password = password;
    request.securityGuid = securityGuid;
    request.drawingFile = pictures.drawing->IsInMemory() ? std::string() : drawingFile;
    request.drawing = pictures.drawing.get();
    request.preview = &*pictures.preview;
    request.titleBlock = pictures.titleBlock ? &*pictures.titleBlock : nullptr;
    request.thumbnailHeight = Defaults().pictures.thumbnailHeight;
    request.defaults = &Defaults().document;
    return SaveRZM(request);
}

bool AddNewDrawingToRZM(CRZM& document, const std::string& drawingFile, int degrees,
                        bool titleBlock)
{
    if (!document.m_bOpen)
        return Fail(LibraryError::NotOpen);
    LastError() = LibraryError::None;
    PreviewPictures pictures = PicturesOfFile(drawingFile, degrees, titleBlock);
    if (!pictures.preview || !pictures.drawing) {
        // Its callers show the error information, which the document has not raised here.
        ReportRZMError(SetDrawingFailed, drawingFile);
        return Fail(pictures.error == LibraryError::None ? LibraryError::Drawing : pictures.error);
    }

    tagRZMDrawing* record = FirstPage(document);
    if (!record)
        return false;
    const ModuleDefaults& defaults = Defaults();
    PImageToRZMDrawing(*pictures.drawing, *record);
    record->Alignment = static_cast<std::uint8_t>(defaults.job.Center);
    record->PaperUnits = defaults.document.paperUnits;
    record->DrawingUnits = defaults.document.drawingUnits;
    // Encipher as the document's other blocks are.
    const std::uint8_t cipher = static_cast<std::uint8_t>(document.RZMHasPassword() ? 1 : 0);
    if (!StoreDrawing(document, *pictures.drawing,
                      pictures.drawing->IsInMemory() ? std::string() : drawingFile, cipher))
        return false;
    // A missing pen set is left out, as SaveRZM does; the pictures are made all the same.
    bool ok = StorePenSet(document, *pictures.drawing, cipher);
    return StorePictures(document, 0, *pictures.preview,
                         pictures.titleBlock ? &*pictures.titleBlock : nullptr,
                         defaults.pictures.thumbnailHeight) &&
           ok;
}

} // namespace rzm
