// The item record of ten elements that SetItem, GetItem and the events carry.
#include "controls/branchlist/ui/branch_list_ctrl.h"

#include "controls/branchlist/ui/tree_list_view.h"

#include <QStandardItem>

namespace controls::branchlist {

using platform::Variant;

platform::Variant CBranchListCtrl::RecordOf(Handle handle, std::int32_t askedMask) const
{
    const QStandardItem* item = CellOf(handle, 0);
    if (!item)
        return {};
    const std::int32_t state = GetItemState(handle, ~0);
    const QString text = (askedMask & mask::Text) ? item->text() : QString();
    Variant::Array record(record::Count);
    record[record::Mask] = std::int32_t{askedMask};
    record[record::Item] = std::int32_t{handle};
    record[record::State] = std::int32_t{state};
    record[record::StateMask] = std::int32_t{~0};
    record[record::Text] = text.toStdString();
    record[record::TextLength] = std::int32_t(text.toStdString().size());
    record[record::Image] = std::int32_t{item->data(ImageRole).toInt()};
    record[record::SelectedImage] = std::int32_t{item->data(SelectedImageRole).toInt()};
    record[record::Children] = std::int32_t{item->rowCount()};
    record[record::Data] = std::int32_t{item->data(ItemDataRole).toInt()};
    return record;
}

bool CBranchListCtrl::GetItem(platform::Variant& itemRecord) const
{
    const Variant::Array* given = itemRecord.GetIf<Variant::Array>();
    if (!given || given->size() < record::Count)
        return false;
    const auto number = [&](std::size_t at) {
        const std::int32_t* value = (*given)[at].GetIf<std::int32_t>();
        return value ? *value : 0;
    };
    const Handle handle = number(record::Item);
    if (!CellOf(handle, 0))
        return false;
    Variant answer = RecordOf(handle, number(record::Mask));
    auto& fields = const_cast<Variant::Array&>(*answer.GetIf<Variant::Array>());
    fields[record::StateMask] = std::int32_t{number(record::StateMask)};
    fields[record::State] = std::int32_t{GetItemState(handle, number(record::StateMask))};
    itemRecord = std::move(answer);
    return true;
}

bool CBranchListCtrl::SetItem(const platform::Variant& itemRecord)
{
    // The record has ten elements; a shorter one is refused rather than read past its end.
    const Variant::Array* given = itemRecord.GetIf<Variant::Array>();
    if (!given || given->size() < record::Count)
        return false;
    std::int32_t fields[record::Count] = {};
    std::string text;
    for (std::size_t at = 0; at < record::Count; ++at)
        if (at == record::Text ? platform::Failed((*given)[at].ConvertTo(text))
                               : platform::Failed((*given)[at].ConvertTo(fields[at])))
            return false;
    const Handle handle = fields[record::Item];
    QStandardItem* item = CellOf(handle, 0);
    if (!item)
        return false;
    const std::int32_t itemMask = fields[record::Mask];
    if (itemMask & mask::Text)
        item->setText(QString::fromStdString(text));
    if (itemMask & mask::Image)
        SetItemImage(handle, fields[record::Image], item->data(SelectedImageRole).toInt(), 0);
    if (itemMask & mask::SelectedImage)
        item->setData(fields[record::SelectedImage], SelectedImageRole);
    if (itemMask & mask::Data)
        item->setData(fields[record::Data], ItemDataRole);
    if (itemMask & mask::State)
        SetItemState(handle, fields[record::State], fields[record::StateMask]);
    Changed();
    return true;
}

} // namespace controls::branchlist
