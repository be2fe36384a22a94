#include "platform/ui/progress_window.h"

#include "platform/ui/icons.h"
#include "platform/ui/modal.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace platform::ui {
namespace {

constexpr int PictureSize = 48;
constexpr int LineCharacters = 44;

/// Keeps its width whatever it is given to show, so that the window does not jump.
class ElidedLabel : public QLabel {
public:
    QSize sizeHint() const override
    {
        return {fontMetrics().averageCharWidth() * LineCharacters, fontMetrics().height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).drawText(rect(), Qt::AlignVCenter,
                                fontMetrics().elidedText(text(), Qt::ElideMiddle, width()));
    }
};

void AddRow(QFormLayout& rows, const QString& label, QWidget* field)
{
    if (label.isEmpty())
        rows.addRow(field);
    else
        rows.addRow(label, field);
}

} // namespace

ProgressWindow::ProgressWindow(const Label& title, std::string_view icon, QWidget* parent)
    : QDialog(parent ? parent : FrontWindow()), rows_(new QFormLayout)
{
    setObjectName("progress");
    setWindowTitle(title);
    setModal(true);

    auto* picture = new QLabel;
    picture->setPixmap(LoadIcon(icon).pixmap(PictureSize));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    cancel_->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::rejected, this, &ProgressWindow::reject);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(PictureSize / 3);
    // A layout inherits no spacing from a grid whose two spacings differ.
    rows_->setSpacing(PictureSize / 6);
    grid->addWidget(picture, 0, 0, Qt::AlignTop);
    grid->addLayout(rows_, 0, 1);
    grid->addWidget(buttons, 1, 0, 1, 2);
    age_.start();
}

QLabel* ProgressWindow::AddLine(const char* name, const Label& label)
{
    auto* line = new ElidedLabel;
    line->setObjectName(name);
    line->setTextFormat(Qt::PlainText);
    AddRow(*rows_, label, line);
    return line;
}

QProgressBar* ProgressWindow::AddBar(const char* name, const Label& label)
{
    auto* bar = new QProgressBar;
    bar->setObjectName(name);
    bar->setValue(0);
    AddRow(*rows_, label, bar);
    return bar;
}

void ProgressWindow::SetCancellable(bool cancellable)
{
    cancel_->setEnabled(cancellable);
}

bool ProgressWindow::Continue()
{
    if (!cancelled_ && isHidden() && age_.elapsed() >= delay_.count() && OperatorPresent())
        show();
    // Until the window is up, nothing keeps the operator from starting other work inside this one.
    QCoreApplication::processEvents(isVisible() ? QEventLoop::AllEvents
                                                : QEventLoop::ExcludeUserInputEvents);
    return !cancelled_;
}

void ProgressWindow::reject()
{
    if (!cancel_->isEnabled())
        return;
    cancelled_ = true;
    QDialog::reject();
}

int OverallPercent(const ProgressState& state)
{
    return state.totalSize != 0 ? Percent(state.totalDone, state.totalSize)
                                : Percent(state.itemDone, state.itemSize);
}

ItemProgress::ItemProgress(const Label& title, std::string_view icon, QWidget* parent)
    : window_(title, icon, parent), item_(window_.AddLine("item", {})), bar_(window_.AddBar("bar"))
{}

bool ItemProgress::Report(const ProgressState& state)
{
    item_->setText(ToQt(state.item));
    bar_->setValue(OverallPercent(state));
    return window_.Continue();
}

} // namespace platform::ui
