// A queue's jobs as the rows of a list. It is the queue's observer.
#pragma once

#include "shopfloor/queues/queue.h"

#include <QAbstractTableModel>

namespace shopfloor::queues {

class QueueListModel final : public QAbstractTableModel, private QueueObserver {
    Q_OBJECT
public:
    explicit QueueListModel(Queue& queue);
    ~QueueListModel() override;

    Queue& GetQueue() const { return queue_; }
    /// Null for an index that is not valid.
    [[nodiscard]] ListedJob* JobAt(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void NameTyped(quint32 item, const QString& name);
    void ScanBegan();
    void FoldersFound();
    void JobArrived(const QString& path);
    void JobFailed(const QString& path, const QString& reason);

private:
    void Inserting(std::size_t index) override;
    void Inserted() override { endInsertRows(); }
    void Removing(std::size_t index) override;
    void Removed() override { endRemoveRows(); }
    void Changed(std::size_t index) override;
    void Reordering() override;
    void Reordered() override;
    void Scanning() override { emit ScanBegan(); }
    void FoundFolders() override { emit FoldersFound(); }
    void Arrived(const ListedJob& job) override;
    void Failed(const std::string& path, const std::string& reason) override;

    Queue& queue_;
    std::vector<ItemId> formerOrder_;
};

} // namespace shopfloor::queues
