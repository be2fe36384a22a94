#include "shopfloor/settings/ui/paper_page.h"

#include "platform/text.h"
#include "platform/ui/boxes.h"
#include "platform/ui/edit_list.h"
#include "uistrings/platform_ui.h"
#include "uistrings/shopfloor_settings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>

#include <fmt/format.h>

namespace shopfloor {
namespace {

namespace ui = platform::ui;

/// Names are stored longer, but "size.ini" gives back this many characters.
constexpr int LongestName = 99;
constexpr double LargestInches = 2000;
constexpr double LargestMillimetres = 50800;
constexpr double NewInches = 24;
constexpr double NewMillimetres = 100;

QString InchLabel()
{
    return ui::ToQt(msg::InchUnit.wording);
}

QString MillimetreLabel()
{
    return ui::ToQt(msg::MillimetreUnit.wording);
}

QString Number(double value, bool metric)
{
    return ui::ToQt(metric ? fmt::format("{:.0f}", value) : fmt::format("{:.2f}", value));
}

std::string StandardLine(const PaperSizeEntry& entry)
{
    if (entry.Metric)
        return fmt::format("{} - {:4.0f} x {:4.0f} {}", entry.Name, entry.Width, entry.Height,
                           msg::MillimetreUnit.wording);
    return fmt::format("{} - {} x {} {}", entry.Name, platform::LocalNumber(entry.Width, 2),
                       platform::LocalNumber(entry.Height, 2), msg::InchUnit.wording);
}

} // namespace

CCustPaperSizeConfig::CCustPaperSizeConfig(PaperSizes& papers,
                                           std::function<records::Units()> newUnits)
    : Form("Paper Sizes"),
      papers_(papers),
      newUnits_(std::move(newUnits)),
      standard_(new QListWidget),
      list_(new ui::CEditListCtrl)
{
    static constexpr const char* GroupNames[] = {"&ISO A", "ISO &B", "&ANSI", "A&rchitectural"};
    BeginGroup("Standard sizes on offer");
    for (std::size_t group = 0; group < groups_.size(); ++group) {
        auto* box = new QCheckBox(GroupNames[group]);
        AddRow(("group" + std::to_string(group)).c_str(), {}, box);
        groups_[group] = box;
        connect(box, &QCheckBox::toggled, this, [this] {
            FillStandardList();
            NoteChange();
        });
    }
    AddRow("standardSizes", {}, standard_);
    EndGroup();

    NextColumn();
    BeginGroup("The shop's own sizes");
    list_->InsertColumn({"Name", 24, ui::CellEditor::Text, {}, LongestName});
    list_->InsertColumn({"Width", 9, ui::CellEditor::Number});
    list_->InsertColumn({"Height", 9, ui::CellEditor::Number});
    list_->InsertColumn({"Units", 7, ui::CellEditor::Choice, {InchLabel(), MillimetreLabel()}});
    list_->SetNumberRange([this](int row) {
        const bool metric = list_->CellText(row, UnitsColumn) != InchLabel();
        return ui::NumberRange{metric ? LargestMillimetres : LargestInches, metric ? 0 : 2};
    });
    AddRow("userSizes", {}, list_);
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins({});
    new_ = new QPushButton("&New");
    new_->setObjectName("newSize");
    auto* remove = new QPushButton("&Delete");
    remove->setObjectName("deleteSize");
    for (QPushButton* button : {new_, remove}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    row->addStretch(1);
    AddRow("sizeButtons", {}, buttons);
    EndGroup();

    connect(new_, &QPushButton::clicked, this,
            [this] { ui::ReportingFailure([this] { OnNew(); }); });
    connect(remove, &QPushButton::clicked, this, &CCustPaperSizeConfig::OnDelete);
    connect(list_, &ui::CEditListCtrl::ChoiceChanged, this, &CCustPaperSizeConfig::OnUnitsChanged);
    connect(list_, &QTableWidget::itemChanged, this, &Form::NoteChange);

    Bind(
        [this] {
            for (std::size_t group = 0; group < groups_.size(); ++group)
                groups_[group]->setChecked(papers_.Groups[group].Active);
            FillStandardList();
            list_->setRowCount(0);
            for (const PaperSizeEntry& size : papers_.UserSizes)
                AddSizeRow(size, 0);
            UpdateNewButton();
        },
        [this] { Store(); });
}

void CCustPaperSizeConfig::AddSizeRow(const PaperSizeEntry& size, int row)
{
    const QSignalBlocker quiet(list_);
    list_->AddRow({ui::ToQt(size.Name), Number(size.Width, size.Metric),
                   Number(size.Height, size.Metric), size.Metric ? MillimetreLabel() : InchLabel()},
                  size.SizeId, row);
}

PaperSizeEntry CCustPaperSizeConfig::RowSize(int row) const
{
    return {
        .Width = platform::LeadingReal(ui::FromQt(list_->CellText(row, WidthColumn))),
        .Height = platform::LeadingReal(ui::FromQt(list_->CellText(row, HeightColumn))),
        .Metric = list_->CellText(row, UnitsColumn) != InchLabel(),
        .Name = ui::FromQt(list_->CellText(row, NameColumn)),
        .SizeId = list_->RowData(row).toInt(),
    };
}

void CCustPaperSizeConfig::FillStandardList()
{
    standard_->clear();
    for (std::size_t group = 0; group < groups_.size(); ++group) {
        if (!groups_[group]->isChecked())
            continue;
        for (const PaperSizeEntry& entry : papers_.Groups[group].Entries)
            standard_->addItem(ui::ToQt(StandardLine(entry)));
    }
}

std::vector<PaperSizeEntry> CCustPaperSizeConfig::BuildPendingPaperList() const
{
    std::vector<PaperSizeEntry> pending;
    for (std::size_t group = 0; group < groups_.size(); ++group) {
        if (groups_[group]->isChecked()) {
            const auto& entries = papers_.Groups[group].Entries;
            pending.insert(pending.end(), entries.begin(), entries.end());
        }
    }
    // The table shows the newest first; the list keeps the order of the file.
    for (int row = list_->rowCount() - 1; row >= 0; --row)
        pending.push_back(RowSize(row));
    return pending;
}

void CCustPaperSizeConfig::OnNew()
{
    list_->EndEditing();
    const int rows = list_->rowCount();
    if (rows >= static_cast<int>(PaperSizes::MaxUserSizes)) {
        ui::Complain(this, msg::PaperTableFull(PaperSizes::MaxUserSizes));
        return;
    }
    const bool metric = newUnits_() == records::Units::Millimetres;
    const double side = metric ? NewMillimetres : NewInches;
    AddSizeRow({side, side, metric, msg::NewPaperName(rows).text, PaperSizes::NextPaperSizeId()},
               0);
    UpdateNewButton();
    NoteChange();
    list_->StartEditFirstCell();
}

void CCustPaperSizeConfig::OnDelete()
{
    list_->EndEditing();
    const QModelIndexList selected = list_->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.front().row();
    list_->removeRow(row);
    if (list_->rowCount() > 0)
        list_->selectRow(std::max(row - 1, 0));
    UpdateNewButton();
    NoteChange();
}

void CCustPaperSizeConfig::OnUnitsChanged(int row, int column, const QString& before,
                                          const QString& after)
{
    if (column != UnitsColumn)
        return;
    const bool toMetric = after == MillimetreLabel() && before == InchLabel();
    const bool toInches = after == InchLabel() && before == MillimetreLabel();
    if (!toMetric && !toInches)
        return;
    for (const int side : {WidthColumn, HeightColumn}) {
        const double value = list_->CellText(row, side).toDouble();
        list_->SetCellText(row, side,
                           toMetric ? Number(value * records::MillimetresPerInch, true)
                                    : Number(value / records::MillimetresPerInch, false));
    }
}

void CCustPaperSizeConfig::UpdateNewButton()
{
    const bool full = list_->rowCount() >= static_cast<int>(PaperSizes::MaxUserSizes);
    new_->setEnabled(!full);
    new_->setToolTip(full ? ui::ToQt(msg::PaperTableFull(PaperSizes::MaxUserSizes).text)
                          : QString("Add a size of the shop's own"));
}

void CCustPaperSizeConfig::Store()
{
    list_->EndEditing();
    for (std::size_t group = 0; group < groups_.size(); ++group)
        papers_.Groups[group].Active = groups_[group]->isChecked();
    papers_.UserSizes.clear();
    for (int row = list_->rowCount() - 1; row >= 0; --row)
        papers_.UserSizes.push_back(RowSize(row));
    papers_.BuildPaperSizeDisplayList();
    papers_.SavePaperSizes();
}

} // namespace shopfloor
