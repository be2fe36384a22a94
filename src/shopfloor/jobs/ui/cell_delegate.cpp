#include "shopfloor/jobs/ui/cell_delegate.h"

#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/ui/boxes.h"
#include "shopfloor/jobs/edits.h"
#include "shopfloor/jobs/ui/drawing_files.h"
#include "shopfloor/jobs/ui/job_grid.h"
#include "shopfloor/jobs/ui/job_window.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTimer>

namespace shopfloor::jobs {
namespace {

namespace ui = platform::ui;

constexpr int RowPadding = 8;

/// The buttons count from 0 to 200; typing is not limited by them.
class CopiesEdit final : public QSpinBox {
public:
    CopiesEdit(QWidget* parent, int copies) : QSpinBox(parent)
    {
        setRange(-MostTyped, MostTyped);
        setValue(copies);
    }

    void stepBy(int steps) override { setValue(std::clamp(value() + steps, 0, MostStepped)); }

private:
    static constexpr int MostStepped = 200;
    static constexpr int MostTyped = 99'999;
};

class ChoiceList final : public QComboBox {
public:
    using QComboBox::QComboBox;

    void hidePopup() override
    {
        QComboBox::hidePopup();
        // The choice is reported after the list has closed.
        QTimer::singleShot(0, this, closed);
    }

    std::function<void()> closed;
};

/// While unattended work, such as a queue's pass, lets the windows go on, its questions are
/// answered for the operator, who must answer these himself.
constexpr std::chrono::milliseconds AttendedPause{200};

/// Work that may ask the operator waits until the editor is gone.
void Afterwards(CGrid& grid, const QModelIndex& index, std::function<void(records::Image&)> work,
                std::chrono::milliseconds pause = {})
{
    QTimer::singleShot(pause, &grid,
                       [&grid, cell = QPersistentModelIndex(index), work = std::move(work)] {
                           if (platform::IsUnattended())
                               return Afterwards(grid, cell, work, AttendedPause);
                           if (records::Image* drawing = DrawingModel::DrawingAt(cell))
                               ui::ReportingFailure([&] { work(*drawing); });
                       });
}

} // namespace

CellDelegate::CellDelegate(CGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    // The current row is tinted, and the current cell in it has the full highlight.
    QStyleOptionViewItem cell = option;
    cell.state.setFlag(QStyle::State_HasFocus, false);
    cell.state.setFlag(QStyle::State_Selected, index == grid_.currentIndex());
    if (!DrawingModel::LooksEditable(index))
        cell.palette.setColor(QPalette::Highlight, Qt::darkGray);
    if (index.column() == 0)
        cell.textElideMode = Qt::ElideMiddle;
    QStyledItemDelegate::paint(painter, cell, index);
}

QSize CellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(),
            option.fontMetrics.height() + RowPadding};
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const
{
    const records::Image& drawing = *DrawingModel::DrawingAt(index);
    QWidget* editor = nullptr;
    switch (grid_.Model().ColumnAt(index.column())) {
    case Column::Name:
        editor = new QLineEdit(ui::ToQt(platform::FileNameOf(drawing.FileName)), parent);
        break;
    case Column::Copies: editor = new CopiesEdit(parent, drawing.Copies); break;
    default: ui::ReportingFailure([&] { editor = CreateChoiceList(parent, index); });
    }
    if (editor)
        editor->setObjectName("cellEditor");
    return editor;
}

QWidget* CellDelegate::CreateChoiceList(QWidget* parent, const QModelIndex& index) const
{
    CGrid* grid = &grid_;
    const std::vector<CellChoice> choices = grid->Window().CurrentChoices();
    auto* list = new ChoiceList(parent);
    list->setMaxVisibleItems(static_cast<int>(choices.size()));
    for (const CellChoice& choice : choices)
        list->addItem(ui::ToQt(choice.text));
    const auto current = std::ranges::find(choices, true, &CellChoice::isCurrent);
    list->setCurrentIndex(current == choices.end() ? -1
                                                   : static_cast<int>(current - choices.begin()));
    list->view()->setMinimumWidth(list->view()->sizeHintForColumn(0) + 4 * RowPadding);

    list->closed = [grid] { grid->EndInPlaceEdit(); };
    connect(list, &QComboBox::activated, grid,
            [grid, choices, cell = QPersistentModelIndex(index)](int row) {
                Afterwards(*grid, cell, [grid, choice = choices.at(row)](records::Image& drawing) {
                    grid->Window().CommitCellChoice(drawing, choice);
                });
            });
    QTimer::singleShot(0, list, &QComboBox::showPopup);
    return list;
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                const QModelIndex& index) const
{
    JobWindow* window = &grid_.Window();
    if (auto* copies = qobject_cast<QSpinBox*>(editor)) {
        copies->interpretText();
        records::Image& drawing = *DrawingModel::DrawingAt(index);
        if (std::abs(copies->value()) != drawing.Copies)
            window->GetJob().Apply(drawing, SetCopies(copies->value()));
    } else if (auto* name = qobject_cast<QLineEdit*>(editor); name && name->isModified()) {
        name->setModified(false);
        Afterwards(grid_, index,
                   [window, text = ui::FromQt(name->text())](records::Image& drawing) {
                       RenameFileWithPrompt(window->GetJob(), drawing, text);
                   });
    }
}

void CellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex&) const
{
    QRect place = option.rect;
    if (qobject_cast<QSpinBox*>(editor))
        place.setWidth(std::max(place.width(), editor->minimumSizeHint().width()));
    editor->setGeometry(place);
}

bool CellDelegate::eventFilter(QObject* editor, QEvent* event)
{
    // These keys keep the number that was typed, and then act on the grid.
    if (event->type() == QEvent::KeyPress && qobject_cast<QSpinBox*>(editor)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Up || key == Qt::Key_Down) {
            grid_.EndInPlaceEdit();
            QCoreApplication::sendEvent(&grid_, event);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

} // namespace shopfloor::jobs
