#include "platform/ui/command_table.h"

#include "platform/ui/boxes.h"
#include "platform/ui/icons.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

#include <chrono>

namespace platform::ui {
namespace {

constexpr std::chrono::milliseconds RefreshPeriod{200};

bool Allowed(const Command& command)
{
    return command.run && (!command.enabled || command.enabled());
}

void Dress(QAction& action, const Command& command)
{
    action.setText(command.text);
    action.setIcon(LoadIcon(command.icon));
    action.setShortcut(command.shortcut);
    action.setStatusTip(command.hint);
    action.setCheckable(static_cast<bool>(command.checked));
}

void Empty(QMenu& menu)
{
    menu.clear();
    for (QMenu* child : menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        child->deleteLater();
}

} // namespace

MenuItem SubMenu(const Label& title, MenuItems items)
{
    MenuItem item(Separator);
    item.title = title;
    item.items = std::move(items);
    return item;
}

MenuItem DynamicItems(std::function<void(QMenu&)> append)
{
    MenuItem item(Separator);
    item.append = std::move(append);
    return item;
}

QAction* AddMenuLine(QMenu& menu, const Label& text, std::function<void()> run)
{
    QAction* action = menu.addAction(text);
    // The copy outlives the line, which goes when the work makes the menu fill itself again.
    QObject::connect(action, &QAction::triggered, &menu,
                     [run = std::move(run)] { ReportingFailure(std::function(run)); });
    return action;
}

CommandTable::CommandTable(QObject* parent) : QObject(parent) {}

void CommandTable::Add(Command command)
{
    const CommandId id = command.id;
    commands_[id] = {std::move(command), ++revision_};
}

void CommandTable::SetFront(CommandTable* front)
{
    front_ = front;
    for (auto& [id, shown] : actions_)
        shown.entry = nullptr;
    Refresh();
}

void CommandTable::SetBack(CommandTable* back)
{
    back_ = back;
}

const CommandTable::Entry* CommandTable::FindEntry(CommandId id) const
{
    for (const CommandTable* table :
         std::initializer_list<const CommandTable*>{front_, this, back_}) {
        if (!table)
            continue;
        if (const auto found = table->commands_.find(id); found != table->commands_.end())
            return &found->second;
    }
    return nullptr;
}

const Command* CommandTable::Find(CommandId id) const
{
    const Entry* entry = FindEntry(id);
    return entry ? &entry->command : nullptr;
}

bool CommandTable::IsEnabled(CommandId id) const
{
    const Command* command = Find(id);
    return command && Allowed(*command);
}

bool CommandTable::Run(CommandId id)
{
    if (!IsEnabled(id))
        return false;
    // A copy, since the command may close the window that owns it.
    const auto run = Find(id)->run;
    run();
    return true;
}

QAction* CommandTable::Action(CommandId id)
{
    Shown& shown = actions_[id];
    if (!shown.action) {
        shown.action = new QAction(this);
        shown.action->setObjectName(QString("command%1").arg(id));
        connect(shown.action, &QAction::triggered, this, [self = QPointer(this), id] {
            ReportingFailure([&] { self->Run(id); });
            if (self)
                self->Refresh();
        });
        if (window_)
            window_->addAction(shown.action);
    }
    Update(id, shown);
    return shown.action;
}

void CommandTable::Update(CommandId id, Shown& shown)
{
    const Entry* entry = FindEntry(id);
    shown.action->setVisible(entry != nullptr);
    if (!entry)
        return;
    const Command& command = entry->command;
    if (shown.entry != entry || shown.revision != entry->revision)
        Dress(*shown.action, command);
    shown.entry = entry;
    shown.revision = entry->revision;
    shown.action->setEnabled(Allowed(command));
    shown.action->setChecked(command.checked && command.checked());
}

void CommandTable::Refresh()
{
    for (const CommandTable* table : std::initializer_list<const CommandTable*>{front_, this}) {
        if (!window_ || !table)
            continue;
        for (const auto& [id, entry] : table->commands_) {
            if (!entry.command.shortcut.isEmpty() && !actions_.contains(id))
                Action(id);
        }
    }
    for (auto& [id, shown] : actions_)
        Update(id, shown);
}

void CommandTable::Install(QWidget& window)
{
    window_ = &window;
    for (const auto& [id, shown] : actions_)
        window.addAction(shown.action);
    window.installEventFilter(this);

    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &CommandTable::Refresh);
    timer->start(RefreshPeriod);
    Refresh();
}

bool CommandTable::eventFilter(QObject*, QEvent* event)
{
    // Comes before a key is matched against the shortcuts, whose state may be a moment old.
    if (event->type() == QEvent::ShortcutOverride)
        Refresh();
    return false;
}

void CommandTable::Fill(QMenu& menu, MenuItems items)
{
    const auto fill = [this, &menu, items = std::move(items)] {
        Empty(menu);
        Append(menu, items);
    };
    fill();
    disconnect(&menu, &QMenu::aboutToShow, this, nullptr);
    connect(&menu, &QMenu::aboutToShow, this, fill);
}

void CommandTable::Fill(QToolBar& bar, const std::vector<CommandId>& ids)
{
    for (const CommandId id : ids) {
        if (id == Separator)
            bar.addSeparator();
        else
            bar.addAction(Action(id));
    }
}

void CommandTable::Popup(MenuItems items, QPoint position, QWidget* owner)
{
    // The owner keeps its menu. One that deleted itself on closing would go while the chosen
    // command is handling events, and Qt returns into it afterwards.
    auto* menu = owner->findChild<QMenu*>("popup", Qt::FindDirectChildrenOnly);
    if (!menu) {
        menu = new QMenu(owner);
        menu->setObjectName("popup");
    }
    Empty(*menu);
    Append(*menu, items);
    menu->popup(position);
}

void CommandTable::Append(QMenu& menu, const MenuItems& items)
{
    for (const MenuItem& item : items) {
        if (item.append) {
            item.append(menu);
        } else if (!item.title.isEmpty()) {
            QMenu* child = menu.addMenu(item.title);
            Append(*child, item.items);
            child->menuAction()->setVisible(!child->isEmpty());
        } else if (item.id == Separator) {
            menu.addSeparator();
        } else if (Find(item.id)) {
            menu.addAction(Action(item.id));
        }
    }
}

} // namespace platform::ui
