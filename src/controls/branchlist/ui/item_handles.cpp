#include "controls/branchlist/ui/item_handles.h"

#include <QStandardItem>

namespace controls::branchlist {
namespace {

template <class Map>
auto* Found(const Map& map, typename Map::key_type key)
{
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

} // namespace

ItemHandles::Handle ItemHandles::Adopt(QStandardItem* item)
{
    const Handle handle = next_++;
    items_[handle] = item;
    handles_[item] = handle;
    return handle;
}

void ItemHandles::Forget(QStandardItem* item)
{
    for (int row = 0; row < item->rowCount(); ++row)
        Forget(item->child(row));
    if (const auto found = handles_.find(item); found != handles_.end()) {
        items_.erase(found->second);
        handles_.erase(found);
    }
}

QStandardItem* ItemHandles::Item(Handle handle) const
{
    QStandardItem* const* item = Found(items_, handle);
    return item ? *item : nullptr;
}

ItemHandles::Handle ItemHandles::Of(const QStandardItem* item) const
{
    const Handle* handle = item ? Found(handles_, item) : nullptr;
    return handle ? *handle : 0;
}

ResourceHandles::Handle ResourceHandles::Register(const QList<QIcon>& images)
{
    const Handle handle = next_++;
    imageLists_[handle] = images;
    return handle;
}

ResourceHandles::Handle ResourceHandles::Register(const QFont& font)
{
    const Handle handle = next_++;
    fonts_[handle] = font;
    return handle;
}

const QList<QIcon>* ResourceHandles::Images(Handle handle) const
{
    return Found(imageLists_, handle);
}

const QFont* ResourceHandles::Font(Handle handle) const
{
    return Found(fonts_, handle);
}

} // namespace controls::branchlist
