// The pane over the main window that shows each sheet while it is scanned, reduced to the pane's
// width, the newest rows at the bottom.
#pragma once

#include "shopfloor/scan/scan_session.h"

#include <QImage>
#include <QWidget>

namespace shopfloor::scan {

class RealTimeView final : public QWidget {
    Q_OBJECT
public:
    /// Covers `frame` until it is destroyed. With `grey` the view has 256 shades, else two.
    RealTimeView(QWidget& frame, bool grey);

    /// The picture that the rows go into: as wide as the frame, at least 1,024 pixels and a whole
    /// number of 32, and as high.
    [[nodiscard]] const QImage& Buffer() const { return buffer_; }

    void AddRows(const ViewRows& rows);
    /// A new sheet starts on a white view.
    void Clear();

private:
    void EmitRow();
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget& frame_;
    bool grey_;
    QImage buffer_;
    int sheetWidth_ = 0;
    int factor_ = 1;
    std::vector<int> ink_; ///< Inked pixels of each view pixel of the row being gathered.
    int gathered_ = 0;     ///< Sheet rows in `ink_`.
    int filled_ = 0;       ///< View rows written; when the view is full it scrolls.
};

} // namespace shopfloor::scan
