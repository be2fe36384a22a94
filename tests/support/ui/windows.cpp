#include "support/ui/windows.h"

#include "support/folders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <filesystem>

namespace test {
namespace {

class ModalDriver : public QObject {
public:
    ModalDriver() : QObject(qApp) {}

    void Add(std::function<void(QWidget&)> drive)
    {
        waiting_.insert(driving_.empty() ? waiting_.end() : waiting_.begin(), std::move(drive));
        LookLater();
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
        const auto drive = std::move(waiting_.front());
        waiting_.pop_front();
        driving_.push_back(dialog.data());
        drive(*dialog);
        driving_.pop_back();
        if (dialog && dialog->isVisible())
            dialog->reject();
    }

    std::deque<std::function<void(QWidget&)>> waiting_;
    QList<const QDialog*> driving_;
};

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

void WhenModal(std::function<void(QWidget&)> drive)
{
    static auto* driver = new ModalDriver;
    driver->Add(std::move(drive));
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
