// Waiting for the operator, and keeping the windows alive during long work.
#pragma once

#include <QRect>

class QDialog;
class QWidget;

namespace platform::ui {

/// False in a process without a QApplication, and after SetOperatorPresent(false).
bool OperatorPresent();
void SetOperatorPresent(bool present);

/// Use this in place of QDialog::exec: it answers Rejected at once when nobody could see the
/// dialog.
int RunModal(QDialog& dialog);

/// The window that a box should belong to when its caller names none; may be null.
QWidget* FrontWindow();

/// `wanted`, made no larger than `available` and moved into it, so that every edge of the window
/// can be reached.
QRect FitWithin(const QRect& wanted, const QRect& available);
/// The same within the free area of the screen that holds the middle of `wanted`, else the main
/// screen.
QRect FitOnScreen(const QRect& wanted);

/// Handles the events that are waiting. Commands and timers can run inside the call.
void PumpWaitingMessages();

} // namespace platform::ui
