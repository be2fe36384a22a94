// The visible keys of a settings tree, each with a working copy and its value behind its name.
#pragma once

#include "prefhost/settings_tree.h"
#include "prefhost/ui/tree_item_data.h"

#include <QTreeWidget>

namespace prefhost {

class KeyItem final : public QTreeWidgetItem {
public:
    KeyItem(CTreeItemData data, CKeyNode& parentKey);

    CTreeItemData& Data() { return data_; }
    const CTreeItemData& Data() const { return data_; }
    QString Label() const { return text(0); }

    /// Shows the value of the working copy, or that of an edit under way.
    void UpdateLabel();
    void ShowValue(const QString& valueText);

    /// Puts the working copy in the place of the key's record.
    [[nodiscard]] ConfigResult Apply() const;

private:
    CTreeItemData data_;
    CKeyNode& parentKey_;
};

class KeyTree final : public QTreeWidget {
public:
    /// `rootIcon` serves the keys that have none.
    KeyTree(CSettingsTree& settings, const QIcon& rootIcon, QWidget* parent);

    /// In tree order.
    std::vector<KeyItem*> Items();

    /// The first item after the current one whose label holds the text, going round at the end.
    KeyItem* FindNext(const QString& text);

private:
    void Fill(CKeyNode& node, QTreeWidgetItem& parent, std::int32_t parentView);
    void UseLibrary(const std::string& name);

    bool isAdmin_;
    QIcon rootIcon_;
    /// A key that names no library takes that of the last key before it that did.
    std::string libraryName_;
    ResourceLibrary library_;
};

} // namespace prefhost
