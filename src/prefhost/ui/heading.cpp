#include "prefhost/ui/heading.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>

namespace prefhost {
namespace {

constexpr int IconSize = 32;
constexpr int RingSize = IconSize + 2 * 15;
constexpr int TitlePixels = 24;

} // namespace

Heading::Heading(QWidget* parent)
    : QWidget(parent), icon_(new QLabel), title_(new QLabel), description_(new QLabel)
{
    icon_->setFixedSize(RingSize, RingSize);
    icon_->setAlignment(Qt::AlignCenter);

    QFont large = font();
    large.setBold(true);
    large.setPixelSize(TitlePixels);
    title_->setFont(large);
    title_->setObjectName("heading");
    description_->setObjectName("headingDescription");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins({});
    grid->setVerticalSpacing(0);
    grid->addWidget(icon_, 0, 0, 2, 1);
    for (QLabel* text : {title_, description_}) {
        text->setTextFormat(Qt::PlainText);
        text->setFixedHeight(RingSize / 2);
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        grid->addWidget(text, text == title_ ? 0 : 1, 1);
    }
    grid->setColumnStretch(1, 1);
}

void Heading::Set(const QIcon& icon, const QString& title, const QString& description)
{
    icon_->setPixmap(icon.pixmap(IconSize));
    title_->setText(title);
    description_->setText(description);
}

void Heading::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().base());
    const QRectF ring = icon_->geometry().adjusted(1, 1, -1, -1);
    painter.drawEllipse(ring);
    painter.drawLine(QLineF(ring.right(), ring.center().y(), width(), ring.center().y()));
}

} // namespace prefhost
