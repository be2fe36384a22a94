#include "graphics/ruler/viewport.h"

#include "graphics/raster/geometry.h"

#include <algorithm>

namespace graphics {
namespace {

constexpr double SmallestZoom = 0.002;
/// Beyond this the figures of the rulers lose their meaning.
constexpr double HighestZoom = 100;
constexpr int NarrowestArea = 5;
constexpr double LeastAfterDoubling = 0.05;

int Pixels(double value)
{
    return qRound(std::clamp<double>(value, -MaxCoordinate, MaxCoordinate));
}

} // namespace

void Viewport::SetSheet(const records::StoredImage& drawing, QSize content)
{
    records::StoredImage complete = drawing;
    FillInResolutions(complete);
    paper_ = QSize(drawing.PaperWidth, drawing.PaperHeight).expandedTo({1, 1});
    content_ = content.expandedTo(paper_);
    resolution_ = {complete.PaperHorzDPI, complete.PaperVertDPI};
    units_ = drawing.Units == records::Units::Unset ? records::Units::Inches : drawing.Units;
    SetZoom(wanted_);
}

void Viewport::SetWindowSize(QSize size)
{
    window_ = size;
    ScrollTo(scroll_);
}

double Viewport::LargestZoom() const
{
    // The canvas is the content and the margins round it; no pixel of it may pass the range of
    // coordinates.
    const int longest = std::max(content_.width(), content_.height());
    return std::min(HighestZoom,
                    double(MaxCoordinate - 4 * options_.margin) / std::max(longest, 1));
}

void Viewport::Snap(double zoom)
{
    wanted_ = std::clamp(zoom, SmallestZoom, LargestZoom());
    across_ = RulerScale::For(units_, resolution_.width(), wanted_);
    down_ = resolution_.width() == resolution_.height()
                ? across_
                : RulerScale::For(units_, resolution_.height(), Zoom());
}

void Viewport::SetZoom(double zoom, std::optional<QPoint> anchor)
{
    const QPoint fixed = anchor.value_or(Middle());
    const QPointF dots = QPointF(fixed - Paper().topLeft()) / Zoom();
    Snap(zoom);
    ScrollTo(Origin() + QPoint(Pixels(dots.x() * Zoom()), Pixels(dots.y() * Zoom())) - fixed);
}

void Viewport::ZoomBy(double factor, std::optional<QPoint> anchor)
{
    SetZoom(wanted_ * factor, anchor);
}

void Viewport::ZoomTo(const QRect& area)
{
    const QPoint centre = OnPaper(area.center());
    if (std::min(area.width(), area.height()) < NarrowestArea)
        Snap(std::max(2 * Zoom(), LeastAfterDoubling));
    else
        Snap(Zoom() * std::min(double(window_.width()) / area.width(),
                               double(window_.height()) / area.height()));
    ScrollTo(Origin() + QPoint(Pixels(centre.x() * Zoom()), Pixels(centre.y() * Zoom())) -
             Middle());
}

void Viewport::ZoomToFit(Fit fit)
{
    const QSize content = fit == Fit::PaperAlone ? paper_ : content_;
    const double across =
        options_.fitShare * (window_.width() - options_.fitInset) / content.width();
    const double down =
        options_.fitShare * (window_.height() - options_.fitInset) / content.height();
    const double room = fit == Fit::Width    ? across
                        : fit == Fit::Height ? down
                                             : std::min(across, down);
    // Snapping can round a small zoom up, past what fits.
    for (Snap(room); Zoom() > room && wanted_ > SmallestZoom;)
        Snap(wanted_ * 0.97);
    scroll_ = {};
}

QPoint Viewport::ScrollLimit() const
{
    const int margins = 2 * options_.margin;
    return {std::max(Pixels(content_.width() * Zoom()) + margins - window_.width(), 0),
            std::max(Pixels(content_.height() * Zoom()) + margins - window_.height(), 0)};
}

void Viewport::ScrollTo(QPoint position)
{
    const QPoint limit = ScrollLimit();
    scroll_ = {std::clamp(position.x(), 0, limit.x()), std::clamp(position.y(), 0, limit.y())};
}

QPoint Viewport::Origin() const
{
    const int margin = options_.margin;
    if (!options_.centreSmallSheet)
        return {margin, margin};
    return {std::max((window_.width() - Pixels(content_.width() * Zoom())) / 2, margin),
            std::max((window_.height() - Pixels(content_.height() * Zoom())) / 2, margin)};
}

QRect Viewport::Paper() const
{
    return {Origin() - scroll_,
            QSize(Pixels(paper_.width() * Zoom()), Pixels(paper_.height() * Zoom()))};
}

QPoint Viewport::OnPaper(QPoint point) const
{
    const QPoint pixels = point - Paper().topLeft();
    return {Pixels(pixels.x() / Zoom()), Pixels(pixels.y() / Zoom())};
}

graphics::View Viewport::View() const
{
    return {window_.width(), window_.height(), {Paper().left(), Paper().top()}};
}

} // namespace graphics
