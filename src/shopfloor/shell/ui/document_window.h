// The base of every window inside the main frame. See docs/windows.md.
#pragma once

#include "platform/ui/command_table.h"
#include "platform/ui/label.h"
#include "shopfloor/shell/command_ids.h"

#include <QWidget>

#include <map>
#include <string>
#include <vector>

namespace shopfloor::shell {

class Station;
class Workspace;

enum class DocumentType { Job, Viewer, PenSet, Queue, Log, Accounting, Report };

/// A pane of the status bar. With a command or a menu it acts as a button.
struct StatusPane {
    platform::ui::Label text{};
    std::string icon{};
    int width = 0; ///< The least, in pixels.
    platform::ui::CommandId command = 0;
    platform::ui::MenuItems menu{};
};

/// What the frame shows while a window is the active one. Fill it in the window's constructor.
struct DocumentBars {
    struct Menu {
        platform::ui::Label title;
        platform::ui::MenuItems items;
    };

    /// They follow the File menu. One with the title of a frame's menu ("&File", "&View",
    /// "&Tools") adds its lines to that menu.
    std::vector<Menu> menus;
    /// The second toolbar.
    std::vector<platform::ui::CommandId> toolBar;
    /// Further lines under the arrow of a main toolbar button, by the button's command.
    std::map<platform::ui::CommandId, platform::ui::MenuItems> dropDowns;
};

class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    DocumentWindow(Workspace& workspace, DocumentType type);

    DocumentType Type() const { return type_; }
    Workspace& GetWorkspace() const { return workspace_; }
    Station& GetStation() const;

    /// Asked before the frame's table while this window is active; falls back on the frame's.
    platform::ui::CommandTable& Commands() { return commands_; }
    DocumentBars& Bars() { return bars_; }

    /// The document's file; empty while it has none.
    virtual std::string Path() const { return {}; }
    /// By default the file's name, or "Untitled".
    virtual platform::ui::Label Title() const;
    virtual bool IsModified() const { return false; }
    /// A busy window does not close, nor does the program.
    virtual bool IsBusy() const { return false; }
    /// The folder of converted files must not be emptied under it.
    virtual bool NeedsConvertedFiles() const { return false; }
    /// Asked several times a second while the window is active.
    virtual std::vector<StatusPane> StatusPanes() const { return {}; }
    /// The operator has turned to this window.
    virtual void OnActivated() {}
    /// False keeps the window open. By default a modified document is offered for saving.
    virtual bool ConfirmClose();

    /// Shows the current Title and IsModified. The workspace also does so as time goes.
    void UpdateTitle();

    // These need OfferSaving. They give false when the operator cancels, and throw on failure.
    bool Save();
    bool SaveAs();
    void SaveTo(const std::string& path);

protected:
    /// Adds the Save and Save As commands. `write` stores the document, makes `path` its Path and
    /// clears IsModified; or it throws and changes nothing.
    void OfferSaving(std::function<void(const std::string& path)> write);

    void closeEvent(QCloseEvent* event) override;

private:
    Workspace& workspace_;
    DocumentType type_;
    platform::ui::CommandTable commands_;
    DocumentBars bars_;
    std::function<void(const std::string&)> write_;
};

} // namespace shopfloor::shell
