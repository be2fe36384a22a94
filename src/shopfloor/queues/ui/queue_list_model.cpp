#include "shopfloor/queues/ui/queue_list_model.h"

#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "shopfloor/queues/queue_texts.h"

namespace shopfloor::queues {

namespace ui = platform::ui;

QueueListModel::QueueListModel(Queue& queue) : queue_(queue)
{
    queue_.SetObserver(this);
}

QueueListModel::~QueueListModel()
{
    queue_.SetObserver(nullptr);
}

ListedJob* QueueListModel::JobAt(const QModelIndex& index) const
{
    return index.isValid() && index.row() < rowCount() ? queue_.Jobs()[index.row()].get() : nullptr;
}

int QueueListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(queue_.Jobs().size());
}

int QueueListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(DefaultColumnWidths.size());
}

QVariant QueueListModel::data(const QModelIndex& index, int role) const
{
    const ListedJob* job = JobAt(index);
    const auto column = static_cast<Column>(index.column());
    if (job && (role == Qt::DisplayRole || role == Qt::EditRole))
        return ui::ToQt(ColumnText(job->item, column));
    if (job && role == Qt::ToolTipRole)
        return ui::ToQt(column == Column::Name ? job->item.Path : ColumnText(job->item, column));
    if (job && role == Qt::DecorationRole && column == Column::Name)
        return ui::LoadIcon(ItemIcon(job->item));
    return {};
}

QVariant QueueListModel::headerData(int section, Qt::Orientation, int role) const
{
    const ColumnHeading heading = HeadingOf(static_cast<Column>(section));
    if (role == Qt::DisplayRole)
        return ui::ToQt(heading.title.text);
    return role == Qt::ToolTipRole ? ui::ToQt(heading.description.text) : QVariant();
}

Qt::ItemFlags QueueListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return flags.setFlag(Qt::ItemIsEditable, static_cast<Column>(index.column()) == Column::Name);
}

bool QueueListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (const ListedJob* job = JobAt(index); job && value != data(index, role))
        emit NameTyped(job->id, value.toString());
    return true;
}

void QueueListModel::Inserting(std::size_t index)
{
    beginInsertRows({}, static_cast<int>(index), static_cast<int>(index));
}

void QueueListModel::Removing(std::size_t index)
{
    beginRemoveRows({}, static_cast<int>(index), static_cast<int>(index));
}

void QueueListModel::Changed(std::size_t row)
{
    emit dataChanged(index(static_cast<int>(row), 0),
                     index(static_cast<int>(row), columnCount() - 1));
}

void QueueListModel::Reordering()
{
    emit layoutAboutToBeChanged();
    formerOrder_.clear();
    for (const auto& job : queue_.Jobs())
        formerOrder_.push_back(job->id);
}

void QueueListModel::Reordered()
{
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& former : before)
        after.append(index(static_cast<int>(queue_.IndexOf(formerOrder_.at(former.row()))),
                           former.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void QueueListModel::Failed(const std::string& path, const std::string& reason)
{
    emit JobFailed(ui::ToQt(path), ui::ToQt(reason));
}

void QueueListModel::Arrived(const ListedJob& job)
{
    emit JobArrived(ui::ToQt(job.item.Path));
}

} // namespace shopfloor::queues
