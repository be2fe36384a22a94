// The small picture at the end of the main toolbar, which moves when something happens.
#pragma once

#include "shopfloor/shell/ui/workspace.h"

#include <QIcon>
#include <QVariantAnimation>
#include <QWidget>

namespace shopfloor::shell {

class CStatusAnimateCtrl : public QWidget {
public:
    explicit CStatusAnimateCtrl(QWidget* parent = nullptr);

    /// Plays a clip once and returns to the idle picture. Two clips are never cut short.
    void PlayClip(Clip clip);
    Clip CurrentClip() const { return clip_; }

private:
    void paintEvent(QPaintEvent* event) override;
    void Show(Clip clip);

    Clip clip_ = Clip::Idle;
    QIcon picture_;
    QVariantAnimation turn_;
};

} // namespace shopfloor::shell
