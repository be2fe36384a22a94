// The list of the job log window, a row for each job. Rows move to other log windows by dragging
// with the left button and are copied by dragging with the right one (or with Ctrl held); job
// files dropped on it are added; a row's job file is renamed in place.
#pragma once

#include <QTreeWidget>

#include <string>
#include <vector>

class QMimeData;

namespace shopfloor::logs {

class LogWindow;

enum LogColumn : int {
    ProjectColumn,
    CompanyColumn,
    DateColumn,
    DueColumn,
    SetsColumn,
    SheetsColumn,
    FeetColumn,
    MetresColumn,
    MediaColumn,
    InstructionsColumn,
    ColumnCount
};

/// The role of a row's first column that holds the id of its job.
constexpr int IdRole = Qt::UserRole;

class LogList final : public QTreeWidget {
public:
    explicit LogList(LogWindow& window);

protected:
    void startDrag(Qt::DropActions actions) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// The log window of this workspace that the rows come from; none for other drags.
    LogWindow* Source(const QMimeData& data) const;
    static std::vector<std::string> JobFiles(const QMimeData& data);

    LogWindow& window_;
    bool rightPressed_ = false;
    bool menuPending_ = false;
    QPoint pressedAt_;
};

} // namespace shopfloor::logs
