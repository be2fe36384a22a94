#pragma once

#include "graphics/ruler/ui/sheet_view.h"
#include "platform/ui/press_watch.h"
#include "shopfloor/jobs/edits.h"
#include "shopfloor/render/view_picture.h"

#include <QTimer>

namespace shopfloor::render {

using graphics::MouseMode;
using graphics::Viewport;

/// A drawing on its sheet, as the operator sees it. It changes no drawing: it asks for edits.
class CViewView final : public graphics::SheetView {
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

    void SetMode(MouseMode mode) override;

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
    /// A click of the pen mode on a line of this pen.
    void PenPicked(int pen);
    void MenuWanted(QPoint position);
    void DoubleClicked();

private:
    bool HasSheet() const override { return Drawing && Drawing(); }
    void FinishDrag(MouseMode mode, const Drag& drag) override;
    void PointerMoved(QPoint point) override;
    void DragChanged() override;
    void LayoutChanging() override { picture_ = {}; }
    void Scrolled() override;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

    void Render(const records::Image& drawing);
    void PaintSheet(QPainter& painter, const QImage& picture, QPoint at, bool negative) const;
    void PaintFrames(QPainter& painter, const records::Image& drawing) const;
    QRect InWindow(const QRect& dots) const;
    void Act(MouseMode mode, const Drag& drag);
    void TellPen();
    /// The pen of what is drawn at a point of the window, when the drawing's pens can be told.
    [[nodiscard]] std::optional<int> PenAt(QPoint point) const;
    void PickPen(QPoint point);

    DisplayOptions options_;

    QImage picture_; ///< null when it must be rendered
    QPoint pictureScroll_;
    QString failure_;
    bool interrupted_ = false;
    bool quickDraw_ = false;
    QTimer scrollRest_;

    QPoint cursor_;
    QTimer cursorRest_;
    std::string positionText_;
    std::string selectionText_;

    QRect flashed_;
    int flashesLeft_ = 0;
    QTimer flashStep_;
};

} // namespace shopfloor::render
