// Two piles of sheets with a number under each: what is still to do, and what is done.
#pragma once

#include <QTimer>
#include <QWidget>

namespace plotengine {

class CStackGauge final : public QWidget {
public:
    static constexpr int MaxLevel = 30;

    explicit CStackGauge(QWidget* parent = nullptr);

    /// Each is limited to 0 to `MaxLevel`. When the right pile changes, its top sheet drops onto
    /// it.
    void SetLevels(int left, int right);
    void SetCaptions(const QString& left, const QString& right);
    [[nodiscard]] int LeftLevel() const { return left_; }
    [[nodiscard]] int RightLevel() const { return right_; }

    /// Moves the dropping sheet on by a frame.
    void Animate();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawPile(QPainter& painter, const QRect& column, int level, int drop, const QColor& colour,
                  const QString& caption) const;

    int left_ = 0;
    int right_ = 0;
    int frame_ = 0; ///< 0 at rest.
    QString leftCaption_;
    QString rightCaption_;
    QTimer animation_;
};

} // namespace plotengine
