#include "platform/ui/grid_header.h"

#include "platform/ui/icons.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace platform::ui {
namespace {

constexpr int CaptionMargins = 8;
constexpr int RoomForArrow = 24;
constexpr int ArrowGap = 10;
constexpr int ArrowSize = 10;

} // namespace

QString FitCaption(const QString& caption, const QFontMetrics& metrics, int columnWidth)
{
    QString shown = caption;
    for (qsizetype kept = caption.size() - 1;
         kept >= 1 && metrics.horizontalAdvance(shown) + CaptionMargins > columnWidth; --kept)
        shown = caption.left(kept) + "...";
    return shown;
}

GridHeader::GridHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent),
      arrow_(LoadIcon("menu-arrow")),
      activeArrow_(LoadIcon("menu-arrow-active"))
{
    setObjectName("header");
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSectionsClickable(true);
    setMinimumSectionSize(CaptionMargins);
    viewport()->setAttribute(Qt::WA_Hover);
    connect(this, &QHeaderView::sectionClicked, this,
            [this](int column) { ReportClick(column, Qt::LeftButton); });
}

void GridHeader::SetColumns(Columns columns)
{
    columns_ = std::move(columns);
    // A tree view clears this when it takes the header.
    setSectionsClickable(true);
    for (int column = 0; column < std::ssize(columns_); ++column)
        SetWidth(column, Column(column)->Width);
}

void GridHeader::SetWidth(int column, int width)
{
    if (const ColumnInfo* info = Column(column); info && width < 0)
        width = fontMetrics().horizontalAdvance(info->Caption) + RoomForArrow + 1;
    setSectionHidden(column, width == 0);
    if (width > 0)
        resizeSection(column, width);
}

void GridHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int column) const
{
    QHeaderView::initStyleOptionForIndex(option, column);
    if (const ColumnInfo* info = Column(column))
        option->text = FitCaption(info->Caption, fontMetrics(), sectionSize(column));
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int column) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, column);
    painter->restore();

    const ColumnInfo* info = Column(column);
    if (!info)
        return;
    const bool highlighted = column == highlighted_;
    if (highlighted) {
        QColor shade = palette().shadow().color();
        shade.setAlphaF(0.15F);
        painter->fillRect(rect, shade);
    }
    const int captionWidth = fontMetrics().horizontalAdvance(info->Caption);
    if (captionWidth + RoomForArrow < rect.width()) {
        (highlighted ? activeArrow_ : arrow_)
            .paint(painter, rect.left() + captionWidth + ArrowGap,
                   rect.center().y() - ArrowSize / 2, ArrowSize, ArrowSize);
    }
}

bool GridHeader::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverMove:
    case QEvent::HoverLeave: {
        const int under =
            event->type() == QEvent::HoverLeave
                ? -1
                : logicalIndexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        if (std::exchange(highlighted_, under) != under)
            viewport()->update();
        break;
    }
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        const ColumnInfo* info = Column(logicalIndexAt(help->pos()));
        QToolTip::showText(help->globalPos(), info ? QString(info->Tooltip) : QString(), this);
        return true;
    }
    case QEvent::ContextMenu:
        ReportClick(logicalIndexAt(static_cast<QContextMenuEvent*>(event)->pos()), Qt::RightButton);
        return true;
    default: break;
    }
    return QHeaderView::viewportEvent(event);
}

const ColumnInfo* GridHeader::Column(int column) const
{
    return column >= 0 && column < std::ssize(columns_) ? &columns_[static_cast<size_t>(column)]
                                                        : nullptr;
}

void GridHeader::ReportClick(int column, Qt::MouseButton button)
{
    if (column >= 0)
        emit ColumnClicked(column, button,
                           mapToGlobal(QPoint(sectionViewportPosition(column), height())));
}

} // namespace platform::ui
