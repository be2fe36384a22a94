// The status bar of the main frame: a line of text, and the panes of the active window.
#pragma once

#include "shopfloor/shell/ui/document_window.h"

#include <QStatusBar>

#include <vector>

class QToolButton;

namespace shopfloor::shell {

class CMainStatusBar : public QStatusBar {
public:
    explicit CMainStatusBar(platform::ui::CommandTable& commands, QWidget* parent = nullptr);

    /// Panes are named "pane1", "pane2" and so on; the line of text counts as the first.
    void SetPanes(std::vector<StatusPane> panes);

private:
    void AddButton();
    void Press(std::size_t index);

    platform::ui::CommandTable& commands_;
    std::vector<StatusPane> panes_;
    std::vector<QToolButton*> buttons_;
};

/// The main window's title. A status shows there too, so that it can be read in the task bar.
QString FrameTitle(const QString& base, const QString& document, const QString& status);

} // namespace shopfloor::shell
