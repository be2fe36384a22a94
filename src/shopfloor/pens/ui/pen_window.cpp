#include "shopfloor/pens/ui/pen_window.h"

#include "graphics/vector/painter/pattern_brush.h"
#include "platform/error.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/ui/label.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/pens/ui/pen_sheet.h"
#include "shopfloor/shell/command_ids.h"
#include "shopfloor/shell/remote_pen_set.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/station_prompts.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/pens.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace shopfloor::pens {
namespace {

namespace ui = platform::ui;

constexpr int PenPage = 5;

/// The editors in the cells: numbers in a spin box, choices in a list.
class PenCellDelegate final : public QStyledItemDelegate {
public:
    PenCellDelegate(const PenTableModel& model, const records::FillPatternTable& patterns,
                    QObject* parent)
        : QStyledItemDelegate(parent), model_(model), patterns_(patterns)
    {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        QWidget* editor = nullptr;
        switch (index.column()) {
        case WidthColumn:
        case PatternNumberColumn: {
            auto* spin = new QSpinBox(parent);
            if (index.column() == WidthColumn)
                spin->setRange(LeastPenWidth, GreatestPenWidth);
            else
                spin->setRange(0, GreatestPattern);
            editor = spin;
            break;
        }
        case PatternColumn:
        case ShapeColumn:
        case TransparencyColumn: {
            auto* list = new QComboBox(parent);
            list->addItems(ColumnChoices(static_cast<PenColumn>(index.column()),
                                         model_.Pen(index.row()), patterns_));
            list->setMaxVisibleItems(20);
            editor = list;
            break;
        }
        default: return nullptr;
        }
        editor->setObjectName("cellEditor");
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const int value = index.data(Qt::EditRole).toInt();
        if (auto* spin = qobject_cast<QSpinBox*>(editor))
            spin->setValue(value);
        else if (auto* list = qobject_cast<QComboBox*>(editor))
            list->setCurrentIndex(value);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        int value = 0;
        if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            spin->interpretText();
            value = spin->value();
        } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
            value = list->currentIndex();
        }
        // An editor closed without a change leaves no undo entry.
        if (value != index.data(Qt::EditRole).toInt())
            model->setData(index, value, Qt::EditRole);
    }

private:
    const PenTableModel& model_;
    const records::FillPatternTable& patterns_;
};

} // namespace

CPenView::CPenView(shell::Workspace& workspace, graphics::CPenDoc document)
    : DocumentWindow(workspace, shell::DocumentType::PenSet),
      document_(std::move(document)),
      model_(document_, workspace.GetStation().Patterns()),
      table_(new QTableView)
{
    table_->setObjectName("pens");
    table_->setModel(&model_);
    table_->setItemDelegate(new PenCellDelegate(model_, workspace.GetStation().Patterns(), table_));
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::SelectedClicked);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    table_->installEventFilter(this);
    const auto& widths = document_.Set().ColumnWidths;
    for (int column = 0; column < PenColumnCount; ++column)
        table_->setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
    table_->horizontalHeader()->setSectionsClickable(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(table_);
    setFocusProxy(table_);
    resize(std::max(220, table_->horizontalHeader()->length() + 40), 350);

    connect(table_, &QTableView::customContextMenuRequested, this, &CPenView::ShowCellMenu);
    connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CPenView::ShowHeaderMenu);
    connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& cell) {
        if (cell.column() == ColourColumn)
            ChooseColour(cell);
    });
    connect(&model_, &PenTableModel::Modified, this, &CPenView::UpdateTitle);
    connect(&model_, &QAbstractItemModel::dataChanged, this, &CPenView::ShowCurrentPattern);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, &workspace](const QModelIndex& cell) {
                workspace.SetStatusText(
                    model_.headerData(cell.column(), Qt::Horizontal, Qt::StatusTipRole).toString());
                ShowCurrentPattern();
            });

    OfferSaving([this](const std::string& path) { Write(path); });
    AddCommands();
    table_->setCurrentIndex(model_.index(0, 0));
}

CPenView::~CPenView()
{
    delete table_; // Before its model.
}

