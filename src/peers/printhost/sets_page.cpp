#include "peers/printhost/sets_page.h"

#include "platform/named_objects.h"
#include "platform/ui/label.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace peers {
namespace {

using platform::ui::ToQt;
using plotengine::SetState;

QString StateText(const plotengine::SET_BLOCK& set)
{
    return set.state == SetState::ToBeRemoved ? "Removing"
           : set.held                         ? "Failed"
           : set.state == SetState::Open      ? "Receiving"
           : set.current                      ? "Printing"
                                              : "Waiting";
}

QStringList Cells(const plotengine::SET_BLOCK& set)
{
    return {ToQt(set.settings.JobPath),
            StateText(set),
            QString("%1 of %2").arg(set.sheetsPrinted).arg(set.totalSheets),
            ToQt(set.mediaText),
            ToQt(set.sizeText),
            ToQt(set.createdText),
            ToQt(set.elapsedText),
            ToQt(set.timeLeftText)};
}

} // namespace

SetsPage::SetsPage(const EngineLibrary& engine)
    : engine_(engine), list_(new QTreeWidget), remove_(new QPushButton("&Remove set"))
{
    list_->setObjectName("sets");
    list_->setAccessibleName("Sets");
    list_->setRootIsDecorated(false);
    list_->setTextElideMode(Qt::ElideMiddle);
    list_->setHeaderLabels(
        {"Job", "State", "Sheets", "Media", "Size", "Received", "Elapsed", "Remaining"});
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    remove_->setObjectName("remove");
    remove_->setEnabled(false);

    connect(list_, &QTreeWidget::itemSelectionChanged, this,
            [this] { remove_->setEnabled(SelectedSet() != 0); });
    connect(remove_, &QPushButton::clicked, this,
            [this] { engine_.DestroySet(nullptr, SelectedSet()); });

    auto* column = new QVBoxLayout(this);
    column->addWidget(list_);
    column->addWidget(remove_, 0, Qt::AlignRight);
}

void SetsPage::Refresh()
{
    const plotengine::MasterList* sets = nullptr;
    platform::NamedMutex* mutex = nullptr;
    if (engine_.GetMasterList(nullptr, &sets, &mutex) == 0)
        return;

    const std::uint32_t selected = SelectedSet();
    const std::scoped_lock lock(*mutex);
    // Rows are reused, so that the list keeps its scroll position.
    while (std::cmp_greater(SetCount(), sets->size()))
        delete list_->topLevelItem(SetCount() - 1);
    for (int row = 0; const plotengine::SET_BLOCK& set : *sets) {
        QTreeWidgetItem* item =
            row < SetCount() ? list_->topLevelItem(row) : new QTreeWidgetItem(list_);
        for (int column = 0; const QString& cell : Cells(set))
            item->setText(column++, cell);
        item->setData(0, Qt::UserRole, set.id);
        item->setSelected(set.id == selected);
        ++row;
    }
}

int SetsPage::SetCount() const
{
    return list_->topLevelItemCount();
}

std::uint32_t SetsPage::SelectedSet() const
{
    const QList<QTreeWidgetItem*> items = list_->selectedItems();
    return items.empty() ? 0 : items.front()->data(0, Qt::UserRole).toUInt();
}

} // namespace peers
