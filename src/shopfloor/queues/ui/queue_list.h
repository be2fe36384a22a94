// The list in a queue's window: sorting, flashing, and dragging a job with either button.
#pragma once

#include "shopfloor/queues/ui/queue_list_model.h"

#include <QTimer>
#include <QTreeView>

namespace shopfloor::queues {

class QueueList final : public QTreeView {
    Q_OBJECT
public:
    QueueList(QueueListModel& jobs, QWidget* parent);

    Queue& GetQueue() const { return jobs_.GetQueue(); }
    /// The selected job that has the focus; else null.
    [[nodiscard]] ListedJob* Current() const;
    /// In the order of the list.
    [[nodiscard]] std::vector<ItemId> Selection() const;

    /// Until the operator turns to a job, or the list is empty.
    void StartFlashing() { flashing_.start(); }
    [[nodiscard]] bool IsFlashing() const { return flashing_.isActive(); }

signals:
    void CurrentChanged();
    void MenuWanted(QPoint screenPosition);
    /// `key` is Enter, Insert, Delete or Space.
    void KeyPressed(int key);
    void JobDropped(quint32 item, shopfloor::queues::QueueList* target, std::size_t index,
                    bool copy);

private:
    void SortBy(int column);
    void Flash();
    void SetInverted(bool inverted);
    void ShowDropPlace(QueueList* target, QPoint screenPosition);

    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

    QueueListModel& jobs_;
    QTimer flashing_;
    bool inverted_ = false;
    int sortedBy_ = -1;
    bool reversed_ = false;

    ItemId pressed_ = 0;
    QPoint pressedAt_;
    bool dragging_ = false;
    QPointer<QueueList> target_;
    int dropRow_ = -1; ///< Where a job that is being dragged over this list would go.
};

} // namespace shopfloor::queues
