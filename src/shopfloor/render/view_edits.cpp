#include "shopfloor/render/view_edits.h"

#include "graphics/drawing/page.h"
#include "shopfloor/jobs/job.h"

namespace shopfloor::render {
namespace {

using records::Image;

/// The drawing as the renderers take it, at a pixel to each paper dot.
Image AsPlaced(const Image& drawing)
{
    Image placed = graphics::MemberOnPaperOf(drawing, jobs::SheetOf(drawing));
    placed.RenderScale = 1;
    if (placed.FileFormat == records::FileFormat::VectorCode)
        graphics::FixExtents(placed, true);
    return placed;
}

graphics::Transform TransformOnPaper(const Image& drawing)
{
    const Image placed = AsPlaced(drawing);
    return graphics::TransformOf(placed, graphics::PaperView(placed));
}

QRect OnPaper(const Image& drawing, const graphics::Rect& area)
{
    const graphics::Rect dots = TransformOnPaper(drawing).ConvertRect(area);
    return {dots.left, dots.top, dots.Width(), dots.Height()};
}

graphics::Rect InDrawing(const Image& drawing, const QRect& area)
{
    const auto transform = TransformOnPaper(drawing);
    const auto a = transform.UnconvertCoords({area.x(), area.y()});
    const auto b = transform.UnconvertCoords({area.x() + area.width(), area.y() + area.height()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void SetWindow(Image& drawing, const QRect& area)
{
    const graphics::Rect window = InDrawing(drawing, area);
    drawing.WindowLeft = window.left;
    drawing.WindowTop = window.top;
    drawing.WindowRight = window.right;
    drawing.WindowBottom = window.bottom;
}

void Move(Image& drawing, QPoint distance)
{
    const Image placed = AsPlaced(drawing);
    const auto ratio = graphics::DotRatioOf(placed);
    graphics::Point offset = {drawing.XOffset, drawing.YOffset};
    if (drawing.Alignment != records::Alignment::None)
        offset = placed.Rotate90 ? graphics::AlignDrawingRotated(placed, ratio)
                                 : graphics::AlignDrawing(placed, ratio);
    drawing.Alignment = records::Alignment::None;
    drawing.XOffset = offset.x + qRound(distance.x() * ratio.x);
    drawing.YOffset = offset.y + qRound(distance.y() * ratio.y);
}

} // namespace

QRect ExtentsOnPaper(const Image& drawing)
{
    const Image placed = AsPlaced(drawing);
    return OnPaper(drawing,
                   {placed.ExtentLeft, placed.ExtentTop, placed.ExtentRight, placed.ExtentBottom});
}

QRect WindowOnPaper(const Image& drawing)
{
    return OnPaper(drawing, {drawing.WindowLeft, drawing.WindowTop, drawing.WindowRight,
                             drawing.WindowBottom});
}

void SetClipWindow::ApplyTo(Image& drawing, const Configuration&) const
{
    // A drawing has one window, which either keeps or blanks.
    SetWindow(drawing, value_);
    drawing.WindowFlag = true;
    drawing.WhiteOutFlag = false;
}

void SetBlankWindow::ApplyTo(Image& drawing, const Configuration&) const
{
    SetWindow(drawing, value_);
    drawing.WindowFlag = false;
    drawing.WhiteOutFlag = true;
}

void MoveOnPaper::ApplyTo(Image& drawing, const Configuration&) const
{
    Move(drawing, value_);
}

void ScaleToArea::ApplyTo(Image& drawing, const Configuration&) const
{
    const Image placed = AsPlaced(drawing);
    const graphics::Rect chosen = InDrawing(drawing, value_);
    drawing.Scale =
        graphics::GetDrawingScale(placed) * std::min(double(placed.PaperWidth) / value_.width(),
                                                     double(placed.PaperHeight) / value_.height());
    Move(drawing, QRect(0, 0, placed.PaperWidth, placed.PaperHeight).center() -
                      OnPaper(drawing, chosen).center());
}

} // namespace shopfloor::render
