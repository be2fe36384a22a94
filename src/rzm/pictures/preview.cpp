#include "rzm/pictures/preview.h"

#include "graphics/drawing/placement.h"
#include "graphics/drawing/preview.h"
#include "platform/error.h"
#include "platform/files.h"
#include "rzm/pictures/image_tree.h"
#include "rzm/pictures/paper_choice.h"
#include "uistrings/drawing.h"

#include <cmath>

namespace rzm {
namespace {

using records::Image;

/// The renderer draws a line more than a picture's last row would hold.
constexpr int LastRowMargin = 1;

int InchesToDots(double inches, int resolution)
{
    return static_cast<int>(inches * resolution);
}

/// The paper of the job defaults, turned as the drawing is; the drawing's own size without it.
void SetDefaultPaper(Image& drawing, const records::DrawingDefaults& job)
{
    if (job.PaperWidth <= 0 || job.PaperHeight <= 0) {
        drawing.PaperWidth = static_cast<int>(std::int64_t(drawing.Width) * drawing.PaperHorzDPI /
                                              std::max(drawing.HorzDPI, 1));
        drawing.PaperHeight = static_cast<int>(std::int64_t(drawing.Height) * drawing.PaperVertDPI /
                                               std::max(drawing.VertDPI, 1));
        return;
    }
    int across = InchesToDots(job.PaperWidth, drawing.PaperHorzDPI);
    int down = InchesToDots(job.PaperHeight, drawing.PaperVertDPI);
    const bool drawingLandscape = drawing.Width > drawing.Height;
    const bool drawingPortrait = drawing.Width < drawing.Height;
    if ((drawingLandscape && across < down) || (drawingPortrait && across > down))
        std::swap(across, down);
    drawing.PaperWidth = across;
    drawing.PaperHeight = down;
}

graphics::PageOptions StoredPictureOptions()
{
    graphics::PageOptions options;
    // Stored pictures outlive the moment they are made: fields show their names.
    options.open.labels.liveValues = false;
    return options;
}

std::optional<CThumbnail> Picture(const graphics::GreyRaster& raster, int width, int height,
                                  int largestWidth)
{
    CThumbnail picture(width, height, height, largestWidth, 4);
    if (!picture.HasBitmap())
        return std::nullopt;
    picture.Copy8BitBitmap({raster.codes, raster.width, raster.height, std::size_t(raster.width)});
    return picture;
}

/// Renders the title-block area of the drawing's preview, enlarged to the title-block height.
std::optional<CThumbnail> RenderTitleBlock(Image drawing, const PictureSettings& settings)
{
    const TitleBlockArea& area = settings.titleBlockArea;
    const std::int64_t areaWidth = area.right - area.left + 1;
    const std::int64_t areaHeight = area.bottom - area.top + 1;
    if (areaWidth <= 0 || areaHeight <= 0 || settings.titleBlockHeight <= 0)
        return std::nullopt;
    const int height = settings.titleBlockHeight;
    const auto width = static_cast<int>(areaWidth * height / areaHeight);
    // The whole picture at the title block's resolution, and where the area lies in it.
    const auto fullWidth =
        static_cast<int>(std::int64_t(settings.titleBlockSourceWidth) * width / areaWidth);
    const auto fullHeight =
        static_cast<int>(std::int64_t(settings.titleBlockSourceHeight) * height / areaHeight);
    const auto left =
        static_cast<int>(std::int64_t(area.left) * fullWidth / settings.titleBlockSourceWidth);
    const auto top =
        static_cast<int>(std::int64_t(area.top) * fullHeight / settings.titleBlockSourceHeight);
    drawing.RenderScale =
        std::min(double(fullWidth) / drawing.PaperWidth, double(fullHeight) / drawing.PaperHeight);
    const graphics::View view{width, height, {-left, -top}};
    const graphics::GreyRaster raster =
        graphics::RenderGreyWithMembers(drawing, view, StoredPictureOptions());
    return Picture(raster, width, height, settings.titleBlockMaxWidth);
}

} // namespace

int PreviewWidth(const records::StoredImage& drawing, int previewHeight)
{
    if (drawing.PaperWidth <= 0 || drawing.PaperHeight <= 0)
        return 0;
    const std::int64_t width =
        std::int64_t(drawing.PaperWidth) * previewHeight / drawing.PaperHeight;
    return width > 0 && width <= graphics::MaxCoordinate ? static_cast<int>(width) : 0;
}

std::unique_ptr<Image> DrawingForPictures(const std::string& file, int degrees,
                                          const ModuleDefaults& defaults)
{
    auto drawing = AllocImage();
    drawing->FileName = file;
    drawing->AlignmentSet = true;
    graphics::DetectImageFile(*drawing);
    if (drawing->FileFormat == records::FileFormat::None ||
        drawing->FileFormat == records::FileFormat::Unknown)
        throw platform::Error(msg::FormatUnsupported(static_cast<int>(drawing->FileFormat)));
    graphics::OpenDrawing(*drawing);

    drawing->PaperHorzDPI = drawing->PaperVertDPI = BaseResolution;
    if (drawing->HorzDPI <= 0)
        drawing->HorzDPI = BaseResolution;
    if (drawing->VertDPI <= 0)
        drawing->VertDPI = BaseResolution;
    drawing->SetRotation(((degrees % 360) + 360) % 360 / 90 * 90);

    const records::DrawingDefaults& job = defaults.job;
    drawing->PenSetFileName = job.PenSet;
    drawing->Alignment = job.Center;
    drawing->XOffset = static_cast<int>(job.XOffset);
    drawing->YOffset = static_cast<int>(job.YOffset);
    drawing->Mirror = job.Mirror ? 1 : 0;
    if (job.BorderRemoval != 0) {
        drawing->BorderSize = job.BorderRemoval;
        drawing->BorderRemoval = true;
    }
    drawing->Scale = 0;
    drawing->Visible = true;
    drawing->RenderScale = 1.0;
    drawing->Units = records::Units::Inches;
    SetDefaultPaper(*drawing, job);
    return drawing;
}

PreviewPictures GeneratePreview(const PreviewRequest& request, const ModuleDefaults& defaults)
{
    PreviewPictures pictures;
    pictures.error = LibraryError::Drawing;
    std::unique_ptr<Image> drawing;
    try {
        if (request.source) {
            drawing = AllocImage();
            CopyImageTree(*drawing, *request.source);
            if (!request.file.empty())
                drawing->FileName = request.file;
            if (!request.keepMembers)
                drawing->TakeMembers();
            drawing->Visible = true;
            drawing->RenderScale = 1.0;
            drawing->Units = records::Units::Inches;
            if (drawing->FileFormat == records::FileFormat::None ||
                drawing->FileFormat == records::FileFormat::Unknown)
                graphics::DetectImageFile(*drawing);
            graphics::OpenDrawing(*drawing);
        } else if (!request.file.empty() && platform::CanReadFile(request.file)) {
            drawing = DrawingForPictures(request.file, request.degrees, defaults);
        } else {
            return pictures;
        }
    } catch (const platform::Error&) {
        return pictures;
    }

    graphics::PrepareOptions prepare = request.prepare;
    if (!prepare.choosePaper) {
        const bool metric = defaults.MetricUnits();
        prepare.choosePaper = [metric](Image& chosen) {
            if (chosen.PaperRule == records::PaperRule::NearestStandard)
                ChooseStandardPaperSize(chosen, metric);
        };
    }
    Image* prepared = drawing.get();
    if (graphics::PrepareImageForRender(prepared, prepare) != graphics::PrepareResult::Ready)
        return pictures;

    const int height = defaults.pictures.previewHeight;
    const int width = PreviewWidth(*prepared, height);
    if (width <= 0)
        return pictures;
    try {
        if (!request.titleBlockOnly) {
            Image shown(*prepared);
            shown.RenderScale = std::min(double(width) / shown.PaperWidth,
                                         double(height - LastRowMargin) / shown.PaperHeight);
            const graphics::GreyRaster raster =
                graphics::RenderGreyWithMembers(shown, {width, height, {}}, StoredPictureOptions());
            pictures.preview = Picture(raster, width, height, width);
            if (!pictures.preview)
                return pictures;
        }
        if (request.titleBlock && defaults.pictures.WantsTitleBlock())
            pictures.titleBlock = RenderTitleBlock(*prepared, defaults.pictures);
    } catch (const platform::Error&) {
        pictures.preview.reset();
        pictures.titleBlock.reset();
        return pictures;
    }
    pictures.prepared = prepared->Stored();
    pictures.drawing = std::make_unique<Image>(prepared->CopyAlone());
    for (const auto& member : prepared->Members())
        pictures.drawing->AddMember(std::make_unique<Image>(*member));
    CloseTree(*pictures.drawing);
    pictures.error = LibraryError::None;
    return pictures;
}

} // namespace rzm
