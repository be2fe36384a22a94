// The two pictures of the label editor. Each shows the label as it is at that moment, so call
// `update` after a change; the label must outlive them.
#pragma once

#include "records/fill_pattern.h"
#include "records/label_info.h"

#include <QFrame>

namespace shopfloor::labels {

/// The text, with samples in its fields. Too large a text is shown smaller.
class TextPreview final : public QFrame {
public:
    TextPreview(const records::LABEL_INFO& label, const records::FillPatternTable& patterns);

private:
    void paintEvent(QPaintEvent* event) override;
    void DrawPreview(QPainter& painter, const QRect& area) const;

    const records::LABEL_INFO& label_;
    const records::FillPatternTable& patterns_;
};

/// Where the label lands on a sheet of 36 by 24 inches.
class PlacePreview final : public QFrame {
public:
    explicit PlacePreview(const records::LABEL_INFO& label);

    /// Within `contentsRect`; null when the label has no position.
    [[nodiscard]] QRect StampRect() const;

private:
    void paintEvent(QPaintEvent* event) override;

    const records::LABEL_INFO& label_;
};

} // namespace shopfloor::labels
