// A sheet of paper on a desk, between two rulers, that the user zooms, scrolls and drags on. Both
// viewers of the system are one: they differ in their viewport's options, and in what they paint
// and what a finished drag does.
#pragma once

#include "graphics/ruler/mouse_modes.h"
#include "graphics/ruler/viewport.h"

#include <QAbstractScrollArea>

#include <optional>

namespace graphics {

class CRuler;

class SheetView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit SheetView(ViewportOptions options, QWidget* parent = nullptr);
    ~SheetView() override;

    const Viewport& GetViewport() const { return viewport_; }
    void SetZoom(double zoom);
    void ZoomBy(double factor);
    /// The view stays fitted as the window changes size, until it is zoomed.
    void ZoomToFit(Viewport::Fit fit);

    bool HasRulers() const { return rulers_; }
    void ShowRulers(bool shown);

    MouseMode Mode() const { return mode_; }
    virtual void SetMode(MouseMode mode);

protected:
    /// A drag, in pixels from the paper's corner, so that it survives scrolling.
    struct Drag {
        QPoint start;
        QPoint end;

        QRect Area() const { return QRectF(start, end).normalized().toRect(); }
    };

    /// Whether there is a sheet to drag on.
    virtual bool HasSheet() const = 0;
    /// The left button was let go after a drag in `mode`, which is still set.
    virtual void FinishDrag(MouseMode mode, const Drag& drag) = 0;
    /// The pointer moved to `point`, dragging or not.
    virtual void PointerMoved(QPoint point) { (void)point; }
    /// The drag has just begun, moved or ended; the view repaints by default.
    virtual void DragChanged() { viewport()->update(); }
    /// The sheet's place in the window is about to change.
    virtual void LayoutChanging() {}
    /// The view was scrolled, or laid out again.
    virtual void Scrolled() {}

    /// Lays the view out again after a change of sheet, zoom or window.
    void ViewportChanged();
    void ScrollTo(QPoint position);
    Viewport& MutableViewport() { return viewport_; }
    const std::optional<Drag>& CurrentDrag() const { return drag_; }
    /// Zooms into a dragged area of the window.
    void ZoomToArea(const QRect& window);
    /// Draws the rubber band or the line of the drag under way.
    void PaintDrag(QPainter& painter, const QRect& movedExtents) const;
    void ClearRulerMarks();

    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    /// Set while the view lays itself out, when a scroll bar moves on its own.
    bool layingOut_ = false;

private:
    Viewport viewport_;
    std::optional<Viewport::Fit> fit_;
    CRuler* horizontalRuler_;
    CRuler* verticalRuler_;
    bool rulers_ = true;
    MouseMode mode_ = MouseMode::None;
    std::optional<Drag> drag_;
};

} // namespace graphics
