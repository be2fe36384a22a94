#include "platform/ui/modal.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QVariant>

namespace platform::ui {
namespace {

constexpr const char* UnseenProperty = "unseen";

} // namespace

bool OperatorPresent()
{
    const auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    return application && !application->property(UnseenProperty).toBool();
}

void SetOperatorPresent(bool present)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->setProperty(UnseenProperty, !present);
}

int RunModal(QDialog& dialog)
{
    return OperatorPresent() ? dialog.exec() : QDialog::Rejected;
}

QWidget* FrontWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qobject_cast<QMainWindow*>(window))
            return window;
    }
    return nullptr;
}

void PumpWaitingMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace platform::ui
