#include "shopfloor/jobs/ui/mark_bar.h"

#include "platform/ui/boxes.h"
#include "shopfloor/input/input_processor.h"
#include "shopfloor/jobs/edits.h"
#include "shopfloor/jobs/fill_column.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_grid.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/shell/station.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>

namespace shopfloor::jobs {
namespace {

namespace ui = platform::ui;

bool CanMark(const records::Image& drawing, const JobContext& context)
{
    return context.Rules().OwnerImageNeedsProcessing(drawing.Parent());
}

} // namespace

CJobMarkBar::CJobMarkBar(CGrid& grid)
    : QWidget(&grid.Window()),
      grid_(grid),
      columnSetToggle_(new QToolButton(this)),
      simpleColumns_(grid.Window().GetStation().Tree().GetSettingBool(SimpleColumnsKey))
{
    setObjectName("markBar");
    setToolTip("Only the drawings that are marked are printed");
    setCursor(Qt::PointingHandCursor);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFixedWidth(2 * fontMetrics().height());
    connect(&grid, &CGrid::RowsPainted, this, qOverload<>(&QWidget::update));

    columnSetToggle_->setObjectName("columnSetToggle");
    columnSetToggle_->setAutoRaise(true);
    columnSetToggle_->setFocusPolicy(Qt::NoFocus);
    columnSetToggle_->setFixedSize(width(), grid.header()->minimumHeight());
    connect(columnSetToggle_, &QToolButton::clicked, this,
            [this] { ui::ReportingFailure([this] { ToggleColumnSet(); }); });
    ShowColumnSet();
}

void CJobMarkBar::ToggleColumnSet()
{
    simpleColumns_ = !simpleColumns_;
    ShowColumnSet();
    grid_.Window().Commands().Run(simpleColumns_ ? cmd::SimpleColumns : cmd::AllColumns);
    grid_.Window().GetStation().Tree().SetSettingBool(SimpleColumnsKey, simpleColumns_);
    grid_.Window().GetStation().Config().Keep();
}

void CJobMarkBar::ShowColumnSet()
{
    columnSetToggle_->setText(simpleColumns_ ? ">>" : "<<");
    columnSetToggle_->setToolTip(simpleColumns_ ? "Show all columns"
                                                : "Show only the main columns");
}

int CJobMarkBar::Top() const
{
    return grid_.viewport()->y();
}

void CJobMarkBar::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    const QRect rows(0, Top(), width(), grid_.viewport()->height());
    painter.setClipRect(rows);
    painter.fillRect(rows, palette().base());
    painter.fillRect(rows.right(), rows.top(), 1, rows.height(), palette().window());

    const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth);
    for (int y = 0; y < rows.height();) {
        const records::Image* drawing = grid_.DrawingAt(y);
        if (!drawing)
            break;
        const QRect row = grid_.RowRect(*drawing);
        QStyleOptionButton mark;
        mark.palette = palette();
        mark.rect = {(width() - side) / 2, Top() + row.center().y() - side / 2, side, side};
        mark.state = drawing->Visible ? QStyle::State_On : QStyle::State_Off;
        if (CanMark(*drawing, grid_.Window().GetJob().Context()))
            mark.state |= QStyle::State_Enabled;
        else
            mark.palette.setCurrentColorGroup(QPalette::Disabled);
        painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, mark);
        y = std::max(y, row.bottom()) + 1;
    }
}

void CJobMarkBar::mousePressEvent(QMouseEvent* event)
{
    if (event->pos().y() < Top()) {
        columnSetToggle_->click(); // The button passes on what is not its left button.
        return;
    }
    records::Image* drawing = grid_.DrawingAt(event->pos().y() - Top());
    if (!drawing || !grid_.Window().CanChange())
        return;

    grid_.EndInPlaceEdit();
    grid_.Window().GetJob().SetCurrent(*drawing);
    if (event->button() == Qt::RightButton)
        ShowMenu(event->globalPosition().toPoint());
    else if (event->button() == Qt::LeftButton)
        ui::ReportingFailure([&] { ToggleMark(*drawing); });
}

void CJobMarkBar::ToggleMark(records::Image& drawing)
{
    Job& job = grid_.Window().GetJob();
    if (!CanMark(drawing, job.Context()))
        return;
    job.Apply(drawing, SetMark(!drawing.Visible));
    if (drawing.Visible && !graphics::IsOpen(drawing)) { // Its file may have been mended.
        job.Context().Input().DetectImageFile(drawing);
        drawing.Close();
    }
}

void CJobMarkBar::ShowMenu(QPoint position)
{
    const auto fill = [job = &grid_.Window().GetJob()](Reach reach) {
        return [job, reach] {
            if (const records::Image* drawing = job->Current())
                FillColumn(*job, *drawing, Column::Mark, reach);
        };
    };
    const ui::MenuItem lines = ui::DynamicItems([fill](QMenu& menu) {
        ui::AddMenuLine(menu, "Mark &All Drawings Alike", fill(Reach::All));
        ui::AddMenuLine(menu, "Mark the &Following Drawings Alike", fill(Reach::Following));
    });
    grid_.Window().Commands().Popup({lines, ui::Separator, cmd::ItemProperties}, position, this);
}

void CJobMarkBar::wheelEvent(QWheelEvent* event)
{
    QCoreApplication::sendEvent(grid_.viewport(), event);
}

} // namespace shopfloor::jobs
