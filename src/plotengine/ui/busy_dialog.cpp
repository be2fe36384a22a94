#include "plotengine/ui/busy_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace plotengine {

QString ShortenPath(const QString& path)
{
    constexpr int Longest = 40;
    constexpr int LongestEnding = 33;
    const QChar separator = path.contains('\\') ? '\\' : '/';
    if (path.size() <= Longest || !path.contains(separator))
        return path.left(Longest);
    const qsizetype ending = path.indexOf(separator, path.size() - LongestEnding);
    if (ending < 0)
        return path.section(separator, -1).left(Longest);
    return path.section(separator, 0, 0) + separator + "..." + path.mid(ending);
}

CBusyDialog::CBusyDialog(QWidget* owner)
    : QDialog(owner, Qt::WindowStaysOnTopHint), text_(new QLabel)
{
    setObjectName("busy");
    setAttribute(Qt::WA_DeleteOnClose);
    text_->setObjectName("text");
    text_->setTextFormat(Qt::PlainText);
    auto* animation = new QProgressBar;
    animation->setObjectName("animation");
    animation->setRange(0, 0);

    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(animation);
    column->addWidget(text_);
}

void CBusyDialog::SetText(const platform::ui::Label& path, const platform::ui::Label& caption)
{
    setWindowTitle(caption);
    text_->setText(caption + ' ' + ShortenPath(path));
}

} // namespace plotengine
