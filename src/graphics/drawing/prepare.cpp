#include "graphics/drawing/prepare.h"

#include "graphics/drawing/placement.h"

namespace graphics {
namespace {

using records::FileFormat;
using records::Image;
using records::PaperRule;

/// The page prints as the job has set up the document that it comes from.
void CopyPrintSettings(const Image& document, Image& page)
{
    CopyLayout(document, page);
    page.PaperWidth = document.PaperWidth;
    page.PaperHeight = document.PaperHeight;
    page.Scale = document.Scale;
    page.RenderScale = document.RenderScale;
    page.Units = document.Units;
    page.Media = document.Media;
    page.Copies = document.Copies;
    page.PrintSettingD = document.PrintSettingD;
    page.Fold = document.Fold;
    page.FoldPreset = document.FoldPreset;
    page.PageSetting = document.PageSetting;
    page.PageOption = document.PageOption;
    page.MinPenWidth = document.MinPenWidth;
    page.OverlayType = document.OverlayType;
    page.Owner = document.Owner;

    for (const auto& member : page.Members()) {
        member->PaperWidth = page.PaperWidth;
        member->PaperHeight = page.PaperHeight;
        member->Scale = page.Scale;
        member->PageOption = page.PageOption;
        member->Owner = page.Owner;
    }
}

PrepareResult ExpandDocument(Image*& drawing, const PrepareOptions& options)
{
    std::unique_ptr<Image> page = options.loadPage ? options.loadPage(*drawing) : nullptr;
    if (!page || !ValidatePImage(*page, options.open))
        return PrepareResult::NotReady;

    CopyPrintSettings(*drawing, *page);
    drawing->SetContainerPage(std::move(page));
    drawing = drawing->ContainerPage();
    return PrepareResult::Ready;
}

PrepareResult MakeRenderable(Image*& drawing, const PrepareOptions& options, bool preprocessed)
{
    using enum FileFormat;
    const FileFormat format = drawing->FileFormat;
    if (format == None || format == Unknown)
        return preprocessed ? PrepareResult::Preprocessed : PrepareResult::NotReady;
    if (format == Rzm)
        return ExpandDocument(drawing, options);
    if (IsRenderedFormat(format))
        return IsOpen(*drawing) ? PrepareResult::Ready : PrepareResult::NotReady;
    return options.convert ? options.convert(*drawing) : PrepareResult::NotReady;
}

bool NeedsPaperChoice(const Image& drawing, bool wasPrepared, bool autoPaperSize)
{
    const bool newlyPrepared = drawing.Prepared && !wasPrepared;
    switch (drawing.PaperRule) {
    case PaperRule::NearestStandard: return newlyPrepared || drawing.PlotControlFlag;
    case PaperRule::Automatic: return newlyPrepared;
    case PaperRule::Default: return newlyPrepared && autoPaperSize;
    default: return false;
    }
}

void SettlePaper(Image& drawing, bool wasPrepared, const PrepareOptions& options)
{
    if (options.choosePaper && NeedsPaperChoice(drawing, wasPrepared, options.autoPaperSize))
        options.choosePaper(drawing);

    if (drawing.Width < drawing.Height && drawing.PaperWidth > drawing.PaperHeight &&
        drawing.AutoRotate != records::Orientation::Fixed && !drawing.Parent() &&
        drawing.FileFormat != FileFormat::Label)
        drawing.Rotate90 = true;
    AutoRotateImage(drawing);
    FixExtents(drawing, false);
}

} // namespace

PrepareResult PrepareImageForRender(Image*& drawing, const PrepareOptions& options)
{
    const bool wasPrepared = drawing->Prepared;
    PrepareResult result = PrepareResult::NotReady;
    bool preprocessed = false;
    if (drawing->Visible) {
        ValidatePImage(*drawing, options.open);
        preprocessed = options.preprocess && options.preprocess(*drawing);
        result = MakeRenderable(drawing, options, preprocessed);
    }
    if (result == PrepareResult::Ready)
        drawing->Prepared = true;

    SettlePaper(*drawing, wasPrepared, options);
    return result == PrepareResult::Ready && preprocessed ? PrepareResult::Preprocessed : result;
}

bool DisableForContainerPage(const Image& drawing)
{
    const Image* parent = drawing.Parent();
    return parent && parent->Visible &&
           (parent->FileFormat == FileFormat::Rzm || parent->Container());
}

} // namespace graphics
