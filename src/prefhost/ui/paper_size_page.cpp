#include "prefhost/ui/paper_size_page.h"

#include "platform/ui/label.h"
#include "platform/ui/number_edit.h"
#include "prefhost/ui/paper_size_model.h"
#include "uistrings/prefhost.h"

#include <QComboBox>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace prefhost {

using platform::ui::NumberEdit;

namespace {

using platform::ui::Label;

constexpr std::int32_t NewSizeInDots = 12 * 400;
constexpr double HighestStep = 9999.9;

class LengthDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override
    {
        auto* edit = new NumberEdit(parent);
        edit->Line()->setValidator(
            new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), edit));
        edit->SetStepper([](const QString& text, int steps) {
            return QString::number(std::clamp(text.toDouble() + steps, 0.0, HighestStep), 'f', 2);
        });
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* edit = static_cast<NumberEdit*>(editor);
        edit->Line()->setText(index.data().toString());
        edit->Line()->selectAll();
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        model->setData(index, static_cast<NumberEdit*>(editor)->text());
    }
};

class UnitsDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override
    {
        auto* list = new QComboBox(parent);
        list->addItems({PaperSizeModel::UnitsWord(PaperUnits::Inches),
                        PaperSizeModel::UnitsWord(PaperUnits::Millimetres)});
        // The lengths of the row follow at once.
        connect(list, &QComboBox::activated, this,
                std::bind(&UnitsDelegate::commitData, const_cast<UnitsDelegate*>(this), list));
        return list;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentIndex());
    }
};

} // namespace

CPaperSizeValuePage::CPaperSizeValuePage()
    : ValuePage(Description::Hidden), sizes_(new PaperSizeModel(this)), grid_(new QTreeView)
{
    grid_->setModel(sizes_);
    grid_->setRootIsDecorated(false);
    grid_->setAllColumnsShowFocus(true);
    grid_->setItemDelegateForColumn(PaperSizeModel::WidthColumn, new LengthDelegate(this));
    grid_->setItemDelegateForColumn(PaperSizeModel::HeightColumn, new LengthDelegate(this));
    grid_->setItemDelegateForColumn(PaperSizeModel::UnitsColumn, new UnitsDelegate(this));
    grid_->header()->setStretchLastSection(false);
    grid_->header()->setSectionResizeMode(PaperSizeModel::NameColumn, QHeaderView::Stretch);
    AddControl(grid_, "sizes");
    AddButton(Label(msg::EditorAdd), "add", [this] { Add(); });
    AddButton(Label(msg::EditorDelete), "delete",
              [this] { sizes_->Remove(grid_->currentIndex().row()); });
}

void CPaperSizeValuePage::Load()
{
    sizes_->SetEntries(RecordAs<CPaperSizeValue>().entries);
    grid_->setCurrentIndex(sizes_->index(0, PaperSizeModel::NameColumn));
}

void CPaperSizeValuePage::Add()
{
    sizes_->Prepend(
        {NewSizeInDots, NewSizeInDots, PaperUnits::Inches, msg::EditorNewPaperSize().text});
    grid_->setFocus();
    grid_->setCurrentIndex(sizes_->index(0, PaperSizeModel::NameColumn));
    grid_->edit(grid_->currentIndex());
}

void CPaperSizeValuePage::Commit()
{
    // Leaving its cell ends an edit that is still open.
    grid_->setCurrentIndex({});
    CPaperSizeValue edited;
    for (const PaperSizeEntry& entry : sizes_->Entries())
        edited.Append(entry);
    Store(RecordAs<CPaperSizeValue>().entries, edited.entries);
}

} // namespace prefhost
