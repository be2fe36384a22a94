#include "platform/ui/modal.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <QVariant>

#include <algorithm>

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

QRect FitWithin(const QRect& wanted, const QRect& available)
{
    QRect place(wanted.topLeft(), wanted.size().boundedTo(available.size()));
    place.moveLeft(
        std::clamp(place.left(), available.left(), available.right() - place.width() + 1));
    place.moveTop(
        std::clamp(place.top(), available.top(), available.bottom() - place.height() + 1));
    return place;
}

QRect FitOnScreen(const QRect& wanted)
{
    const QScreen* screen = QGuiApplication::screenAt(wanted.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? FitWithin(wanted, screen->availableGeometry()) : wanted;
}

} // namespace platform::ui