void CPenView::AddCommands()
{
    ui::CommandTable& commands = Commands();
    QUndoStack& undo = model_.UndoStack();
    commands.Add({.id = cmd::Undo,
                  .text = "&Undo\tCtrl+Z",
                  .icon = "undo",
                  .hint = "Take back the last change to a pen",
                  .run =
                      [this, &undo] {
                          table_->closePersistentEditor(table_->currentIndex());
                          undo.undo();
                      },
                  .enabled = [&undo] { return undo.canUndo(); }});
    commands.Add({.id = cmd::Redo,
                  .text = "&Redo\tCtrl+Y",
                  .icon = "redo",
                  .hint = "Make the change to a pen again",
                  .run = [&undo] { undo.redo(); },
                  .enabled = [&undo] { return undo.canRedo(); }});
    commands.Add({.id = pen_cmd::WidthDown,
                  .text = "&Narrower Pens",
                  .icon = "narrower",
                  .hint = "Make every unlocked pen one dot narrower",
                  .run = [this] { model_.StepWidths(-1); }});
    commands.Add({.id = pen_cmd::WidthUp,
                  .text = "&Wider Pens",
                  .icon = "wider",
                  .hint = "Make every unlocked pen one dot wider",
                  .run = [this] { model_.StepWidths(+1); }});
    commands.Add({.id = pen_cmd::ApplyToAll,
                  .text = "Apply to &All Pens",
                  .hint = "Give every unlocked pen this pen's value",
                  .run = [this] { ApplyCurrent(false); }});
    commands.Add({.id = pen_cmd::ApplyToFollowing,
                  .text = "Apply to This and the &Following Pens",
                  .hint = "Give this pen's value to the unlocked pens after it",
                  .run = [this] { ApplyCurrent(true); }});
    commands.Add({.id = pen_cmd::PenProperties,
                  .text = "Pen &Properties...",
                  .icon = "pen",
                  .hint = "Change the pen's pattern, width, ends and transparency, and the set's "
                          "own values",
                  .run = [this] { ShowPenSheet(*this); },
                  .enabled = [this] { return table_->currentIndex().isValid(); }});
    // The main toolbar's Properties button is the current pen's.
    ui::Command properties = *commands.Find(pen_cmd::PenProperties);
    properties.id = cmd::Properties;
    commands.Add(std::move(properties));
    // The pages are the information bar's: the set's patterns.
    commands.Add({.id = cmd::Print,
                  .text = "&Print...",
                  .icon = "print",
                  .shortcut = QKeySequence::Print,
                  .hint = "Print the patterns of the pen set",
                  .run = [this] {
                      OnActivated();
                      GetWorkspace().PrintInfoBar();
                  }});
    commands.Add({.id = cmd::PrintPreview,
                  .text = "Print Pre&view",
                  .hint = "Show the printed patterns of the pen set",
                  .run = [this] {
                      OnActivated();
                      GetWorkspace().PreviewInfoBar();
                  }});
    Bars().menus.push_back(
        {"&Pens",
         {pen_cmd::PenProperties, ui::Separator, pen_cmd::ApplyToAll, pen_cmd::ApplyToFollowing,
          ui::Separator, pen_cmd::WidthDown, pen_cmd::WidthUp}});
}

void CPenView::OnActivated()
{
    GetWorkspace().ShowPenViewInInfoBar(*this, *this);
    ShowCurrentPattern();
}

void CPenView::ShowCurrentPattern()
{
    // The bar shows the palette of the active pen window only.
    const QModelIndex cell = table_->currentIndex();
    if (cell.isValid() && GetWorkspace().Active() == this)
        GetWorkspace().SetInfoBarValue(model_.Pen(cell.row()).Pattern);
}

std::string CPenView::PaletteTitle() const
{
    return Title().toStdString();
}

int CPenView::PaletteSize() const
{
    return static_cast<int>(GetStation().Patterns().Patterns.size());
}

void CPenView::DrawPattern(QPainter& painter, const QRect& area, int pattern) const
{
    const auto& patterns = GetStation().Patterns().Patterns;
    if (pattern >= 0 && static_cast<std::size_t>(pattern) < patterns.size())
        graphics::DrawPatternFill(painter, area, Qt::white,
                                  patterns[static_cast<std::size_t>(pattern)]);
}

bool CPenView::ChoosePattern(int pattern)
{
    const QModelIndex cell = table_->currentIndex();
    if (!cell.isValid())
        return false;
    model_.setData(model_.index(cell.row(), PatternColumn), pattern, Qt::EditRole);
    return true;
}

void CPenView::DocumentChanged()
{
    const QModelIndex current = table_->currentIndex();
    model_.SetChanged();
    table_->setCurrentIndex(current.isValid() ? model_.index(current.row(), current.column())
                                              : model_.index(0, 0));
    UpdateTitle();
}

void CPenView::ApplyCurrent(bool toFollowing)
{
    const QModelIndex cell = table_->currentIndex();
    if (cell.isValid())
        model_.ApplyFrom(cell, toFollowing ? cell.row() : 0);
}

