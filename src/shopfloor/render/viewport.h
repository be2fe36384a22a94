#pragma once

#include "graphics/drawing/placement.h"
#include "graphics/ruler/ruler_scale.h"

#include <QRect>

namespace shopfloor::render {

/// What a window shows of a sheet of paper: the zoom and the scroll position. Points are pixels of
/// the window unless they are said to be on the paper, where they are paper dots from its top left.
class Viewport {
public:
    /// The least of the desk that shows round the paper.
    static constexpr int Margin = 10;

    enum class Fit { Page, Width, Height };

    /// `content` is the paper together with any of the drawing that passes its right or lower edge.
    void SetSheet(const records::StoredImage& drawing, QSize content);
    void SetWindowSize(QSize size);

    double Zoom() const { return across_.zoom; }
    const graphics::RulerScale& ScaleAcross() const { return across_; }
    const graphics::RulerScale& ScaleDown() const { return down_; }

    /// The point of the paper under `anchor`, by default the window's middle, stays there.
    void SetZoom(double zoom, std::optional<QPoint> anchor = {});
    void ZoomBy(double factor, std::optional<QPoint> anchor = {});
    void ZoomTo(const QRect& area);
    void ZoomToFit(Fit fit);

    QPoint Scroll() const { return scroll_; }
    QPoint ScrollLimit() const;
    void ScrollTo(QPoint position);

    QRect Paper() const;
    QPoint OnPaper(QPoint point) const;
    graphics::View View() const;

private:
    void Snap(double zoom);
    /// The paper's corner before scrolling. A sheet that is smaller than the window is centred.
    QPoint Origin() const;
    QPoint Middle() const { return {window_.width() / 2, window_.height() / 2}; }

    QSize window_;
    QSize paper_;
    QSize content_;
    QSize resolution_ = {records::BaseDpi, records::BaseDpi};
    records::Units units_ = records::Units::Inches;
    double wanted_ = 1; ///< before snapping, so that small steps add up
    graphics::RulerScale across_;
    graphics::RulerScale down_;
    QPoint scroll_;
};

} // namespace shopfloor::render
