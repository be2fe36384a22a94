#include "shopfloor/jobs/ui/job_grid.h"

#include "platform/ui/boxes.h"
#include "platform/ui/grid_header.h"
#include "shopfloor/jobs/ui/cell_delegate.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_menus.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/shell/ui/workspace.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSpinBox>

namespace shopfloor::jobs {
namespace {

namespace ui = platform::ui;
using records::Image;

constexpr int RowsPerPage = 5;
constexpr int LeastHeight = 350;

ui::ColumnKind KindOf(Column column)
{
    switch (column) {
    case Column::Copies: return ui::ColumnKind::Number;
    case Column::Name:
    case Column::PenSet: return ui::ColumnKind::Text;
    case Column::DrawingSize:
    case Column::Paper: return ui::ColumnKind::SizeChoice;
    default: return ui::ColumnKind::ChoiceList;
    }
}

} // namespace

CGrid::CGrid(JobWindow& window, ColumnLayout layout)
    : QTreeView(&window),
      window_(window),
      job_(window.GetJob()),
      layout_(layout),
      model_(new DrawingModel(job_, layout.Columns(), this)),
      header_(new ui::GridHeader(this)),
      drag_(*this)
{
    setObjectName("grid");
    setAccessibleName("Drawings");
    setFrameShape(NoFrame);
    setHeader(header_);
    setModel(model_);
    setItemDelegate(new CellDelegate(*this));
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
    setVerticalScrollMode(ScrollPerPixel);
    header_->setStretchLastSection(false);
    header_->setSectionsMovable(false);
    header_->setMinimumHeight(fontMetrics().height() * 7 / 4);
    SetLayout(std::move(layout));
    expandAll();
    FollowJob();

    connect(header_, &QHeaderView::sectionResized, this,
            [this](int column, int, int pixels) { NoteWidth(column, pixels); });
    connect(header_, &ui::GridHeader::ColumnClicked, this, &CGrid::OnHeaderClicked);
    job_.AddObserver(*this);
}

CGrid::~CGrid()
{
    job_.RemoveObserver(*this);
}

Column CGrid::CurrentColumn() const
{
    return model_->ColumnAt(std::max(currentIndex().column(), 0));
}

void CGrid::SetCurrentColumn(Column column)
{
    if (const Image* drawing = job_.Current())
        setCurrentIndex(model_->IndexOf(*drawing, std::max(layout_.IndexOf(column), 0)));
}

Image* CGrid::DrawingAt(int y) const
{
    return DrawingModel::DrawingAt(indexAt({0, y}));
}

QRect CGrid::RowRect(const Image& drawing) const
{
    const QRect cell = visualRect(model_->IndexOf(drawing, header_->logicalIndexAt(0)));
    return {0, cell.top(), viewport()->width(), cell.height()};
}

void CGrid::BeginInPlaceEdit()
{
    EndInPlaceEdit();
    if (window_.CanChange() && currentIndex().flags().testFlag(Qt::ItemIsEditable))
        edit(currentIndex());
}

void CGrid::EndInPlaceEdit()
{
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

/// Job files store widths for a font whose digits are five pixels wide.
double CGrid::WidthScale() const
{
    return std::max(1.0, QFontMetricsF(font()).horizontalAdvance('0') / 5);
}

void CGrid::SetLayout(ColumnLayout layout)
{
    layout_ = std::move(layout);
    job_.ColumnWidths = layout_.Stored();

    ui::Columns columns;
    for (int index = 0; const Column column : layout_.Columns()) {
        const int pixels = qRound(layout_.Width(index) * WidthScale());
        columns.push_back(
            {++index, KindOf(column), pixels, Describe(column).caption, Describe(column).tooltip});
    }
    const QScopedValueRollback applying(applyingLayout_, true);
    header_->SetColumns(std::move(columns));
    if (currentIndex().isValid() && isColumnHidden(currentIndex().column()))
        SetCurrentColumn(Column::Name);
}

void CGrid::NoteWidth(int column, int pixels)
{
    if (applyingLayout_)
        return;
    layout_.SetWidth(column, qRound(pixels / WidthScale()));
    job_.ColumnWidths = layout_.Stored();
}

QSize CGrid::sizeHint() const
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int rows = static_cast<int>(job_.AllDrawings().size()) + 2;
    return {header_->length() + scrollBar, std::max(LeastHeight, rows * sizeHintForRow(0))};
}

void CGrid::Inserted(Image& drawing)
{
    if (drawing.Parent() || !drawing.Members().empty())
        expand(model_->IndexOf(TopLevelOf(drawing)));
    FollowJob();
}

void CGrid::Removed()
{
    FollowJob();
}

void CGrid::Changed(Image&)
{
    FollowJob();
}

void CGrid::FollowJob()
{
    if (job_.Current() != DrawingModel::DrawingAt(currentIndex()))
        SetCurrentColumn(CurrentColumn());
}

void CGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    viewport()->update();
    Image* drawing = DrawingModel::DrawingAt(current);
    if (drawing && drawing != job_.Current())
        job_.SetCurrent(*drawing);
    else if (drawing && previous.isValid() && current.column() != previous.column())
        window_.GetWorkspace().SetStatusText(Describe(CurrentColumn()).tooltip);
}

