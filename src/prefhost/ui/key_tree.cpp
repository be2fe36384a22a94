#include "prefhost/ui/key_tree.h"

#include "platform/ui/boxes.h"
#include "uistrings/prefhost.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace prefhost {
namespace {

constexpr int ChangedRole = Qt::UserRole;
constexpr int IconSize = 16;
constexpr int LightBackground = 512;
constexpr const char* ValueOpening = "  <";

bool IsLight(const QColor& colour)
{
    return colour.red() + colour.green() + colour.blue() > LightBackground;
}

/// Highlights only the label of the selected key, as a tree of settings does, so that its icon
/// keeps the colours that it shares with the selection.
class LabelSelectionStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_ItemView_ShowDecorationSelected)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

/// Draws the value part of a label in a colour: red once the key has been edited.
class LabelDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& given,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem option = given;
        initStyleOption(&option, index);
        const qsizetype split = option.text.indexOf(ValueOpening);
        if (split < 0 || !IsLight(option.palette.base().color()))
            return QStyledItemDelegate::paint(painter, given, index);

        const QString value = option.text.mid(split);
        const QStyle* style = option.widget->style();
        QRect rest = style->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget);
        // The selection covers the whole label, value and all.
        if (option.state.testFlag(QStyle::State_Selected))
            painter->fillRect(rest, option.palette.brush(ColourGroup(option), QPalette::Highlight));
        option.text.truncate(split);
        style->drawControl(QStyle::CE_ItemViewItem, &option, painter, option.widget);

        rest.setLeft(rest.left() + option.fontMetrics.horizontalAdvance(option.text));
        rest.setRight(option.rect.right());
        painter->save();
        painter->setPen(ValueColour(option, index.data(ChangedRole).toBool()));
        painter->drawText(rest, Qt::AlignVCenter | Qt::TextSingleLine,
                          option.fontMetrics.elidedText(value, Qt::ElideRight, rest.width()));
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->showDecorationSelected = false;
        // The selected icon is drawn as it stands, not tinted with the selection colour.
        if (option->state.testFlag(QStyle::State_Selected) && !option->icon.isNull()) {
            const QPixmap normal = option->icon.pixmap(option->decorationSize);
            option->icon = QIcon(normal);
            option->icon.addPixmap(normal, QIcon::Selected);
        }
    }

private:
    static QPalette::ColorGroup ColourGroup(const QStyleOptionViewItem& option)
    {
        return option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    }

    static QColor ValueColour(const QStyleOptionViewItem& option, bool changed)
    {
        // Some styles keep the selection dark while the focus is elsewhere.
        const bool highlighted =
            option.state.testFlag(QStyle::State_Selected) &&
            !IsLight(option.palette.color(ColourGroup(option), QPalette::Highlight));
        if (changed)
            return highlighted ? QColor(Qt::red).lighter(175) : Qt::red;
        return highlighted ? Qt::cyan : Qt::blue;
    }
};

} // namespace

KeyItem::KeyItem(CTreeItemData data, CKeyNode& parentKey)
    : data_(std::move(data)), parentKey_(parentKey)
{
    UpdateLabel();
}

void KeyItem::UpdateLabel()
{
    if (data_.key.type == KeyType::Key)
        setText(0, data_.name);
    else
        ShowValue(GetValueText(data_));
}

void KeyItem::ShowValue(const QString& valueText)
{
    setText(0, data_.name + ValueOpening + valueText + ">");
    setData(0, ChangedRole, data_.changed);
}

ConfigResult KeyItem::Apply() const
{
    return ReplaceKeyValue(parentKey_, data_.key.name, data_.key);
}

KeyTree::KeyTree(CSettingsTree& settings, const QIcon& rootIcon, QWidget* parent)
    : QTreeWidget(parent), isAdmin_(settings.IsAdmin()), rootIcon_(rootIcon)
{
    setHeaderHidden(true);
    setIconSize({IconSize, IconSize});
    auto* style = new LabelSelectionStyle;
    style->setParent(this);
    setStyle(style);
    setItemDelegate(new LabelDelegate(this));
    UseLibrary(settings.Root().key.resource);
    Fill(settings.Root(), *invisibleRootItem(), VIEW_ALWAYS);
}

void KeyTree::UseLibrary(const std::string& name)
{
    if (name.empty() || name == libraryName_)
        return;
    libraryName_ = name;
    library_ = ResourceLibrary(name);
    if (!library_.Exists()) {
        platform::ui::ShowBox(
            {.message = msg::EditorNoLibrary().text + " " + name, .icon = platform::Icon::Warning});
    }
}

void KeyTree::Fill(CKeyNode& node, QTreeWidgetItem& parent, std::int32_t parentView)
{
    for (CKeyNode& child : node.children) {
        const CKeyValue& key = child.key;
        if (key.view != VIEW_ALWAYS && key.view != VIEW_READONLY &&
            !(key.view == VIEW_ADMIN && isAdmin_))
            continue;
        UseLibrary(key.resource);
        const QString name = library_.Text(key.nameId);
        auto* item = new KeyItem({.key = key,
                                  .name = name.isEmpty() ? platform::ui::ToQt(key.name) : name,
                                  .description = library_.Text(key.descriptionId),
                                  .library = library_,
                                  .view = std::max(parentView, key.view)},
                                 node);
        const QIcon icon = library_.Icon(key.iconId);
        item->setIcon(0, icon.isNull() ? rootIcon_ : icon);
        parent.addChild(item);
        Fill(child, *item, item->Data().view);
    }
}

std::vector<KeyItem*> KeyTree::Items()
{
    std::vector<KeyItem*> items;
    for (QTreeWidgetItemIterator item(this); *item; ++item)
        items.push_back(static_cast<KeyItem*>(*item));
    return items;
}

KeyItem* KeyTree::FindNext(const QString& text)
{
    std::vector<KeyItem*> items = Items();
    if (const auto current = std::ranges::find(items, currentItem()); current != items.end())
        std::ranges::rotate(items, current + 1);
    const auto found = std::ranges::find_if(items, [&](const KeyItem* item) {
        return item->Label().contains(text, Qt::CaseInsensitive);
    });
    return found == items.end() ? nullptr : *found;
}

} // namespace prefhost