bool CPenView::eventFilter(QObject* watched, QEvent* event)
{
    // While a cell is edited, its keys go to the editor.
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex cell = table_->currentIndex();
        const bool numeric = cell.column() == WidthColumn || cell.column() == PatternNumberColumn;
        // A digit on a number column becomes the value, and the editor opens on it.
        if (cell.isValid() && numeric && key->text().size() == 1 && key->text()[0].isDigit()) {
            model_.setData(cell, key->text().toInt(), Qt::EditRole);
            table_->edit(cell);
            return true;
        }
        // Pages of five pens, and the first and last pen in use.
        const int last = model_.rowCount() - 1;
        int row = -1;
        switch (key->key()) {
        case Qt::Key_PageUp: row = std::max(cell.row() - PenPage, 0); break;
        case Qt::Key_PageDown: row = std::min(cell.row() + PenPage, last); break;
        case Qt::Key_Home: row = 0; break;
        case Qt::Key_End: row = last; break;
        default: break;
        }
        if (cell.isValid() && row >= 0) {
            table_->setCurrentIndex(model_.index(row, cell.column()));
            return true;
        }
        // Enter and Space open the cell's editor; the pen number has none, and is locked by a
        // click only.
        if (cell.isValid() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                               key->key() == Qt::Key_Space)) {
            if (cell.column() == ColourColumn)
                ChooseColour(cell);
            else if (cell.column() != NumberColumn)
                table_->edit(cell);
            return true;
        }
    }
    return DocumentWindow::eventFilter(watched, event);
}

void CPenView::AddChoices(QMenu& menu, int column, int row, bool thenApplyToAll)
{
    const QStringList choices =
        ColumnChoices(static_cast<PenColumn>(column), model_.Pen(row), GetStation().Patterns());
    if (choices.isEmpty())
        return;
    menu.addSeparator();
    QMenu* target = &menu;
    if (column == PatternColumn)
        target = menu.addMenu("&Patterns");
    for (int k = 0; k < choices.size(); ++k) {
        target->addAction(choices[k], this, [this, column, row, k, thenApplyToAll] {
            const QModelIndex cell = model_.index(row, column);
            model_.setData(cell, k, Qt::EditRole);
            if (thenApplyToAll)
                model_.ApplyFrom(cell, 0, true);
        });
    }
}

void CPenView::ShowCellMenu(const QPoint& position)
{
    const QModelIndex cell = table_->indexAt(position);
    if (!cell.isValid())
        return;
    table_->setCurrentIndex(cell);
    QMenu menu(this);
    menu.addAction(Commands().Action(pen_cmd::PenProperties));
    menu.addSeparator();
    for (const int id : {int(pen_cmd::ApplyToAll), int(pen_cmd::ApplyToFollowing)})
        menu.addAction(Commands().Action(id));
    menu.addSeparator();
    for (const int id : {int(pen_cmd::WidthDown), int(pen_cmd::WidthUp)})
        menu.addAction(Commands().Action(id));
    AddChoices(menu, cell.column(), cell.row(), false);
    menu.exec(table_->viewport()->mapToGlobal(position));
}

void CPenView::ShowHeaderMenu(int column)
{
    QHeaderView& header = *table_->horizontalHeader();
    if (model_.rowCount() == 0)
        return;
    table_->setCurrentIndex(model_.index(0, column));
    QMenu menu(this);
    menu.addAction("&Hide Column", this, [&header, column] { header.resizeSection(column, 0); });
    const auto defaultWidth = [](int section) {
        return records::PenSetRecord{}.ColumnWidths[static_cast<std::size_t>(section)];
    };
    menu.addAction("&Default Width", this, [&header, column, defaultWidth] {
        header.resizeSection(column, defaultWidth(column));
    });
    menu.addAction("All Columns at Default &Width", this, [&header, defaultWidth] {
        for (int section = 0; section < PenColumnCount; ++section)
            header.resizeSection(section, defaultWidth(section));
    });
    // A choice here goes to the first pen and from it to all.
    AddChoices(menu, column, 0, true);
    menu.exec(header.mapToGlobal(QPoint(header.sectionViewportPosition(column), header.height())));
}

void CPenView::ChooseColour(const QModelIndex& cell)
{
    const QColor before = cell.data(Qt::EditRole).value<QColor>();
    const QColor chosen = QColorDialog::getColor(before, this, "Pen Colour");
    if (chosen.isValid() && chosen != before)
        model_.setData(cell, chosen, Qt::EditRole);
}

