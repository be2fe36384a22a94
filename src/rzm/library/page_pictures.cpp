#include "rzm/library/page_pictures.h"

#include "rzm/library/drawing_record.h"
#include "rzm/library/make_document.h"
#include "rzm/library/page_image.h"
#include "rzm/pictures/library_error.h"
#include "rzm/pictures/png_codec.h"
#include "rzm/pictures/preview.h"

#include <cmath>
#include <vector>

namespace rzm {
namespace {

using records::Image;

/// The palette index that is paper in a stamp's preview, made transparent.
constexpr int StampPaperIndex = 15;

int Normalised(int degrees)
{
    return (degrees % 360 + 360) % 360;
}

/// Renders the pictures of page 0 from its drawing and stores them.
bool StorePagePictures(CRZM& document, const Image& page, bool titleBlock)
{
    PreviewRequest request;
    request.source = &page;
    request.titleBlock = titleBlock;
    PreviewPictures pictures = GeneratePreview(request, Defaults());
    if (!pictures.preview)
        return Fail(pictures.error == LibraryError::None ? LibraryError::Drawing : pictures.error);
    return StorePictures(document, 0, *pictures.preview,
                         pictures.titleBlock ? &*pictures.titleBlock : nullptr,
                         Defaults().pictures.thumbnailHeight);
}

} // namespace

std::optional<StampPlacement> TurnedPlacement(const Image& page, const Image& stamp,
                                              StampPlacement at, int degrees)
{
    const std::int64_t pageAcross = page.HorzDPI;
    const std::int64_t pageDown = page.VertDPI;
    const std::int64_t across = stamp.HorzDPI;
    const std::int64_t down = stamp.VertDPI;
    if (pageAcross == 0 || pageDown == 0 || across == 0 || down == 0)
        return std::nullopt;
    const std::int64_t w = stamp.Rotate90 ? stamp.Height : stamp.Width;
    const std::int64_t h = stamp.Rotate90 ? stamp.Width : stamp.Height;
    switch (Normalised(degrees) / 90) {
    case 1: {
        const std::int64_t paper = page.Rotate90 ? page.PaperHeight : page.PaperWidth;
        return StampPlacement{at.y,
                              across * (paper - pageAcross * (at.x + w) / across) / pageAcross};
    }
    case 2:
        return StampPlacement{(page.PaperWidth - pageAcross * (at.x + w) / across) * across /
                                  pageAcross,
                              (page.PaperHeight - pageDown * (at.y + h) / down) * down / pageDown};
    case 3: {
        const std::int64_t paper = page.Rotate90 ? page.PaperWidth : page.PaperHeight;
        return StampPlacement{(paper - pageDown * (at.y + h) / down) * down / pageDown, at.x};
    }
    default: return at;
    }
}

bool TurnStamps(CRZM& document, Image& page, int degrees)
{
    struct Turn {
        Image* stamp;
        tagRZMDrawing* record;
        StampPlacement at;
    };
    std::vector<Turn> turns;
    for (const auto& member : page.Members()) {
        Image& stamp = *member;
        const std::uint32_t index = document.GetStampNumber(0, stamp.MemberName.c_str());
        tagRZMDrawing* record = document.StampData(0, index);
        if (!record || index >= document.GetNumStamps(0))
            continue;
        const auto turned =
            TurnedPlacement(page, stamp, {record->XOffset, record->YOffset}, degrees);
        if (!turned)
            return Fail(LibraryError::Drawing);
        turns.push_back({&stamp, record, *turned});
    }
    for (const Turn& turn : turns) {
        turn.record->XOffset = static_cast<std::int32_t>(turn.at.x);
        turn.record->YOffset = static_cast<std::int32_t>(turn.at.y);
        turn.stamp->XOffset = turn.record->XOffset;
        turn.stamp->YOffset = turn.record->YOffset;
        turn.record->Rotation =
            Normalised(static_cast<int>(std::lround(turn.record->Rotation)) + degrees);
        turn.stamp->SetRotation(static_cast<int>(turn.record->Rotation));
        turn.record->Changed = true;
    }
    return true;
}

bool RotateRZMDirect(CRZM& document, int degrees, bool titleBlock)
{
    if (!document.m_bOpen)
        return Fail(LibraryError::NotOpen);
    const WorkingPage page = RZMToWorkingPage(document, 0);
    tagRZMDrawing* record = document.DrawingData(0);
    if (!page || !record)
        return false;

    const int turn = Normalised(degrees);
    if (turn != 0) {
        if (!TurnStamps(document, *page, turn))
            return false;
        record->Rotation = Normalised(static_cast<int>(std::lround(record->Rotation)) + turn);
        record->Changed = true;
        page->SetRotation(static_cast<int>(record->Rotation));
    }
    page->Visible = true;
    page->RenderScale = 1.0;
    page->Units = records::Units::Inches;
    page->Alignment = static_cast<records::Alignment>(record->Alignment);

    bool ok = StorePagePictures(document, *page, titleBlock);
    for (const auto& member : page->Members()) {
        const std::uint32_t index = document.GetStampNumber(0, member->MemberName.c_str());
        ok = index < document.GetNumStamps(0) && GenerateStampPreview(document, *member, index) &&
             ok;
    }
    return ok;
}

bool RotateRZM(const std::string& file, const std::string& password, int degrees, bool titleBlock)
{
    CRZM document(file.c_str(), password.c_str(), 1);
    if (!OpenedExisting(document))
        return false;
    const bool ok = RotateRZMDirect(document, degrees, titleBlock);
    return document.Close() && ok;
}

bool GenerateStampPreview(CRZM& document, const Image& stamp, std::uint32_t index)
{
    const tagRZMDrawing* pageRecord = document.DrawingData(0);
    if (!pageRecord || pageRecord->DrawingHeight == 0 || stamp.VertDPI <= 0)
        return Fail(LibraryError::Drawing);

    // At the scale of the page's preview.
    const bool pageQuarterTurned = static_cast<int>(pageRecord->Rotation) % 180 == 90;
    const std::int64_t extent = pageQuarterTurned ? stamp.Width : stamp.Height;
    ModuleDefaults defaults = Defaults();
    defaults.pictures.previewHeight =
        static_cast<int>(std::int64_t(defaults.pictures.previewHeight) * extent /
                         pageRecord->DrawingHeight * pageRecord->DrawingVertDPI / stamp.VertDPI);
    if (defaults.pictures.previewHeight <= 0)
        return Fail(LibraryError::Drawing);

    Image alone = stamp.CopyAlone();
    alone.XOffset = alone.YOffset = 0;
    alone.Alignment = records::Alignment::None;
    alone.PaperHorzDPI = static_cast<int>(pageRecord->DrawingHorzDPI);
    alone.PaperVertDPI = static_cast<int>(pageRecord->DrawingVertDPI);
    alone.PaperWidth = static_cast<int>(std::int64_t(stamp.Width) * alone.PaperHorzDPI /
                                        std::max(stamp.HorzDPI, 1));
    alone.PaperHeight = static_cast<int>(std::int64_t(stamp.Height) * alone.PaperVertDPI /
                                         std::max(stamp.VertDPI, 1));
    if (alone.Rotate90)
        std::swap(alone.PaperWidth, alone.PaperHeight);
    alone.Visible = true;

    PreviewRequest request;
    request.source = &alone;
    request.keepMembers = false;
    PreviewPictures pictures = GeneratePreview(request, defaults);
    if (!pictures.preview)
        return Fail(LibraryError::Drawing);
    pictures.preview->SetRedPalette();
    const auto png = EncodePng(pictures.preview->Bitmap(), {.transparentIndex = StampPaperIndex});
    if (!png)
        return Fail(LibraryError::Drawing);
    return document.SetStampPreview(0, index, pictures.preview->Width(), pictures.preview->Height(),
                                    nullptr, png->data(),
                                    static_cast<std::uint32_t>(png->size())) != 0;
}

bool RegenerateTitleBlock(const std::string& file, const std::string& password)
{
    CRZM document(file.c_str(), password.c_str(), 1);
    if (!OpenedExisting(document))
        return false;
    const WorkingPage page = RZMToWorkingPage(document, 0);
    if (!page)
        return false;
    PreviewRequest request;
    request.source = page.get();
    request.titleBlock = true;
    request.titleBlockOnly = true;
    PreviewPictures pictures = GeneratePreview(request, Defaults());
    // Without a title-block area in the settings there is no title block to make.
    const auto png = pictures.titleBlock ? EncodePng(pictures.titleBlock->Bitmap()) : std::nullopt;
    if (!png)
        Fail(LibraryError::Drawing);
    const bool ok = png && document.SetTitleBlock(
                               0, pictures.titleBlock->Width(), pictures.titleBlock->Height(),
                               nullptr, png->data(), static_cast<std::uint32_t>(png->size())) != 0;
    return document.Close() && ok;
}

std::optional<platform::Bytes> GetZoomPNGDirect(CRZM& document, std::uint32_t page,
                                                const PreviewArea& area, int width, int height)
{
    if (!document.m_bOpen) {
        Fail(LibraryError::NotOpen);
        return std::nullopt;
    }
    const WorkingPage drawing = RZMToWorkingPage(document, page);
    if (!drawing)
        return std::nullopt;
    ModuleDefaults defaults = Defaults();
    defaults.pictures.titleBlockMaxWidth = width;
    defaults.pictures.titleBlockHeight = height;
    defaults.pictures.titleBlockSourceWidth = static_cast<int>(document.GetPreviewWidth(page));
    defaults.pictures.titleBlockSourceHeight = static_cast<int>(document.GetPreviewHeight(page));
    defaults.pictures.titleBlockArea = {area.left, area.top, area.right, area.bottom};

    PreviewRequest request;
    request.source = drawing.get();
    request.titleBlock = true;
    request.titleBlockOnly = true;
    PreviewPictures pictures = GeneratePreview(request, defaults);
    if (!pictures.titleBlock) {
        Fail(LibraryError::Drawing);
        return std::nullopt;
    }
    return EncodePng(pictures.titleBlock->Bitmap());
}

} // namespace rzm
