#include "shopfloor/shell/ui/status_animation.h"

#include "platform/ui/icons.h"

#include <QPainter>

namespace shopfloor::shell {
namespace {

constexpr int Side = 44;
constexpr int PictureMargin = 9;
constexpr int ClipMilliseconds = 870;
constexpr int LongClipMilliseconds = 3800;
constexpr int FullTurn = 360 * 16; // QPainter counts sixteenths of a degree.

const char* PictureOf(Clip clip)
{
    switch (clip) {
    case Clip::Idle: break;
    case Clip::Printing: return "print";
    case Clip::Converting: return "convert";
    case Clip::Polling: return "queue";
    case Clip::JobsFound: return "job";
    case Clip::Announcing: return "send";
    }
    return "shopfloor";
}

} // namespace

CStatusAnimateCtrl::CStatusAnimateCtrl(QWidget* parent) : QWidget(parent)
{
    setObjectName("statusAnimation");
    setFixedSize(Side, Side);
    turn_.setStartValue(0);
    turn_.setEndValue(FullTurn);
    connect(&turn_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&turn_, &QVariantAnimation::finished, this, [this] { Show(Clip::Idle); });
    Show(Clip::Idle);
}

void CStatusAnimateCtrl::PlayClip(Clip clip)
{
    if (clip_ == Clip::Printing || clip_ == Clip::Converting)
        return;
    turn_.stop();
    Show(clip);
    if (clip != Clip::Idle) {
        turn_.setDuration(clip == Clip::Announcing ? LongClipMilliseconds : ClipMilliseconds);
        turn_.start();
    }
}

void CStatusAnimateCtrl::Show(Clip clip)
{
    clip_ = clip;
    picture_ = platform::ui::LoadIcon(PictureOf(clip));
    update();
}

void CStatusAnimateCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int margin = clip_ == Clip::Idle ? PictureMargin / 2 : PictureMargin;
    picture_.paint(&painter, rect() - QMargins(margin, margin, margin, margin));
    if (clip_ == Clip::Idle)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().highlight(), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(rect() - QMargins(2, 2, 2, 2), FullTurn / 4, -turn_.currentValue().toInt());
}

} // namespace shopfloor::shell
