// The 32-bit handles by which hosts know the tree's items, and the image lists and fonts that
// they give the control. Only what is handed out here is ever looked up: a number from a host
// is a key, never an address.
#pragma once

#include <QFont>
#include <QIcon>
#include <QList>

#include <cstdint>
#include <unordered_map>

class QStandardItem;

namespace controls::branchlist {

class ItemHandles {
public:
    using Handle = std::int32_t;

    Handle Adopt(QStandardItem* item);
    /// Withdraws the handles of the item and of the items below it.
    void Forget(QStandardItem* item);
    /// Null for a handle that was not handed out or was withdrawn.
    [[nodiscard]] QStandardItem* Item(Handle handle) const;
    /// 0 for an item without one.
    [[nodiscard]] Handle Of(const QStandardItem* item) const;
    [[nodiscard]] std::size_t Count() const { return items_.size(); }
    /// Every item with its handle, in no particular order.
    [[nodiscard]] const std::unordered_map<Handle, QStandardItem*>& All() const { return items_; }

private:
    std::unordered_map<Handle, QStandardItem*> items_;
    std::unordered_map<const QStandardItem*, Handle> handles_;
    Handle next_ = 1;
};

/// Image lists and fonts share one run of handles, so that neither is taken for the other.
class ResourceHandles {
public:
    using Handle = std::int32_t;

    Handle Register(const QList<QIcon>& images);
    Handle Register(const QFont& font);
    /// Null for a handle that is not an image list's, or not a font's.
    [[nodiscard]] const QList<QIcon>* Images(Handle handle) const;
    [[nodiscard]] const QFont* Font(Handle handle) const;

private:
    std::unordered_map<Handle, QList<QIcon>> imageLists_;
    std::unordered_map<Handle, QFont> fonts_;
    Handle next_ = 0x10000;
};

} // namespace controls::branchlist
