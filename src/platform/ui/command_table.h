// The commands of a window. Menus, toolbars, shortcuts and remote control all run them through one
// table, so they cannot disagree about what a command does or when it is allowed.
#pragma once

#include "platform/ui/label.h"

#include <QKeySequence>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QToolBar;

namespace platform::ui {

using CommandId = int;

struct Command {
    CommandId id = 0;
    Label text{};            ///< as in a menu, with its mnemonic: "&Save"
    std::string icon{};      ///< a name for LoadIcon()
    QKeySequence shortcut{}; ///< QKeySequence::Save, or QKeySequence("Ctrl+D")
    Label hint{};            ///< a sentence for the status bar
    std::function<void()> run{};
    std::function<bool()> enabled{}; ///< none: always
    std::function<bool()> checked{}; ///< none: the command has no check mark
};

/// A line of a menu: a command id, `Separator`, a SubMenu or DynamicItems.
struct MenuItem {
    MenuItem(CommandId id) : id(id) {}

    CommandId id;
    Label title;
    std::vector<MenuItem> items;
    std::function<void(QMenu&)> append;
};
using MenuItems = std::vector<MenuItem>;

inline constexpr CommandId Separator = 0;
MenuItem SubMenu(const Label& title, MenuItems items);
/// Lines made each time the menu opens, such as recent files.
MenuItem DynamicItems(std::function<void(QMenu&)> append);
/// For DynamicItems: a line that is no command of a table. A failure of `run` is shown.
QAction* AddMenuLine(QMenu& menu, const Label& text, std::function<void()> run);

/// A command that the table cannot find is left out of menus and hidden on toolbars.
class CommandTable : public QObject {
    Q_OBJECT
public:
    explicit CommandTable(QObject* parent = nullptr);

    /// Replaces a command with the same id.
    void Add(Command command);

    /// The table that is asked before this one (for a frame: its active document's), or null.
    void SetFront(CommandTable* front);
    /// The table that is asked after this one (for a document: its frame's), or null.
    void SetBack(CommandTable* back);

    const Command* Find(CommandId id) const;
    bool IsEnabled(CommandId id) const;
    /// False when the command is unknown or disabled. What the handler throws goes to the caller.
    bool Run(CommandId id);

    /// The action of a command, named "command" and its id. It shows a failure to the operator.
    QAction* Action(CommandId id);
    /// Brings every action up to date. Menus do so when they open, and actions after they ran.
    void Refresh();
    /// Makes the shortcuts of this table and its front work in `window`, and refreshes as time
    /// goes.
    void Install(QWidget& window);

    /// Gives `menu` these lines, now and afresh each time it opens.
    void Fill(QMenu& menu, MenuItems items);
    void Fill(QToolBar& bar, const std::vector<CommandId>& ids);
    /// Shows a context menu at a screen position, and returns at once.
    void Popup(MenuItems items, QPoint position, QWidget* owner);

private:
    struct Entry {
        Command command;
        unsigned revision;
    };
    struct Shown {
        QAction* action;
        const Entry* entry;
        unsigned revision;
    };

    bool eventFilter(QObject* watched, QEvent* event) override;
    const Entry* FindEntry(CommandId id) const;
    void Update(CommandId id, Shown& shown);
    void Append(QMenu& menu, const MenuItems& items);

    std::map<CommandId, Entry> commands_;
    std::map<CommandId, Shown> actions_;
    QPointer<CommandTable> front_;
    QPointer<CommandTable> back_;
    QPointer<QWidget> window_;
    unsigned revision_ = 0;
};

} // namespace platform::ui
