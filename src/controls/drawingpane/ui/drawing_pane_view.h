// The viewer inside the drawing viewer control: the shared sheet view, painting what the print
// engine renders of the current drawing and its overlays, in one composed picture.
#pragma once

#include "graphics/ruler/ui/sheet_view.h"

#include <QImage>

#include <functional>

namespace plotengine {
class CPrinter;
}
namespace records {
class Image;
}

namespace controls::drawingpane {

class DrawingPaneView final : public graphics::SheetView {
    Q_OBJECT

public:
    /// How this viewer lays out its sheet: a fixed corner, fits at nine tenths of the room.
    static graphics::ViewportOptions Layout();

    DrawingPaneView(plotengine::CPrinter& printer, QWidget* parent);

    /// The drawing, its overlays among its members, or null. `current` is the one that drags
    /// act on: the drawing, or its last overlay.
    void Show(records::Image* drawing, records::Image* current, bool fit);
    records::Image* Drawing() const { return drawing_; }

    /// Lays the sheet out again after a change of the drawing's paper or placement.
    void Relayout();
    /// Fits the paper alone, and gives the drawing the default raster display switch.
    void ResetView();

    /// Called when a drag changed the drawing.
    std::function<void()> Modified;

    /// Draws the view into `picture`, as a host's own drawing of the control does.
    void Render(QImage& picture);

    /// Paper dots, as drawn last, for tests and hosts that place marks.
    QRect PaperInWindow() const { return GetViewport().Paper(); }

private:
    bool HasSheet() const override { return drawing_ != nullptr; }
    void FinishDrag(graphics::MouseMode mode, const Drag& drag) override;
    void DragChanged() override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    /// The drawing as the engine renders it at the current zoom.
    records::Image Placed(const records::Image& drawing, int oversampling) const;
    void Compose();
    void PaintMarks(QPainter& painter) const;
    QPoint ToDrawing(QPoint window) const;
    void MoveBy(QPoint pixels);
    /// False, and nothing changed, when the area spans no whole drawing unit either way.
    bool FitIntoArea(const QRect& pixels);

    plotengine::CPrinter& printer_;
    records::Image* drawing_ = nullptr;
    records::Image* current_ = nullptr;
    bool painting_ = false;
    QImage composed_;
    QPoint lastMove_;
};

} // namespace controls::drawingpane
