#include "support/ui/windows.h"

#include "support/folders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <exception>
#include <filesystem>
#include <source_location>

namespace test {
namespace {

// A drive waiting for its window, and where the test asked for it.
struct Drive {
    std::function<void(QWidget&)> action;
    std::source_location where;
    const void* optional = nullptr; ///< The IfModal that asked for it, which need not be served.
};

class ModalDriver : public QObject {
public:
    ModalDriver() : QObject(qApp) {}

    void Add(Drive drive)
    {
        waiting_.insert(driving_.empty() ? waiting_.end() : waiting_.begin(), std::move(drive));
        LookLater();
    }

    void Withdraw(const void* optional)
    {
        std::erase_if(waiting_,
                      [optional](const Drive& drive) { return drive.optional == optional; });
    }

    // A test that asked for a window which never came has not shown what it meant to show.
    void FailUnserved()
    {
        for (const Drive& drive : waiting_)
            if (!drive.optional)
                ADD_FAILURE_AT(drive.where.file_name(), static_cast<int>(drive.where.line()))
                    << "The window that this test waited for never came up.";
        waiting_.clear();
    }

private:
    // A timer does not fire again while its slot runs, and a drive may open another window.
    void LookLater() { QTimer::singleShot(5, this, &ModalDriver::Look); }

    void Look()
    {
        if (waiting_.empty())
            return;
        LookLater();
        const QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() == "progress" || driving_.contains(dialog.data()))
            return;
        const Drive drive = std::move(waiting_.front());
        waiting_.pop_front();
        driving_.push_back(dialog.data());
        // An exception, such as a control that the window lacks, must not unwind through the
        // window's event loop, which Qt does not survive: it fails the test, and the window goes.
        try {
            drive.action(*dialog);
        } catch (const std::exception& failure) {
            ADD_FAILURE_AT(drive.where.file_name(), static_cast<int>(drive.where.line()))
                << "Driving the window failed: " << failure.what();
        }
        driving_.pop_back();
        if (dialog && dialog->isVisible())
            dialog->reject();
    }

    std::deque<Drive> waiting_;
    QList<const QDialog*> driving_;
};

// Listeners hear of a test's end in reverse order, so a failure added here counts before the
// test's result is printed.
class TestEnd : public testing::EmptyTestEventListener {
public:
    explicit TestEnd(ModalDriver& driver) : driver_(driver) {}

private:
    void OnTestEnd(const testing::TestInfo&) override { driver_.FailUnserved(); }

    ModalDriver& driver_;
};

ModalDriver& Driver()
{
    static auto* driver = [] {
        auto* made = new ModalDriver;
        // The listeners own what they are given.
        testing::UnitTest::GetInstance()->listeners().Append(new TestEnd(*made));
        return made;
    }();
    return *driver;
}

} // namespace

void Click(const QWidget& window, const QString& name)
{
    Child<QAbstractButton>(window, name).click();
}

void Type(QWidget& editor, const QString& text)
{
    QWidget* target = editor.focusProxy() ? editor.focusProxy() : &editor;
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    QTest::keyClicks(target, text);
}

void WhenModal(std::function<void(QWidget&)> drive, std::source_location where)
{
    Driver().Add({std::move(drive), where});
}

IfModal::IfModal(std::function<void(QWidget&)> drive, std::source_location where)
{
    Driver().Add({std::move(drive), where, this});
}

IfModal::~IfModal()
{
    Driver().Withdraw(this);
}

void Snapshot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("SHOPFLOOR_SNAPSHOTS");
    if (!folder.isEmpty())
        window.grab().save(folder + "/" + name + ".png");
}

DesktopEntry::DesktopEntry(const std::string& program, const QColor& colour)
    : previous_(qgetenv("XDG_DATA_HOME"))
{
    const std::filesystem::path share = Scratch("desktop-share");
    std::filesystem::create_directories(share / "applications");
    QImage mark(16, 16, QImage::Format_RGB32);
    mark.fill(colour);
    const std::string icon = (share / "program.png").string();
    mark.save(QString::fromStdString(icon));
    WriteScratch("desktop-share/applications/program.desktop",
                 "[Desktop Entry]\nName=Program\nExec=\"" + program + "\" %F\nIcon=" + icon + "\n");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(share.string()));
}

DesktopEntry::~DesktopEntry()
{
    qputenv("XDG_DATA_HOME", previous_);
}

} // namespace test