void CGrid::OnHeaderClicked(int column, Qt::MouseButton button, QPoint below)
{
    EndInPlaceEdit();
    SetCurrentColumn(model_->ColumnAt(column));
    window_.Commands().Popup(button == Qt::RightButton ? ColumnMenu() : HeaderMenu(window_), below,
                             this);
}

QModelIndex CGrid::NeighbourCell(int step) const
{
    const QModelIndex current = currentIndex();
    for (int column = current.column() + step; column >= 0 && column < header_->count();
         column += step) {
        if (!isColumnHidden(column))
            return current.siblingAtColumn(column);
    }
    return current;
}

QModelIndex CGrid::TopLevelCell(int row) const
{
    return model_->index(std::clamp(row, 0, model_->rowCount() - 1), currentIndex().column());
}

QModelIndex CGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (!currentIndex().isValid())
        return QTreeView::moveCursor(action, modifiers);
    const int row = static_cast<int>(job_.IndexOf(TopLevelOf(*job_.Current())));
    switch (action) {
    case MoveLeft: return NeighbourCell(-1);
    case MoveRight: return NeighbourCell(+1);
    case MovePageUp: return TopLevelCell(row - RowsPerPage);
    case MovePageDown: return TopLevelCell(row + RowsPerPage);
    case MoveHome: return TopLevelCell(0);
    case MoveEnd: return TopLevelCell(model_->rowCount());
    default: return QTreeView::moveCursor(action, modifiers);
    }
}

void CGrid::Run(int command)
{
    ui::ReportingFailure([&] { window_.Commands().Run(command); });
}

bool CGrid::HandleKey(const QKeyEvent& event)
{
    const bool alt = event.modifiers().testFlag(Qt::AltModifier);
    const bool onName = CurrentColumn() == Column::Name;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (alt || onName)
            Run(alt ? int{cmd::FormatSettings} : cmd::ViewDrawing);
        else
            BeginInPlaceEdit();
        return true;
    case Qt::Key_Space:
        if (alt || onName)
            Run(cmd::RenameDrawing);
        else
            BeginInPlaceEdit();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alt)
            Run(event.key() == Qt::Key_Up ? cmd::FillColumnAll : cmd::FillColumnForward);
        return alt;
    case Qt::Key_Insert: Run(cmd::InsertFiles); return true;
    case Qt::Key_Delete: Run(cmd::RemoveDrawing); return true;
    case Qt::Key_F7: Run(cmd::DeleteDrawingFile); return true;
    case Qt::Key_Clear: Run(cmd::IndentOutdent); return true;
    case Qt::Key_Escape: drag_.Cancel(); return true;
    default: return false;
    }
}

