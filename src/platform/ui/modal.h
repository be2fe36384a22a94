// Waiting for the operator, and keeping the windows alive during long work.
#pragma once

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

/// Handles the events that are waiting. Commands and timers can run inside the call.
void PumpWaitingMessages();

} // namespace platform::ui
