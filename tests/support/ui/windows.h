// Driving windows in tests. Link test_windows.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>

namespace test {

/// The control with this object name. Throws when there is none.
template <class Control>
Control& Child(const QObject& window, const QString& name)
{
    auto* control = window.findChild<Control*>(name);
    if (!control)
        throw std::runtime_error("no such control: " + name.toStdString());
    return *control;
}

/// Clicks the button with this object name.
void Click(const QWidget& window, const QString& name);

/// Replaces the text of an editor by typing.
void Type(QWidget& editor, const QString& text);

/// Runs `drive` on the next dialog or box that waits for the operator, and cancels that window if
/// it is still open afterwards. Several calls serve successive windows, in order; a call inside
/// `drive` serves a window that `drive` opens. A window asked for that has not come by the end of
/// the test fails it.
void WhenModal(std::function<void(QWidget&)> drive,
               std::source_location where = std::source_location::current());

/// While it lives, runs `drive` on the next dialog or box that waits for the operator, as
/// WhenModal does, but no window need come: for a test that shows that nobody is asked.
class IfModal {
public:
    explicit IfModal(std::function<void(QWidget&)> drive,
                     std::source_location where = std::source_location::current());
    ~IfModal();
    IfModal(const IfModal&) = delete;
    IfModal& operator=(const IfModal&) = delete;
};

/// Saves a picture of the window as $SHOPFLOOR_SNAPSHOTS/name.png, when that variable is set.
void Snapshot(QWidget& window, const QString& name);

/// While it lives, the desktop's program entries are one for `program`, whose icon is a square
/// of `colour`.
class DesktopEntry {
public:
    DesktopEntry(const std::string& program, const QColor& colour);
    ~DesktopEntry();
    DesktopEntry(const DesktopEntry&) = delete;
    DesktopEntry& operator=(const DesktopEntry&) = delete;

private:
    QByteArray previous_;
};

} // namespace test