void CGrid::TypeDigit(QKeyEvent& event)
{
    BeginInPlaceEdit();
    if (auto* number = qobject_cast<QSpinBox*>(indexWidget(currentIndex()))) {
        number->selectAll();
        QCoreApplication::sendEvent(number, &event);
    }
}

void CGrid::keyPressEvent(QKeyEvent* event)
{
    if (state() == EditingState)
        return; // A key that the editor has passed over.
    if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9 && CurrentColumn() != Column::Name)
        TypeDigit(*event);
    else if (!HandleKey(*event))
        QTreeView::keyPressEvent(event);
}

void CGrid::mousePressEvent(QMouseEvent* event)
{
    EndInPlaceEdit();
    const QModelIndex pressed = indexAt(event->pos());
    if (pressed.isValid())
        QTreeView::mousePressEvent(event);
    if (pressed.column() == 0 && window_.CanChange())
        drag_.Press(pressed, *event);
}

void CGrid::mouseMoveEvent(QMouseEvent* event)
{
    drag_.Move(*event);
}

void CGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // The right button also drags, so its menu has to wait until it is let go.
    if (drag_.Release(*event))
        return;
    QTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        ShowMenu(indexAt(event->pos()), event->globalPosition().toPoint());
}

void CGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex clicked = indexAt(event->pos());
    if (event->button() != Qt::LeftButton || !visualRect(clicked).contains(event->pos())) {
        mousePressEvent(event);
        return;
    }
    setCurrentIndex(clicked);
    if (CurrentColumn() == Column::Name)
        Run(cmd::ViewDrawing);
    else
        BeginInPlaceEdit();
}

void CGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() != QContextMenuEvent::Mouse)
        ShowMenu(currentIndex(), viewport()->mapToGlobal(visualRect(currentIndex()).bottomLeft()));
}

void CGrid::ShowMenu(const QModelIndex& index, QPoint position)
{
    ui::ReportingFailure([&] {
        if (!index.isValid())
            window_.Commands().Popup(EmptySpaceMenu(), position, this);
        else if (index.column() == 0)
            window_.Commands().Popup(DrawingMenu(window_), position, this);
        else if (index.flags().testFlag(Qt::ItemIsEditable))
            window_.Commands().Popup(CellMenu(window_), position, this);
    });
}

void CGrid::ShowDropPlace(std::optional<const Image*> target)
{
    dropPlace_.reset();
    if (target)
        dropPlace_ = *target ? model_->IndexOf(**target) : QModelIndex();
    viewport()->update();
}

void CGrid::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const
{
    const Image& drawing = *DrawingModel::DrawingAt(index);
    const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
    if (&drawing == job_.Current()) {
        QColor tint = palette().highlight().color();
        tint.setAlphaF(0.18F);
        painter->fillRect(row, tint);
    }
    QTreeView::drawRow(painter, option, index);

    painter->fillRect(row.left(), row.bottom(), row.width(), 1, palette().window());
    if (!drawing.Visible) {
        const int end = header_->length() - header_->offset();
        painter->fillRect(end, row.center().y(), std::max(row.width() - end, 0), 1, Qt::red);
    }
}

void CGrid::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    QPainter painter(viewport());
    if (job_.IsEmpty()) {
        painter.setPen(palette().placeholderText().color());
        painter.drawText(viewport()->rect(), Qt::AlignCenter,
                         "Drop drawings here, or choose Add Files.");
    } else if (dropPlace_) {
        const Image* target = DrawingModel::DrawingAt(*dropPlace_);
        const Image& last = *job_.Drawings().back();
        const bool showsMembers = !last.Members().empty() && isExpanded(model_->IndexOf(last));
        const int y = target ? RowRect(*target).top()
                             : RowRect(showsMembers ? *last.Members().back() : last).bottom();
        painter.fillRect(0, y, viewport()->width(), 2, palette().highlight());
    }
    emit RowsPainted();
}

} // namespace shopfloor::jobs
