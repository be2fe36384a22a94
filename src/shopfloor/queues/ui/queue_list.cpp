#include "shopfloor/queues/ui/queue_list.h"

#include "shopfloor/queues/queue_texts.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

namespace shopfloor::queues {
namespace {

constexpr std::chrono::seconds FlashPeriod{1};

QueueList* ListAt(const QWidget& window, QPoint screenPosition)
{
    const QWidget* under = window.childAt(window.mapFromGlobal(screenPosition));
    return under ? qobject_cast<QueueList*>(under->parentWidget()) : nullptr;
}

} // namespace

QueueList::QueueList(QueueListModel& jobs, QWidget* parent) : QTreeView(parent), jobs_(jobs)
{
    setObjectName("jobs");
    setAccessibleName("Jobs");
    setModel(&jobs);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(NoEditTriggers);

    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    for (int column = 0; const int width : GetQueue().Widths())
        setColumnWidth(column++, width);
    connect(header(), &QHeaderView::sectionClicked, this, &QueueList::SortBy);
    connect(header(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        ColumnWidths widths = GetQueue().Widths();
        widths.at(column) = width;
        GetQueue().SetWidths(widths);
    });

    flashing_.setInterval(FlashPeriod);
    connect(&flashing_, &QTimer::timeout, this, &QueueList::Flash);
}

ListedJob* QueueList::Current() const
{
    return selectionModel()->isSelected(currentIndex()) ? jobs_.JobAt(currentIndex()) : nullptr;
}

std::vector<ItemId> QueueList::Selection() const
{
    QModelIndexList rows = selectionModel()->selectedRows();
    std::ranges::sort(rows, {}, &QModelIndex::row);
    std::vector<ItemId> ids;
    for (const QModelIndex& row : rows)
        ids.push_back(jobs_.JobAt(row)->id);
    return ids;
}

void QueueList::SortBy(int column)
{
    reversed_ = std::exchange(sortedBy_, column) == column && !reversed_;
    GetQueue().Sort([&](const QueueItem& first, const QueueItem& second) {
        const auto by = static_cast<Column>(column);
        return reversed_ ? CompareQueueItems(second, first, by)
                         : CompareQueueItems(first, second, by);
    });
}

void QueueList::Flash()
{
    if (GetQueue().Modes().NoFlash || GetQueue().Jobs().empty())
        flashing_.stop();
    SetInverted(IsFlashing() && !inverted_);
}

void QueueList::SetInverted(bool inverted)
{
    inverted_ = inverted;
    QPalette colours;
    if (inverted) {
        colours.setColor(QPalette::Base, QApplication::palette().color(QPalette::Text));
        colours.setColor(QPalette::Text, QApplication::palette().color(QPalette::Base));
    }
    setPalette(colours);
}

void QueueList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    flashing_.stop();
    SetInverted(false);
    emit CurrentChanged();
}

void QueueList::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key() == Qt::Key_Return ? Qt::Key_Enter : event->key();
    const bool isCommand = key == Qt::Key_Enter || key == Qt::Key_Insert || key == Qt::Key_Delete ||
                           key == Qt::Key_Space;
    if (isCommand && state() != EditingState && !(event->modifiers() & ~Qt::KeypadModifier))
        emit KeyPressed(key);
    else
        QTreeView::keyPressEvent(event);
}

/// The right button may begin a drag, so its menu waits for the release.
void QueueList::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() != QContextMenuEvent::Mouse)
        emit MenuWanted(event->globalPos());
}

void QueueList::mousePressEvent(QMouseEvent* event)
{
    QTreeView::mousePressEvent(event);
    flashing_.stop();
    SetInverted(false);
    const ListedJob* job = jobs_.JobAt(indexAt(event->pos()));
    pressed_ = job ? job->id : 0;
    pressedAt_ = event->pos();
}

void QueueList::mouseMoveEvent(QMouseEvent* event)
{
    if (pressed_ == 0 || event->buttons() == Qt::NoButton)
        return QTreeView::mouseMoveEvent(event);
    dragging_ |= (event->pos() - pressedAt_).manhattanLength() >= QApplication::startDragDistance();
    if (!dragging_)
        return;

    const QPoint pointer = event->globalPosition().toPoint();
    ShowDropPlace(ListAt(*window(), pointer), pointer);
    const bool copies = event->buttons() & Qt::RightButton;
    viewport()->setCursor(!target_ ? Qt::ForbiddenCursor
                          : copies ? Qt::DragCopyCursor
                                   : Qt::DragMoveCursor);
}

void QueueList::mouseReleaseEvent(QMouseEvent* event)
{
    const ItemId job = std::exchange(pressed_, 0);
    const bool right = event->button() == Qt::RightButton;
    if (!std::exchange(dragging_, false)) {
        QTreeView::mouseReleaseEvent(event);
        if (right)
            emit MenuWanted(event->globalPosition().toPoint());
        return;
    }

    QueueList* target = target_;
    const int row = target ? target->dropRow_ : -1;
    ShowDropPlace(nullptr, {});
    viewport()->unsetCursor();
    if (target)
        emit JobDropped(job, target, row < 0 ? Queue::End : static_cast<std::size_t>(row), right);
}

void QueueList::ShowDropPlace(QueueList* target, QPoint screenPosition)
{
    if (target_) {
        target_->dropRow_ = -1;
        target_->viewport()->update();
    }
    target_ = target;
    if (target) {
        target->dropRow_ = target->indexAt(target->viewport()->mapFromGlobal(screenPosition)).row();
        target->viewport()->update();
    }
}

void QueueList::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const
{
    QTreeView::drawRow(painter, option, index);
    if (index.row() == dropRow_)
        painter->fillRect(QRect(option.rect.topLeft(), QSize(option.rect.width(), 2)),
                          palette().highlight());
}

} // namespace shopfloor::queues
