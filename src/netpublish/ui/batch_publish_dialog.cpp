#include "netpublish/ui/batch_publish_dialog.h"

#include "netpublish/resources.h"
#include "netpublish/settings.h"
#include "netpublishl/netpublishl.h"
#include "platform/ui/icons.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace netpublish::ui {
namespace {

namespace branchlist = controls::branchlist;

/// The list's selection codes of GetNextItem.
constexpr std::int32_t FirstSelected = 48;
constexpr std::int32_t NextSelected = 49;
constexpr std::int32_t Red = 255;
constexpr std::int32_t Black = 0;
/// Rows are two pixels higher than the list's own.
constexpr std::int32_t ExtraRowHeight = 2;

QString Wording(const platform::Message& message)
{
    return QString::fromStdString(message.text);
}

platform::Variant TextArray(const std::vector<std::string>& texts)
{
    platform::Variant::Array array;
    for (const std::string& text : texts)
        array.emplace_back(text);
    return platform::Variant(std::move(array));
}

/// The rows' pictures, in the order of BatchIconIndex. The resource library names each by its
/// number; a missing one leaves its rows without a picture.
QList<QIcon> RowPictures()
{
    constexpr std::uint32_t pictures[] = {
        netpubtext::OtherFilePicture.number, netpubtext::VectorCodeFilePicture.number,
        netpubtext::TiffFilePicture.number,  netpubtext::CalsFilePicture.number,
        netpubtext::LabelFilePicture.number, netpubtext::LayeredFilePicture.number};
    QList<QIcon> icons;
    for (const std::uint32_t picture : pictures)
        icons.push_back(platform::ui::LoadIcon(ResourceText(picture).value_or(std::string())));
    return icons;
}

QLineEdit* TargetField(const char* name)
{
    auto* field = new QLineEdit;
    field->setReadOnly(true);
    field->setObjectName(name);
    return field;
}

} // namespace

BatchPublishDialog::BatchPublishDialog(BatchPublish& model, QWidget* parent)
    : QDialog(parent), model_(model)
{
    setWindowTitle(Wording(Text(netpubtext::BatchCaption)));
    setObjectName("batchPublishDialog");
    auto* layout = new QVBoxLayout(this);

    auto* target = new QFormLayout;
    vault_ = TargetField("vault");
    account_ = TargetField("account");
    client_ = TargetField("client");
    project_ = TargetField("project");
    issue_ = TargetField("issue");
    target->addRow(tr("&Vault:"), vault_);
    target->addRow(tr("A&ccount:"), account_);
    target->addRow(tr("C&lient:"), client_);
    target->addRow(tr("&Project:"), project_);
    target->addRow(tr("&Issue:"), issue_);
    layout->addLayout(target);

    if (!list_.Create(this, "batchList"))
        throw std::runtime_error("The tree-list control is not installed.");
    layout->addWidget(list_.Window(), 1);
    list_.SetImageList(list_.Window()->RegisterImageList(RowPictures()), 0);
    list_.SetMultiSelTopOnly(true);
    list_.SetAllowDelete(false);
    const std::uint32_t headers[BatchColumnCount] = {
        netpubtext::FileColumn.number, netpubtext::SheetColumn.number,
        netpubtext::DescriptionColumn.number, netpubtext::DisciplineColumn.number,
        netpubtext::RepublishColumn.number};
    for (int column = 0; column < BatchColumnCount; ++column) {
        list_.InsertColumn(column, ResourceText(headers[column]).value_or(std::to_string(column)),
                           0, Settings().columnWidths[static_cast<std::size_t>(column)], column);
    }
    // A control that keeps its own row height reports none: start from the font's.
    const std::int32_t height = list_.GetHeight();
    list_.SetHeight((height > 0 ? height : list_.Window()->fontMetrics().height() + 4) +
                    ExtraRowHeight);

    auto* buttons = new QDialogButtonBox;
    auto* add = buttons->addButton(tr("&Add files..."), QDialogButtonBox::ActionRole);
    add->setObjectName("addFiles");
    auto* again = buttons->addButton(tr("Choose &target..."), QDialogButtonBox::ActionRole);
    again->setObjectName("chooseTarget");
    ok_ = buttons->addButton(QDialogButtonBox::Ok);
    ok_->setObjectName("ok");
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName("cancel");
    layout->addWidget(buttons);

    connect(add, &QPushButton::clicked, this,
            [this] { AddFiles(QFileDialog::getOpenFileNames(this, {}, {}, tr("All Files (*)"))); });
    connect(again, &QPushButton::clicked, this, &BatchPublishDialog::ChooseTargetAgain);
    connect(buttons, &QDialogButtonBox::accepted, this, &BatchPublishDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &BatchPublishDialog::reject);
    auto* control = list_.Window();
    connect(control, &branchlist::CBranchListCtrl::EndLabelEditEvent, this,
            &BatchPublishDialog::EndLabelEdit);
    connect(control, &branchlist::CBranchListCtrl::ComboBoxSelChanged, this,
            &BatchPublishDialog::ComboSelected);
    connect(control, &branchlist::CBranchListCtrl::ContextMenuEvent, this,
            &BatchPublishDialog::ShowContextMenu);
    Refresh();
    OpenWideEnoughForTheColumns();
    list_.Window()->setFocus();
}

