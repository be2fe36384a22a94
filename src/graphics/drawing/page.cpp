#include "graphics/drawing/page.h"

#include "graphics/drawing/blocks/block_picture.h"
#include "graphics/drawing/format_start.h"
#include "graphics/drawing/layers.h"
#include "graphics/pens/patterns.h"
#include "graphics/vector/band_renderer.h"
#include "graphics/vector/device_renderer.h"
#include "platform/error.h"
#include "platform/mapped_file.h"

#include <cmath>

namespace graphics {
namespace {

using records::Image;

/// A raster or label where it lies, cut to its border and window and inked as pen 0 is.
records::Group4Runs PlacedRaster(Image& drawing, const records::BandPlacement& placement)
{
    records::Group4Runs placed;
    static_cast<records::BandPlacement&>(placed) = placement;
    const Rect clip = AdjustClipping({placement, drawing, GetDrawingScale(drawing)}, drawing);
    placed.clip = {clip.left, clip.right, clip.top, clip.bottom};
    Group4Patterns(MapPenImage(drawing), placed);
    return placed;
}

} // namespace

Page::Page(const View& view, PageOptions options) : view_(view), options_(std::move(options))
{
    if (view.width <= 0 || view.height <= 0 || std::max(view.width, view.height) > MaxCoordinate)
        throw platform::Error("The paper has no usable size.");
}

Page::Page(Page&&) noexcept = default;
Page::~Page() = default;

void Page::Add(const Image& original, DeviceSink* sink)
{
    if (!subject_)
        subject_ = SubjectOfLabel(original);

    Image drawing = original.CopyAlone();
    OpenToRender(drawing, options_.open);
    FillInResolutions(drawing);

    if (drawing.FileFormat == records::FileFormat::VectorCode) {
        AddVectorCode(drawing, sink);
    } else if (!IsTiffOrCals(drawing.FileFormat)) {
        AddLabel(drawing);
    } else if (options_.drawContents) {
        AddInk(MakeRasterLayer(drawing, PlacedRaster(drawing, Place(drawing))));
        parallel_ = false;
    }

    if (drawing.WhiteOutFlag && options_.whiteOut) {
        const Transform transform(Place(drawing), drawing, GetDrawingScale(drawing));
        blanked_.push_back(transform.ConvertRect(
            {drawing.WindowLeft, drawing.WindowTop, drawing.WindowRight, drawing.WindowBottom}));
        layers_.push_back(MakeBlankLayer(blanked_.back()));
    }
}

void Page::AddMembers(const Image& drawing, DeviceSink* sink)
{
    if (!subject_)
        subject_ = SubjectOfLabel(drawing);
    for (const auto& member : drawing.Members()) {
        if (member->Visible)
            Add(MemberOnPaperOf(*member, drawing), sink);
    }
}

void Page::Draw(const records::BitmapHead& band, int firstRow) const
{
    for (const auto& layer : layers_)
        layer->Draw(band, firstRow);
}

records::BandPlacement Page::Place(const Image& drawing) const
{
    records::BandPlacement placement = PlaceDrawing(drawing, view_);
    placement.xOffset -= std::clamp(options_.xShift, -MaxCoordinate, MaxCoordinate);
    return placement;
}

void Page::AddLabel(Image& drawing)
{
    const auto& label = *drawing.DecoderState.Get<records::LABEL_INFO>();
    auto painter = std::make_unique<const LabelPainter>(
        label, ExpandKeywords(label.Text, options_.open.labels, &*subject_));
    // The keywords may have had other values when the label was opened.
    MeasureLabel(drawing, painter->Layout());

    records::Group4Runs placed = PlacedRaster(drawing, Place(drawing));
    placed.fill = FillOfLabel(label, MapPenImage(drawing), options_.render);
    AddInk(MakeLabelLayer(std::move(painter), placed));
}

void Page::AddVectorCode(Image& drawing, DeviceSink* sink)
{
    MapDrawingData(drawing);
    FixExtents(drawing, true);
    PenTable pens = MapPenImage(drawing);
    if (options_.adjustPens)
        options_.adjustPens(drawing, pens);
    VectorScene scene = VectorScene::Of(drawing, Place(drawing), GetDrawingScale(drawing), pens);

    if (!sink) {
        if (!options_.drawContents)
            return;
        // The list takes the shapes in one pass, so the code behind it need not stay in memory;
        // raster blocks read their part again when they are drawn.
        const auto* file = drawing.MappedView.Get<platform::MappedFile>();
        if (file) {
            scene.passed = [file](const std::uint8_t* end) {
                file->PassedTo(static_cast<std::size_t>(end - file->Data().data()));
            };
        }
        AddInk(MakeVectorLayer(DecodeForBands(scene, options_.render, MakeBlockPlacer())));
        if (file)
            file->PassedTo(file->Size());
        return;
    }

    RenderOptions render = options_.render;
    if (!options_.drawContents)
        render.drawVectors = render.drawRasterBlocks = false;
    DeviceResult result = RenderJUVToDC(scene, render, *sink, MakeBlockPlacer());
    if (result.cancelled)
        throw platform::Cancelled();
    for (auto& picture : result.pictures)
        AddInk(MakePictureLayer(std::move(picture)));
}

void Page::AddInk(std::unique_ptr<const Layer> layer)
{
    layers_.push_back(std::move(layer));
    needsBands_ = true;
}

View PaperView(const records::StoredImage& drawing)
{
    const double zoom = drawing.RenderScale > 0 ? drawing.RenderScale : 1.0;
    const auto pixels = [&](int dots) {
        return static_cast<int>(std::clamp<double>(std::round(dots * zoom), 0, MaxCoordinate));
    };
    return {pixels(drawing.PaperWidth), pixels(drawing.PaperHeight), {}};
}

records::RasterFill FillOfLabel(const records::LABEL_INFO& label, const PenTable& pens,
                                const RenderOptions& options)
{
    const Pen& pen = pens.pens.front();
    const auto entry = label.OwnSettings ? static_cast<std::uint8_t>(label.Pattern) : pen.pattern;

    records::RasterFill fill;
    fill.opaque = label.OwnSettings ? !label.Transparent
                                    : pen.transparency != records::PenTransparency::Transparent;
    const Mask mask =
        MaskOf((options.patterns ? *options.patterns : BuiltInPatterns()).Patterns[entry]);
    for (std::size_t row = 0; row < fill.mask.size(); ++row)
        fill.mask[row] = mask.Word(0, static_cast<int>(row));
    return fill;
}

Image MemberOnPaperOf(const Image& member, const Image& drawing)
{
    Image placed = member.CopyAlone();
    placed.PaperWidth = drawing.PaperWidth;
    placed.PaperHeight = drawing.PaperHeight;
    placed.PaperHorzDPI = drawing.PaperHorzDPI;
    placed.PaperVertDPI = drawing.PaperVertDPI;
    placed.RenderScale = drawing.RenderScale;
    // A stamp keeps its own place on the paper; a drawing on a raster lies on it, in its frame. A
    // turned member was put in register with its parent when the two were turned together.
    const auto upright = [](const Image& image) {
        return image.Rotation() == 0 && image.Mirror == 0;
    };
    if (&member != &drawing && IsTiffOrCals(drawing.FileFormat) && upright(placed) &&
        upright(drawing) &&
        (placed.FileFormat == records::FileFormat::VectorCode || IsTiffOrCals(placed.FileFormat)))
        LayOnParent(placed, drawing);
    return placed;
}

} // namespace graphics
