#include "shopfloor/logs/ui/browser_window.h"

#include "shopfloor/logs/ui/browser.h"
#include "shopfloor/shell/ui/workspace.h"

#include <QVBoxLayout>

namespace shopfloor::logs {

BrowserWindow::BrowserWindow(shell::Workspace& workspace, shell::DocumentType type)
    : DocumentWindow(workspace, type), browser_(new BrowserView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(browser_);
    connect(browser_, &BrowserView::CloseRequested, this, [this] { GetWorkspace().Close(*this); });
}

} // namespace shopfloor::logs