void BatchPublishDialog::OpenWideEnoughForTheColumns()
{
    // The list holds the columns at their stored widths, with its frame and a vertical scroll
    // bar beside them; the dialog opens at that width, as far as the screen allows, and may then
    // be made narrower by the user.
    const auto* header = qobject_cast<const QHeaderView*>(list_.Window()->Header());
    auto* tree = qobject_cast<QAbstractScrollArea*>(header->parentWidget());
    if (!tree)
        return;
    const int needed = header->length() + 2 * tree->frameWidth() +
                       tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
    const int before = tree->minimumWidth();
    tree->setMinimumWidth(needed);
    QSize size = sizeHint();
    tree->setMinimumWidth(before);
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableSize());
    resize(size);
}

BatchPublishDialog::~BatchPublishDialog()
{
    SaveColumnWidths();
}

void BatchPublishDialog::SaveColumnWidths()
{
    if (!list_.Window())
        return;
    for (int column = 0; column < BatchColumnCount; ++column)
        Settings().columnWidths[static_cast<std::size_t>(column)] = list_.GetColumnWidth(column);
    SaveSettings(Settings());
}

void BatchPublishDialog::Refresh()
{
    const BatchPublish::TargetTexts& target = model_.Target();
    vault_->setText(QString::fromStdString(target.vault));
    account_->setText(QString::fromStdString(target.account));
    client_->setText(QString::fromStdString(target.client));
    project_->setText(QString::fromStdString(target.project));
    issue_->setText(QString::fromStdString(target.issue));
    ok_->setEnabled(model_.OkEnabled());

    while (handles_.size() < model_.RowCount()) {
        const std::size_t row = handles_.size();
        const std::int32_t item = list_.InsertItemAfter(
            model_.CellText(row, BatchColumn::File), list_.GetRootItem(), branchlist::place::Last);
        list_.SetNoEditMode(item, 0);
        list_.SetItemData(item, static_cast<std::int32_t>(row));
        const std::int32_t icon = BatchIconIndex(model_.Row(row).DisplayPath);
        list_.SetItemImage(item, icon, icon, 0);
        handles_.push_back(item);
    }
    const platform::Variant disciplines = TextArray(model_.DisciplineNames());
    const platform::Variant choices = TextArray(model_.Choices());
    for (std::size_t row = 0; row < handles_.size(); ++row) {
        const std::int32_t item = handles_[row];
        if (model_.Row(row).Sent) {
            // What went through shows greyed, as it was sent, and is no longer edited.
            list_.DisableItem(item, true);
        } else {
            list_.SetEditMode(item, static_cast<std::int32_t>(branchlist::EditMode::Combo),
                              disciplines, static_cast<std::int32_t>(BatchColumn::Discipline));
            list_.SetEditMode(item, static_cast<std::int32_t>(branchlist::EditMode::Combo), choices,
                              static_cast<std::int32_t>(BatchColumn::Choice));
        }
        for (const BatchColumn column : {BatchColumn::Sheet, BatchColumn::Description,
                                         BatchColumn::Discipline, BatchColumn::Choice})
            list_.SetItemText(item, static_cast<std::int32_t>(column),
                              model_.CellText(row, column));
        list_.SetItemColor(item, static_cast<std::int32_t>(BatchColumn::Discipline),
                           model_.DisciplineMissing(row) ? Red : Black);
    }
}

