// What a window shows of a sheet of paper: the zoom and the scroll position. Both viewers of the
// system use it; they differ only in its options.
#pragma once

#include "graphics/drawing/placement.h"
#include "graphics/ruler/ruler_scale.h"

#include <QRect>

#include <optional>

namespace graphics {

struct ViewportOptions {
    /// The least of the desk that shows left of and above the paper.
    int margin = 10;
    /// A sheet smaller than the window lies in its middle, else at the margin.
    bool centreSmallSheet = true;
    /// A fit takes this share of the room, which is the window less `fitInset` pixels.
    double fitShare = 1;
    int fitInset = 20;
    /// The left ruler counts down from the paper's top edge, else up from its bottom edge.
    bool countDownwards = false;
};

/// Points are pixels of the window unless they are said to be on the paper, where they are paper
/// dots from its top left.
class Viewport {
public:
    /// The zoom at which a sheet is first shown.
    static constexpr double FirstZoom = 1;

    enum class Fit { Page, Width, Height, PaperAlone };

    explicit Viewport(ViewportOptions options = {}) : options_(options) {}

    const ViewportOptions& Options() const { return options_; }

    /// `content` is the paper together with any of the drawing that passes its right or lower edge.
    void SetSheet(const records::StoredImage& drawing, QSize content);
    void SetWindowSize(QSize size);

    double Zoom() const { return across_.zoom; }
    const RulerScale& ScaleAcross() const { return across_; }
    const RulerScale& ScaleDown() const { return down_; }
    /// The largest zoom at which every pixel of the sheet still has a coordinate.
    double LargestZoom() const;

    /// The point of the paper under `anchor`, by default the window's middle, stays there.
    void SetZoom(double zoom, std::optional<QPoint> anchor = {});
    void ZoomBy(double factor, std::optional<QPoint> anchor = {});
    /// An area of the window, given as it was dragged: one narrower or lower than a few pixels
    /// doubles the zoom, any other fills the window, with its middle in the window's middle.
    void ZoomTo(const QRect& area);
    /// Scrolls back to the corner. `PaperAlone` leaves out what of the drawing passes the paper.
    void ZoomToFit(Fit fit);

    QPoint Scroll() const { return scroll_; }
    QPoint ScrollLimit() const;
    void ScrollTo(QPoint position);

    QRect Paper() const;
    QPoint OnPaper(QPoint point) const;
    graphics::View View() const;

private:
    void Snap(double zoom);
    /// The paper's corner before scrolling.
    QPoint Origin() const;
    QPoint Middle() const { return {window_.width() / 2, window_.height() / 2}; }

    ViewportOptions options_;
    QSize window_;
    QSize paper_;
    QSize content_;
    QSize resolution_ = {records::BaseDpi, records::BaseDpi};
    records::Units units_ = records::Units::Inches;
    double wanted_ = FirstZoom; ///< before snapping, so that small steps add up
    RulerScale across_;
    RulerScale down_;
    QPoint scroll_;
};

} // namespace graphics
