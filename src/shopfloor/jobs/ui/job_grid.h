// The grid of a job window. It keeps the current cell and the job's current drawing in step, and
// turns keys and clicks into the window's commands.
#pragma once

#include "shopfloor/jobs/ui/drawing_model.h"
#include "shopfloor/jobs/ui/row_drag.h"

#include <QTreeView>

namespace platform::ui {
class GridHeader;
}

namespace shopfloor::jobs {

class JobWindow;

class CGrid final : public QTreeView, private JobObserver {
    Q_OBJECT
public:
    CGrid(JobWindow& window, ColumnLayout layout);
    ~CGrid() override;

    JobWindow& Window() const { return window_; }
    DrawingModel& Model() const { return *model_; }

    Column CurrentColumn() const;
    /// Makes a cell of the current drawing the current one.
    void SetCurrentColumn(Column column);
    /// The drawing in the row at a height in the viewport; null below the last.
    records::Image* DrawingAt(int y) const;
    QRect RowRect(const records::Image& drawing) const;

    void BeginInPlaceEdit();
    /// Closes the editor, if one is open, and keeps what was typed.
    void EndInPlaceEdit();

    const ColumnLayout& Layout() const { return layout_; }
    /// Shows these widths, and gives them to the job to store.
    void SetLayout(ColumnLayout layout);

    /// Shows where a dragged drawing would land; null for the end of the job.
    void ShowDropPlace(std::optional<const records::Image*> target);

    QSize sizeHint() const override;

signals:
    /// Other rows show, or they show something else.
    void RowsPainted();

private:
    void Inserted(records::Image& drawing) override;
    void Removed() override;
    void Changed(records::Image& drawing) override;

    void FollowJob();
    double WidthScale() const;
    void NoteWidth(int column, int pixels);
    void OnHeaderClicked(int column, Qt::MouseButton button, QPoint below);
    bool HandleKey(const QKeyEvent& event);
    void TypeDigit(QKeyEvent& event);
    void Run(int command);
    void ShowMenu(const QModelIndex& index, QPoint position);
    QModelIndex NeighbourCell(int step) const;
    QModelIndex TopLevelCell(int row) const;

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

    JobWindow& window_;
    Job& job_;
    ColumnLayout layout_;
    DrawingModel* model_;
    platform::ui::GridHeader* header_;
    RowDrag drag_;
    std::optional<QPersistentModelIndex> dropPlace_;
    bool applyingLayout_ = false;
};

} // namespace shopfloor::jobs