void CPenView::Write(const std::string& path)
{
    // The column widths are kept in the file.
    auto& widths = document_.Edit().ColumnWidths;
    for (int column = 0; column < PenColumnCount; ++column)
        widths[static_cast<std::size_t>(column)] = table_->columnWidth(column);
    if (!document_.OnSaveDocument(path))
        throw platform::Cancelled(); // The operator has been told.
}

PenSetFeature& PenSetFeature::Of(shell::Workspace& workspace)
{
    auto* feature = workspace.findChild<PenSetFeature*>({}, Qt::FindDirectChildrenOnly);
    return feature ? *feature : *new PenSetFeature(workspace);
}

PenSetFeature::PenSetFeature(shell::Workspace& workspace)
    : QObject(&workspace), workspace_(workspace)
{}

CPenView* PenSetFeature::WindowOf(const std::string& path) const
{
    for (CPenView* window : workspace_.DocumentsOf<CPenView>()) {
        if (!window->Path().empty() && platform::SamePath(window->Path(), path))
            return window;
    }
    return nullptr;
}

void PenSetFeature::ShareWith(shell::RemotePenSet& penSet) const
{
    penSet.ShareWith(
        [this](const std::string& path) -> graphics::CPenDoc* {
            CPenView* window = WindowOf(path);
            return window ? &window->Document() : nullptr;
        },
        [this](const std::string& path) {
            if (CPenView* window = WindowOf(path))
                window->DocumentChanged();
        },
        [this](const std::string& path, int index) {
            CPenView* window = WindowOf(path);
            return window && window->Model().IsLocked(index);
        });
}

bool CPenView::EditPen(int pen)
{
    if (pen < 0 || pen >= model_.rowCount())
        return false;
    const QModelIndex cell = table_->currentIndex();
    table_->setCurrentIndex(model_.index(pen, cell.isValid() ? cell.column() : NumberColumn));
    // The pen was picked by its look, in a drawing or by its colour, not by a column of the table.
    ShowPenSheet(*this, CPenSheet::WidthPage);
    return true;
}

void InstallPenSets(shell::Workspace& workspace)
{
    PenSetFeature::Of(workspace);
    // A pen that the information bar lists for a drawing.
    jobs::JobFeature::Of(workspace).EditPen = [](shell::DocumentWindow& window, int pen) {
        auto* view = dynamic_cast<CPenView*>(&window);
        return view && view->EditPen(pen);
    };
    shell::Station& station = workspace.GetStation();
    workspace.Register(
        {.type = shell::DocumentType::PenSet,
         .name = "Pen set",
         .icon = "pen",
         .extension = ".pen",
         .marker = records::PenSetRecord::FileMagic,
         .recent = shell::RecentList::PenSets,
         .folder = [&station] { return station.Values().Folders.Pens; },
         .create = [&workspace, &station]() -> std::unique_ptr<shell::DocumentWindow> {
             const WorkingValues& values = station.Values();
             return std::make_unique<CPenView>(
                 workspace, graphics::CPenDoc(
                                graphics::NewPenSet(values.Printer.ScalePens, values.PenMapping)));
         },
         .open = [&workspace,
                  &station](const std::string& path) -> std::unique_ptr<shell::DocumentWindow> {
             PenSetFeature& feature = PenSetFeature::Of(workspace);
             if (feature.adoptOpenSet) {
                 if (auto held = feature.adoptOpenSet(path))
                     return std::make_unique<CPenView>(workspace, std::move(*held));
             }
             const WorkingValues& values = station.Values();
             graphics::CPenDoc document(
                 graphics::NewPenSet(values.Printer.ScalePens, values.PenMapping));
             if (!document.OnOpenDocument(path))
                 throw platform::Error(msg::NotAPenSet(path));
             return std::make_unique<CPenView>(workspace, std::move(document));
         }});

    workspace.Commands().Add({.id = cmd::PenNew,
                              .text = "New &Pen Set",
                              .icon = "pen",
                              .hint = "Make a pen set",
                              .run = [&workspace] { workspace.New(shell::DocumentType::PenSet); }});
    // The job and viewer windows show their drawing's pen set; without one, a new set is offered.
    workspace.Commands().Add(
        {.id = cmd::PenSet,
         .text = "&Pen Set",
         .icon = "pen",
         .hint = "Show the pen set of the drawing",
         .run = [&workspace] {
             if (platform::Ask(msg::NoDrawingForPenSet, platform::Buttons::YesNo,
                               platform::Icon::Question) == platform::Answer::Yes)
                 workspace.New(shell::DocumentType::PenSet);
         }});
}

} // namespace shopfloor::pens
