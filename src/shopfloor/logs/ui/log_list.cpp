#include "shopfloor/logs/ui/log_list.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/label.h"
#include "shopfloor/logs/ui/log_window.h"
#include "shopfloor/shell/ui/workspace.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QStyledItemDelegate>

namespace shopfloor::logs {
namespace {

namespace ui = platform::ui;

/// Rows dragged between log windows: the source window and the rows' ids.
constexpr const char* RowsFormat = "application/x-shopfloor-log-rows";

bool IsJobFile(const std::string& path)
{
    return platform::EndsWithNoCase(path, ".job");
}

} // namespace

/// Renames a row's job file in place: the edit starts with the file's name, and a changed name
/// is given to the file once the operator agrees. The row's texts stay as they are.
class RenameDelegate final : public QStyledItemDelegate {
public:
    RenameDelegate(LogWindow& window, QObject* parent)
        : QStyledItemDelegate(parent), window_(window)
    {}

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(ui::ToQt(platform::FileNameOf(window_.PathOfRow(index.row()))));
    }

    void setModelData(QWidget* editor, QAbstractItemModel* /*model*/,
                      const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return;
        // After the editor has gone: the question must not meet a closing editor.
        const auto id = index.data(IdRole).toULongLong();
        QMetaObject::invokeMethod(
            &window_,
            [window = QPointer(&window_), id, name = line->text().toStdString()] {
                if (window)
                    window->FinishRename(id, name);
            },
            Qt::QueuedConnection);
    }

private:
    LogWindow& window_;
};

LogList::LogList(LogWindow& window) : QTreeWidget(&window), window_(window)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegateForColumn(ProjectColumn, new RenameDelegate(window_, this));
}

void LogList::startDrag(Qt::DropActions /*actions*/)
{
    const bool copy = rightPressed_;
    rightPressed_ = false;
    if (selectedItems().isEmpty())
        return;
    auto* data = new QMimeData;
    data->setData(RowsFormat, QByteArray::number(reinterpret_cast<quintptr>(&window_)));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // What the drop does is done by the target.
    if (copy)
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    else
        drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    drag->deleteLater();
}

void LogList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        rightPressed_ = true;
        pressedAt_ = event->position().toPoint();
        // A right click on a row that is not selected selects it alone.
        if (QTreeWidgetItem* item = itemAt(pressedAt_); item && !item->isSelected())
            setCurrentItem(item);
        return;
    }
    rightPressed_ = false;
    QTreeWidget::mousePressEvent(event);
}

void LogList::mouseMoveEvent(QMouseEvent* event)
{
    if (rightPressed_ && (event->buttons() & Qt::RightButton)) {
        if ((event->position().toPoint() - pressedAt_).manhattanLength() >=
            QApplication::startDragDistance()) {
            menuPending_ = false;
            startDrag(Qt::CopyAction);
        }
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void LogList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        rightPressed_ = false;
        if (menuPending_) {
            menuPending_ = false;
            window_.ShowContextMenu(event->position().toPoint());
        }
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void LogList::contextMenuEvent(QContextMenuEvent* event)
{
    // Where the menu comes with the right button's press, it waits for the release: the
    // press may begin a copying drag instead.
    if (event->reason() == QContextMenuEvent::Mouse &&
        (QGuiApplication::mouseButtons() & Qt::RightButton)) {
        menuPending_ = true;
        return;
    }
    window_.ShowContextMenu(viewport()->mapFromGlobal(event->globalPos()));
}

void LogList::dragEnterEvent(QDragEnterEvent* event)
{
    if (Source(*event->mimeData()) || !JobFiles(*event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void LogList::dragMoveEvent(QDragMoveEvent* event)
{
    if (Source(*event->mimeData()) || !JobFiles(*event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void LogList::dropEvent(QDropEvent* event)
{
    const QMimeData& data = *event->mimeData();
    QTreeWidgetItem* under = itemAt(event->position().toPoint());
    const std::optional<int> position =
        under ? std::optional(indexOfTopLevelItem(under)) : std::nullopt;
    if (LogWindow* source = Source(data)) {
        const bool copy = event->dropAction() == Qt::CopyAction;
        if (source != &window_ || copy)
            source->TransferSelected(window_, copy, position);
        event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
        return;
    }
    window_.AddJobFiles(JobFiles(data), 0);
    event->acceptProposedAction();
}

void LogList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && currentItem()) {
        window_.StartRename();
        return;
    }
    // Enter that ends a rename comes from the editor and opens nothing.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() &&
        state() != QAbstractItemView::EditingState) {
        window_.OpenJob(*currentItem(), false);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

LogWindow* LogList::Source(const QMimeData& data) const
{
    if (!data.hasFormat(RowsFormat))
        return nullptr;
    const quintptr address = data.data(RowsFormat).toULongLong();
    for (LogWindow* window : window_.GetWorkspace().DocumentsOf<LogWindow>()) {
        if (reinterpret_cast<quintptr>(window) == address)
            return window;
    }
    return nullptr;
}

std::vector<std::string> LogList::JobFiles(const QMimeData& data)
{
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls()) {
        const std::string path = url.toLocalFile().toStdString();
        if (url.isLocalFile() && IsJobFile(path))
            paths.push_back(path);
    }
    return paths;
}
} // namespace shopfloor::logs
