// The column header of a grid whose columns each have a menu.
#pragma once

#include "platform/ui/column_info.h"

#include <QHeaderView>
#include <QIcon>

#include <vector>

namespace platform::ui {

/// Takes captions and tooltips from its columns, not from the model. A caption is shortened to fit
/// and followed by an arrow when there is room; the column under the mouse is highlighted.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent = nullptr);

    /// Call once the view has its model. Also sets the widths.
    void SetColumns(Columns columns);

    /// 0 hides the column, and a negative width fits its caption.
    void SetWidth(int column, int width);

signals:
    /// A column was clicked; `below` is the screen position for its menu.
    void ColumnClicked(int column, Qt::MouseButton button, QPoint below);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int column) const override;
    void initStyleOptionForIndex(QStyleOptionHeader* option, int column) const override;
    bool viewportEvent(QEvent* event) override;

private:
    const ColumnInfo* Column(int column) const;
    void ReportClick(int column, Qt::MouseButton button);

    Columns columns_;
    QIcon arrow_;
    QIcon activeArrow_;
    int highlighted_ = -1;
};

/// A caption as it is shown in a column of the given width; never shorter than "C...".
QString FitCaption(const QString& caption, const QFontMetrics& metrics, int columnWidth);

} // namespace platform::ui
