// A document window that one page of the hosted browser fills; the page's close link closes it.
#pragma once

#include "shopfloor/shell/ui/document_window.h"

namespace shopfloor::logs {

class BrowserView;

class BrowserWindow : public shell::DocumentWindow {
    Q_OBJECT
public:
    [[nodiscard]] BrowserView& Browser() const { return *browser_; }

protected:
    BrowserWindow(shell::Workspace& workspace, shell::DocumentType type);

private:
    BrowserView* browser_;
};

} // namespace shopfloor::logs
