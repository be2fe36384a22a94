#include "shopfloor/shell/ui/main_status_bar.h"

#include "platform/ui/icons.h"

#include <QMenu>
#include <QToolButton>

namespace shopfloor::shell {

namespace ui = platform::ui;

CMainStatusBar::CMainStatusBar(ui::CommandTable& commands, QWidget* parent)
    : QStatusBar(parent), commands_(commands)
{
    setObjectName("statusBar");
}

void CMainStatusBar::SetPanes(std::vector<StatusPane> panes)
{
    while (buttons_.size() < panes.size())
        AddButton();
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        QToolButton& button = *buttons_[index];
        button.setVisible(index < panes.size());
        if (index >= panes.size())
            continue;
        const StatusPane& pane = panes[index];
        const bool acts = !pane.text.isEmpty() && (pane.command != 0 || !pane.menu.empty());
        button.setText(QString(pane.text).replace("&", "&&"));
        button.setMinimumWidth(pane.width);
        button.setAttribute(Qt::WA_TransparentForMouseEvents, !acts);
        if (button.autoRaise() == acts)
            button.setAutoRaise(!acts);
        if (index >= panes_.size() || panes_[index].icon != pane.icon)
            button.setIcon(ui::LoadIcon(pane.icon));
    }
    panes_ = std::move(panes);
}

void CMainStatusBar::AddButton()
{
    const std::size_t index = buttons_.size();
    auto* button = new QToolButton;
    button->setObjectName(QString("pane%1").arg(index + 1));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [this, index] { Press(index); });
    addPermanentWidget(button);
    buttons_.push_back(button);
}

void CMainStatusBar::Press(std::size_t index)
{
    const StatusPane pane = panes_.at(index);
    if (pane.command != 0) {
        commands_.Action(pane.command)->trigger();
        return;
    }

    QToolButton* button = buttons_[index];
    auto* menu = new QMenu(button);
    menu->setObjectName("popup");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    commands_.Fill(*menu, pane.menu);
    button->setDown(true);
    connect(menu, &QMenu::aboutToHide, button, [button] { button->setDown(false); });
    const QSize size = menu->sizeHint();
    menu->popup(button->mapToGlobal(QPoint((button->width() - size.width()) / 2, -size.height())));
}

QString FrameTitle(const QString& base, const QString& document, const QString& status)
{
    constexpr int shortestPrompt = 11;
    const bool isPrompt = status.startsWith("  ") ||
                          (status.startsWith("For Help") && status.size() >= shortestPrompt);
    if (!status.isEmpty() && !isPrompt)
        return base + " - " + status;
    return document.isEmpty() ? base : base + " - " + document;
}

} // namespace shopfloor::shell
