// A pen drawn as the print engine draws it: thick lines through the band rasteriser, with the
// pen's width, ends and pattern.
#pragma once

#include "graphics/raster/geometry.h"
#include "records/fill_pattern.h"
#include "records/pen_set.h"

#include <QImage>
#include <QWidget>

#include <vector>

namespace shopfloor::pens {

/// The figure of the sample: a zigzag through these points, in pixels from the top left, so that
/// both the ends and the overlaps of the lines show.
[[nodiscard]] std::vector<graphics::Point> PenSampleFigure(QSize size);

/// The sample figure in a bitmap of `size`, one screen pixel to a dot, at most 40 dots wide.
/// Ink is black on white.
[[nodiscard]] QImage RasterisePenSample(const records::PenRecord& pen,
                                        const records::FillPattern& pattern, QSize size);

class CPenSampleWnd final : public QWidget {
public:
    /// Both must outlive the window; call `update` when the pen changes.
    CPenSampleWnd(const records::PenRecord& pen, const records::FillPatternTable& patterns,
                  QWidget* parent = nullptr);

    QSize sizeHint() const override;

private:
    void paintEvent(QPaintEvent* event) override;

    const records::PenRecord& pen_;
    const records::FillPatternTable& patterns_;
};

} // namespace shopfloor::pens
