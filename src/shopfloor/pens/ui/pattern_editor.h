// The page of the pen sheet that edits the pen's fill pattern cell by cell. Its changes go into the
// station's pattern table at once, and stay when the sheet is cancelled.
#pragma once

#include "platform/ui/form.h"
#include "records/fill_pattern.h"
#include "records/pen_set.h"

#include <QUndoStack>

#include <functional>

namespace shopfloor::pens {

/// How often an edit repeats across the cell, by `PatternRepeat` 0 to 3.
[[nodiscard]] int RepeatStep(int patternRepeat);

/// The 32 by 32 cells of one pattern. A press of the left button sets cells, of the right one
/// clears them; dragging goes on doing so.
class CPatternEditWnd final : public QWidget {
public:
    /// `edit` runs around each stroke: with true before the first cell changes, with false
    /// after the last.
    CPatternEditWnd(records::FillPatternTable& patterns, const records::PenRecord& pen,
                    std::function<void(bool)> edit);

    /// The cell under a point of the window, if any.
    [[nodiscard]] std::optional<QPoint> CellAt(QPoint point) const;
    QSize sizeHint() const override;

private:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QRect GridRect() const;
    void Paint(QPoint point);

    records::FillPatternTable& patterns_;
    const records::PenRecord& pen_;
    std::function<void(bool)> edit_;
    std::optional<Qt::MouseButton> stroke_; ///< The button that paints, while it is held.
    bool ink_ = true;
    std::optional<QPoint> last_;
};

class CPenEditPage final : public platform::ui::Form {
    Q_OBJECT
public:
    /// `pen` is the sheet's working copy; `folder` is where file dialogs start.
    CPenEditPage(records::PenRecord& pen, records::FillPatternTable& patterns,
                 std::function<std::string()> folder);

    /// Pen and pattern before each change, twenty deep. A new change drops what could be redone.
    QUndoStack& UndoStack() { return undo_; }

    /// Changes the pattern and the pen together, with an undo entry.
    void Change(const std::function<void(records::FillPattern&, records::PenRecord&)>& change);

private:
    struct State {
        records::PenRecord pen;
        records::FillPattern pattern;
    };
    class Edit;

    State Now() const;
    void Put(const State& state);
    void Reload();
    void LoadFile(bool wholeSet);
    void SaveFile(bool wholeSet);

    records::PenRecord& pen_;
    records::FillPatternTable& patterns_;
    std::function<std::string()> folder_;
    CPatternEditWnd* editor_ = nullptr;
    QUndoStack undo_;
    std::optional<State> strokeStart_;
    bool reloading_ = false;
};

} // namespace shopfloor::pens
