#pragma once

#include "graphics/ruler/ruler_scale.h"

#include <QWidget>

#include <optional>

namespace graphics {

/// A ruler below a view, counting to the right, or left of it, counting upwards.
class CRuler final : public QWidget {
public:
    static constexpr int Thickness = 20;

    CRuler(Qt::Orientation orientation, QWidget* parent);

    /// `zero` and the mark are in pixels along the ruler, from its left or top end.
    void Layout(const RulerScale& scale, int zero);
    void SetMark(std::optional<int> position);
    /// A ruler at the left counts down from its zero instead of up.
    void CountDownwards(bool downwards);

private:
    void paintEvent(QPaintEvent* event) override;
    int TickLength(int index) const;

    Qt::Orientation orientation_;
    RulerScale scale_;
    int zero_ = 0;
    bool downwards_ = false;
    std::optional<int> mark_;
};

} // namespace graphics
