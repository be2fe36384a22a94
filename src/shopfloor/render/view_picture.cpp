#include "shopfloor/render/view_picture.h"

#include "graphics/drawing/preview.h"
#include "graphics/vector/device_sink.h"
#include "plotengine/jdx/jdx_interpreter.h"
#include "shopfloor/jobs/job.h"

namespace shopfloor::render {
namespace {

using records::Image;

graphics::PageOptions PageOptionsOf(const DisplayOptions& options)
{
    graphics::PageOptions page = options.page;
    page.whiteOut = false;
    page.adjustPens = plotengine::ApplyJdxPens;
    page.render.outlinePolygons = options.outlines;
    page.render.drawFrame = options.frame;
    return page;
}

class PenFinder final : public graphics::DeviceSink {
public:
    void SelectPen(const graphics::DevicePen& pen) override { current_ = pen.number; }
    void Polyline(std::span<const graphics::PathPoint>) override { found = current_; }
    void Dot(graphics::Point) override { found = current_; }
    void FillPolygon(std::span<const graphics::PathPoint>) override { found = current_; }

    std::optional<int> found;

private:
    int current_ = 0;
};

} // namespace

graphics::PartialPicture RenderView(const Image& drawing, const Viewport& viewport,
                                    const DisplayOptions& options)
{
    Image sheet = jobs::SheetOf(drawing);
    sheet.RenderScale = viewport.Zoom();
    sheet.Negative = drawing.Negative;
    sheet.Rasterise = options.rasterise;
    for (const auto& member : sheet.Members())
        member->Rasterise = options.rasterise;

    const auto page = PageOptionsOf(options);
    if (options.grey)
        return {graphics::ToQImage(graphics::RenderGreyWithMembers(sheet, viewport.View(), page),
                                   sheet.Negative)
                    .convertToFormat(QImage::Format_RGB32)};
    return graphics::RenderPictureUnlessStopped(sheet, viewport.View(), page);
}

std::optional<int> PenNear(const Image& drawing, const Viewport& viewport, QPoint point,
                           const DisplayOptions& options)
{
    constexpr int Reach = 3;
    Image placed = graphics::MemberOnPaperOf(drawing, jobs::SheetOf(drawing));
    placed.RenderScale = viewport.Zoom();
    const QPoint origin = viewport.Paper().topLeft() - point + QPoint(Reach, Reach);
    auto pageOptions = PageOptionsOf(options);
    pageOptions.render.drawRasterBlocks = false;
    PenFinder finder;
    graphics::Page({2 * Reach + 1, 2 * Reach + 1, {origin.x(), origin.y()}}, pageOptions)
        .Add(placed, &finder);
    return finder.found;
}

} // namespace shopfloor::render
