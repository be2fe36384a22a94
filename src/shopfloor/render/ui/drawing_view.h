#pragma once

#include "platform/ui/press_watch.h"
#include "shopfloor/jobs/edits.h"
#include "shopfloor/render/view_picture.h"

#include <QAbstractScrollArea>
#include <QTimer>

namespace graphics {
class CRuler;
}

namespace shopfloor::render {

/// What dragging with the left button does.
enum class MouseMode { None, ClipWindow, BlankWindow, MoveDrawing, Pan, Margin, Zoom, ScaleToArea };

/// A sheet of paper on a desk, with rulers. It changes no drawing: it asks for edits.
class CViewView final : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit CViewView(QWidget* parent = nullptr);

    /// The drawing, or null. It is asked for at each use, because its owner may replace it.
    std::function<const records::Image*()> Drawing;
    std::function<void(const jobs::DrawingEdit&)> Edit;
    /// False while the drawing's job is busy, as when it prints; a rendering then runs to its end.
    std::function<bool()> Interruptible;
    /// Where a rendering of vector code learns that the user pressed a mouse button meanwhile.
    platform::ui::PressWatch::ButtonReader HeldButtons = platform::ui::ButtonsHeldOverProgram;

    const DisplayOptions& Options() const { return options_; }
    void SetOptions(DisplayOptions options);
    /// While the view is scrolled, the last picture is moved instead of rendering each step.
    void SetQuickDraw(bool on) { quickDraw_ = on; }

    /// Takes up a changed drawing.
    void RedrawImage();

    const Viewport& GetViewport() const { return viewport_; }
    void SetZoom(double zoom);
    void ZoomBy(double factor);
    /// The view stays fitted as the window changes size, until it is zoomed.
    void ZoomToFit(Viewport::Fit fit);

    bool HasRulers() const { return rulers_; }
    void ShowRulers(bool shown);

    MouseMode Mode() const { return mode_; }
    void SetMode(MouseMode mode);

    /// Inverts an area of the paper four times.
    void Flash(const QRect& dots);

    /// The view as it is exported: without frames or marks, and always whole.
    QImage Picture() const;

    /// The last rendering was stopped by a mouse press, and the view shows the part drawn before
    /// it. It is drawn again once the view changes.
    bool WasInterrupted() const { return interrupted_; }

    const std::string& PositionText() const { return positionText_; }
    const std::string& SelectionText() const { return selectionText_; }

signals:
    /// For the status line; empty for nothing.
    void Prompted(const QString& text);
    void MenuWanted(QPoint position);
    void DoubleClicked();

private:
    /// A drag, in pixels from the paper's corner, so that it survives scrolling.
    struct Drag {
        QPoint start;
        QPoint end;

        QRect Area() const { return QRectF(start, end).normalized().toRect(); }
    };

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

    void ViewportChanged();
    void ScrollTo(QPoint position);
    void Render(const records::Image& drawing);
    void PaintSheet(QPainter& painter, const QImage& picture, QPoint at, bool negative) const;
    void PaintFrames(QPainter& painter, const records::Image& drawing) const;
    void PaintDrag(QPainter& painter, const records::Image& drawing) const;
    QRect InWindow(const QRect& dots) const;

    void TrackCursor(QPoint point);
    void FinishDrag(const Drag& drag);
    void TellPen();

    Viewport viewport_;
    DisplayOptions options_;
    std::optional<Viewport::Fit> fit_;
    graphics::CRuler* horizontalRuler_;
    graphics::CRuler* verticalRuler_;
    bool rulers_ = true;
    bool layingOut_ = false;

    QImage picture_; ///< null when it must be rendered
    QPoint pictureScroll_;
    QString failure_;
    bool interrupted_ = false;
    bool quickDraw_ = false;
    QTimer scrollRest_;

    MouseMode mode_ = MouseMode::None;
    std::optional<Drag> drag_;
    QPoint cursor_;
    QTimer cursorRest_;
    std::string positionText_;
    std::string selectionText_;

    QRect flashed_;
    int flashesLeft_ = 0;
    QTimer flashStep_;
};

} // namespace shopfloor::render