void BatchPublishDialog::EndLabelEdit(int row, int column, int choice, const QString& text)
{
    if (model_.EndLabelEdit(row, column, choice, text.toStdString()) ==
            BatchPublish::EditEnd::Refused &&
        row >= 0 && static_cast<std::size_t>(row) < handles_.size()) {
        // The list is still closing the editor that ended: the cell opens again after that.
        const std::int32_t item = handles_[static_cast<std::size_t>(row)];
        QMetaObject::invokeMethod(
            this, [this, item, column] { list_.EditThisItem(item, column); }, Qt::QueuedConnection);
    }
    Refresh();
}

void BatchPublishDialog::ComboSelected(int, int column, int choice, const QString&)
{
    // The new-discipline entry ends the edit at once, so that its name is asked for.
    if (column == static_cast<int>(BatchColumn::Discipline) && choice == 0) {
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
    }
}

std::vector<std::size_t> BatchPublishDialog::SelectedRows() const
{
    std::vector<std::size_t> rows;
    for (std::int32_t item = list_.GetNextItem(0, FirstSelected); item != 0;
         item = list_.GetNextItem(item, NextSelected)) {
        const auto found = std::ranges::find(handles_, item);
        if (found != handles_.end())
            rows.push_back(static_cast<std::size_t>(found - handles_.begin()));
    }
    return rows;
}

void BatchPublishDialog::ShowContextMenu(int row, int column, int x, int y, int)
{
    const std::vector<BatchMenuEntry> entries = model_.ContextMenu(row, column);
    QMenu menu(this);
    for (const BatchMenuEntry& entry : entries) {
        if (entry.command == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(entry.text));
        action->setEnabled(entry.enabled);
        action->setData(entry.command);
    }
    if (entries.empty())
        return;
    // The list tells a row's click in the rows' area, and the header's in the header.
    const QWidget* area = row == HeaderRow ? list_.Window()->Header() : list_.Window()->Tree();
    const QAction* chosen = menu.exec(area->mapToGlobal(QPoint(x, y)));
    if (!chosen)
        return;
    model_.MenuCommand(chosen->data().toInt(), SelectedRows());
    Refresh();
}

void BatchPublishDialog::AddFiles(const QStringList& files)
{
    for (const QString& file : files)
        (void)model_.AddBatchRow(file.toStdString());
    Refresh();
    list_.Window()->setFocus();
}

void BatchPublishDialog::ChooseTargetAgain()
{
    (void)model_.ChooseTarget();
    Refresh();
}

void BatchPublishDialog::accept()
{
    const BatchPublish::OkEnd end = model_.Ok();
    Refresh();
    if (end.close) {
        QDialog::accept();
        return;
    }
    if (end.editRow && *end.editRow < handles_.size()) {
        list_.SelectItem(handles_[*end.editRow]);
        list_.EditThisItem(handles_[*end.editRow], static_cast<std::int32_t>(BatchColumn::Choice));
    }
}

void BatchPublishDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

std::int32_t RunBatchDialog(std::intptr_t owner, BatchPublish& model)
{
    BatchPublishDialog dialog(model, QWidget::find(static_cast<WId>(owner)));
    return dialog.exec() == QDialog::Accepted ? BatchOk : BatchCancel;
}

} // namespace netpublish::ui
