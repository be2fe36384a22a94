#include "controls/hosting/ui/control_window.h"

#include <QVBoxLayout>

namespace controls {

ControlWindow::ControlWindow(const char* name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
}

void ControlWindow::Fill(QWidget* view)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(view);
    setFocusProxy(view);
}

QWidget* MakeEmptyPropertyPage()
{
    auto* page = new QWidget;
    page->setObjectName("generalPage");
    page->setWindowTitle("General");
    return page;
}

} // namespace controls
